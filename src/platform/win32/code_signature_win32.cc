/*
 * Checks whether a file carries a verified Authenticode signature whose signer certificate has a
 * given simple display name. IsSignedBy runs WinVerifyTrust once to verify and keep the state
 * data, reads the signer's name from that data through SignerName, then runs it again to close the
 * state.
 */
#include "platform/win32/code_signature_win32.h"

#include "platform/win32/windows_win32.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <string>

#include "platform/win32/wide_text_win32.h"

namespace veltrane {
namespace {

// The simple display name of the certificate that signed the file whose
// trust state data is given; "" when there is none.
std::string SignerName(HANDLE stateData) {
  CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(stateData);
  if (provider == nullptr) return "";
  CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
  // Only the first signer is looked at, and the first certificate of its chain supplies the name.
  if (signer == nullptr || signer->csCertChain == 0 || signer->pasCertChain == nullptr) return "";
  const CERT_CONTEXT* certificate = signer->pasCertChain[0].pCert;
  if (certificate == nullptr) return "";
  wchar_t name[512] = {};
  const DWORD length = CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 512);
  // The returned length counts the terminating NUL, so 1 or less means no name, and the NUL is cut
  // off before conversion.
  if (length <= 1) return "";
  return FromWide(std::wstring_view(name, length - 1));
}

}  // namespace

bool CodeSignatureWin32::IsSignedBy(std::string_view path, std::string_view signerName) {
  const std::wstring widePath = ToWide(path);
  WINTRUST_FILE_INFO file = {};
  file.cbStruct = sizeof(file);
  file.pcwszFilePath = widePath.c_str();

  WINTRUST_DATA data = {};
  data.cbStruct = sizeof(data);
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  data.dwProvFlags = WTD_REVOCATION_CHECK_NONE;

  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  bool verified = false;
  // The name is compared only when verification succeeded, and the comparison is exact, with no
  // case folding.
  if (status == ERROR_SUCCESS) verified = SignerName(data.hWVTStateData) == signerName;
  // The close pass releases the state data kept by the verify pass, and runs whether or not
  // verification succeeded.
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  return verified;
}

}  // namespace veltrane
