// The Recycle Bin contract against the real shell (under Wine: its trash).
#include <memory>

#include "contract/recycle_contract.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/shell_win32.h"
#include "win32/scratch_win32.h"

namespace veltrane {
namespace {

RecycleScratch MakeWin32RecycleScratch() {
  auto folder = std::make_shared<ScratchFolder>();
  return RecycleScratch{std::make_shared<FileSystemWin32>(), std::make_shared<ShellWin32>(), folder->Path(),
                        [folder]() mutable { folder.reset(); }};
}

INSTANTIATE_TEST_SUITE_P(Win32, RecycleContractTest,
                         ::testing::Values(RecycleContractFactory{"Win32", MakeWin32RecycleScratch}),
                         RecycleContractName);

}  // namespace
}  // namespace veltrane
