/*
 * Supplies the server host, its URLs and the setup signer's name from two build-time settings; the
 * #error lines stop a build that lacks either one.
 */
#include "update/maker_server.h"

#include <cstdlib>

#ifndef VELTRANE_SERVER_HOST
#error "VELTRANE_SERVER_HOST is set by src/CMakeLists.txt"
#endif
#ifndef VELTRANE_SETUP_SIGNER
#error "VELTRANE_SETUP_SIGNER is set by src/CMakeLists.txt"
#endif

namespace veltrane {

std::string BuiltInServerHost() { return VELTRANE_SERVER_HOST; }

std::string MakerServerHost(const char* environmentValue) {
  // A VELTRANE_SERVER that is set but empty falls back to the built-in host.
  if (environmentValue == nullptr || *environmentValue == '\0') return BuiltInServerHost();
  return environmentValue;
}

std::string MakerServerHost() { return MakerServerHost(std::getenv("VELTRANE_SERVER")); }

std::string MakerUrl(std::string_view host, std::string_view path) {
  return "http://" + std::string(host) + std::string(path);
}

std::string SetupSignerName() { return VELTRANE_SETUP_SIGNER; }

}  // namespace veltrane
