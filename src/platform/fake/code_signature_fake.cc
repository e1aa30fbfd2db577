/*
 * Verifies by looking up the file's current bytes among those registered with Sign; every call,
 * even one for an unreadable file, counts as a check.
 */
#include "platform/fake/code_signature_fake.h"

#include <optional>

namespace veltrane {

bool FakeCodeSignature::IsSignedBy(std::string_view path, std::string_view signerName) {
  ++checks_;
  const std::optional<std::string> bytes = files_.ReadFile(path);
  if (!bytes) return false;
  const auto found = signed_.find(*bytes);
  return found != signed_.end() && found->second == signerName;
}

}  // namespace veltrane
