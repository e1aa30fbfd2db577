// The platform contracts run against the in-memory fakes.
#include <memory>

#include "contract/file_system_contract.h"
#include "contract/processes_contract.h"
#include "contract/registry_contract.h"
#include "platform/fake/file_system_fake.h"
#include "platform/fake/processes_fake.h"
#include "platform/fake/registry_fake.h"

namespace veltrane {
namespace {

// Gives the registry contract a fresh fake registry whose parent key exists; the case key itself
// is not created up front.
RegistryScratch MakeFakeRegistryScratch() {
  auto registry = std::make_shared<FakeRegistry>();
  registry->AddKey(RegistryRoot::kCurrentUser, "Software\\VeltraneContract");
  RegistryScratch scratch;
  scratch.registry = registry;
  scratch.keyPath = "Software\\VeltraneContract\\Case";
  // Writes go to the case key, or to a subkey of it when relative is non-empty. The lambda reports
  // success every time.
  scratch.writeValue = [registry, path = scratch.keyPath](std::string_view relative, std::string_view name,
                                                          RegistryValueType type, std::string_view data) {
    registry->SetValue(RegistryRoot::kCurrentUser, relative.empty() ? path : path + "\\" + std::string(relative),
                       name, type, data);
    return true;
  };
  return scratch;
}

// The contract works inside one existing temporary folder on a fresh fake disk.
FileSystemScratch MakeFakeFileSystemScratch() {
  auto files = std::make_shared<FakeFileSystem>();
  files->AddFolder("C:\\Users\\User\\AppData\\Local\\Temp\\VeltraneContract");
  return FileSystemScratch{files, "C:\\Users\\User\\AppData\\Local\\Temp\\VeltraneContract", nullptr};
}

ProcessesScratch MakeFakeProcessesScratch() {
  auto files = std::make_shared<FakeFileSystem>();
  files->AddFile("C:\\Tests\\helper.exe", "MZ");
  // The deleter holds a copy of the files pointer, so the fake file system outlives the
  // FakeProcesses that keeps a raw pointer to it.
  auto processes = std::shared_ptr<FakeProcesses>(new FakeProcesses(files.get()), [files](FakeProcesses* p) {
    delete p;
  });
  processes->AddSystemProcesses();
  processes->AddCurrentProcess("C:\\Tests\\veltrane_tests.exe");
  // The helper executable exists on the fake disk and the missing one does not, which lets the
  // contract test both outcomes.
  return ProcessesScratch{processes, "C:\\Tests\\helper.exe", "C:\\Tests\\missing.exe", nullptr};
}

// Each contract suite runs with one factory, which the name function labels "Fake".
INSTANTIATE_TEST_SUITE_P(Fake, ProcessesContractTest,
                         ::testing::Values(ProcessesContractFactory{"Fake", MakeFakeProcessesScratch}),
                         ProcessesContractName);

INSTANTIATE_TEST_SUITE_P(Fake, RegistryContractTest,
                         ::testing::Values(RegistryContractFactory{"Fake", MakeFakeRegistryScratch}),
                         RegistryContractName);

INSTANTIATE_TEST_SUITE_P(Fake, FileSystemContractTest,
                         ::testing::Values(FileSystemContractFactory{"Fake", MakeFakeFileSystemScratch}),
                         FileSystemContractName);

}  // namespace
}  // namespace veltrane
