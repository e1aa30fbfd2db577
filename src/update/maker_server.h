// The maker's web server, which serves the tag files, the version file and
// the setup. Its host name is a build setting (VELTRANE_SERVER_HOST in
// CMake) whose default lies under the reserved ".invalid" domain, so that a
// build made without it can reach nobody's server; the environment variable
// VELTRANE_SERVER overrides it at run time (test rigs, a local mirror).
#pragma once

#include <string>
#include <string_view>

namespace veltrane {

// The host from the build setting.
std::string BuiltInServerHost();

// The host to use: environmentValue (the value of VELTRANE_SERVER, nullptr
// when unset) unless it is unset or empty, else the build setting.
std::string MakerServerHost(const char* environmentValue);
// The same, reading VELTRANE_SERVER from the environment.
std::string MakerServerHost();

// "http://" + host + path, for a path that begins with "/".
std::string MakerUrl(std::string_view host, std::string_view path);

// The signer whose Authenticode signature a downloaded setup must carry
// (VELTRANE_SETUP_SIGNER in CMake): the simple display name of the signing
// certificate's subject.
std::string SetupSignerName();

}  // namespace veltrane
