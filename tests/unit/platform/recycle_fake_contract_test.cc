// The Recycle Bin contract against the fake shell on the fake file system.
#include <memory>

#include "contract/recycle_contract.h"
#include "platform/fake/file_system_fake.h"
#include "platform/fake/shell_fake.h"

namespace veltrane {
namespace {

RecycleScratch MakeFakeRecycleScratch() {
  auto files = std::make_shared<FakeFileSystem>();
  files->AddFolder("C:\\Users\\User\\AppData\\Local\\Temp\\VeltraneContract");
  auto shell = std::make_shared<FakeShell>(*files);
  return RecycleScratch{files, shell, "C:\\Users\\User\\AppData\\Local\\Temp\\VeltraneContract", nullptr};
}

INSTANTIATE_TEST_SUITE_P(Fake, RecycleContractTest,
                         ::testing::Values(RecycleContractFactory{"Fake", MakeFakeRecycleScratch}),
                         RecycleContractName);

}  // namespace
}  // namespace veltrane
