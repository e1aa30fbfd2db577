// Code signatures of downloaded programs: whether a file carries a valid
// Authenticode signature (verified by the system's trust provider) made with
// a certificate issued to a given signer.
// Failure contract: nothing throws; anything that cannot be verified
// (no signature, a changed file, an untrusted or revoked chain, an unreadable
// file, another signer) is false.
#pragma once

#include <string_view>

namespace veltrane {

class CodeSignature {
 public:
  virtual ~CodeSignature() = default;
  // signerName: the simple display name of the signing certificate's
  // subject, compared exactly.
  virtual bool IsSignedBy(std::string_view path, std::string_view signerName) = 0;
};

}  // namespace veltrane
