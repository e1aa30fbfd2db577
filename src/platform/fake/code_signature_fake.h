// FakeCodeSignature: a file verifies when its bytes (read from the fake file
// system) are bytes that a test signed, and only for their signer; a byte
// changed after signing fails, as the real check does.
#pragma once

#include <map>
#include <string>

#include "platform/code_signature.h"
#include "platform/fake/file_system_fake.h"

namespace veltrane {

class FakeCodeSignature : public CodeSignature {
 public:
  explicit FakeCodeSignature(FakeFileSystem& files) : files_(files) {}
  void Sign(const std::string& bytes, const std::string& signerName) { signed_[bytes] = signerName; }
  bool IsSignedBy(std::string_view path, std::string_view signerName) override;
  int Checks() const { return checks_; }

 private:
  FakeFileSystem& files_;
  std::map<std::string, std::string> signed_;
  int checks_ = 0;
};

}  // namespace veltrane
