// Authenticode through WinVerifyTrust (WINTRUST_ACTION_GENERIC_VERIFY_V2,
// no user interface, whole chain, revocation not checked since the check
// must work offline), then the signer's certificate from the trust
// provider's data, compared by its simple display name.
#pragma once

#include "platform/code_signature.h"

namespace veltrane {

class CodeSignatureWin32 final : public CodeSignature {
 public:
  bool IsSignedBy(std::string_view path, std::string_view signerName) override;
};

}  // namespace veltrane
