// The Recycle Bin contract: the shell's recycle on a file system, run
// against the in-memory fakes and the Win32 layer (Wine's trash) alike.
//
// Each case calls make() once and works only inside the scratch folder;
// cleanup must remove the folder with everything the case left in it.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/shell.h"

namespace veltrane {

struct RecycleScratch {
  std::shared_ptr<FileSystem> files;
  std::shared_ptr<Shell> shell;  // acting on files
  // An existing, empty folder unique to this case, a full path without a
  // trailing backslash.
  std::string folder;
  std::function<void()> cleanup;
};

struct RecycleContractFactory {
  std::string name;  // test-name suffix: letters, digits and '_' only
  std::function<RecycleScratch()> make;
};

inline void PrintTo(const RecycleContractFactory& factory, std::ostream* out) { *out << factory.name; }

inline std::string RecycleContractName(const ::testing::TestParamInfo<RecycleContractFactory>& info) {
  return info.param.name;
}

class RecycleContractTest : public ::testing::TestWithParam<RecycleContractFactory> {
 protected:
  void SetUp() override;
  void TearDown() override;

  FileSystem& files() { return *scratch_.files; }
  Shell& shell() { return *scratch_.shell; }
  std::string Path(std::string_view relative = "") const;

  RecycleScratch scratch_;
};

}  // namespace veltrane
