// A definition download completes on the window thread, so it can replace a
// list between two items of a running walk (the walks let window messages
// run once per item). What a walk found about a path under the old lists,
// clean or excluded, must not judge the items after the replacement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fake/http_fake.h"
#include "platform/fake/ui_dispatcher_fake.h"
#include "scanners/folder_scan.h"
#include "scanners/protected_folders.h"
#include "scanners/registry_scan.h"
#include "unit/scanners/scan_fixture.h"
#include "update/definition_download.h"

namespace veltrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kServer = "update.example.invalid";

class DefinitionsReplacedDuringWalkTest : public ::testing::Test, protected ScanFixture {
 protected:
  DefinitionsReplacedDuringWalkTest() { fake.files.AddFolder("C:\\Settings"); }

  // Starts the download of the exclusions now, held at the server, and lets
  // it complete at the given pending-messages call of the walk, as a
  // download that arrives while the scan runs.
  void DeliverExclusionsAtPumpCall(const std::string& exclusions, int call) {
    internet_.Serve(kServer, "/maltagEx.dat", exclusions);
    internet_.HoldReads();
    download_.Start("C:\\Settings\\");
    window.pump.SetHook([this, call](int n) {
      if (n != call) return;
      internet_.ReleaseReads();
      ASSERT_TRUE(dispatcher_.RunUntil([this] { return download_.Finished(); }));
    });
  }

  void ScanFolders(std::string_view path) {
    ScanFolder(context, ProtectedFolders::Collect(fake.system, fake.registry), path, true);
  }

  FakeInternet internet_;
  FakeUiDispatcher dispatcher_;
  DefinitionDownload download_{internet_, dispatcher_, fake.files, state.definitions, kServer};
};

TEST_F(DefinitionsReplacedDuringWalkTest, FolderExcludedUnderTheOldListsIsJudgedByTheNewOnes) {
  // "trusted" excludes the parent and so everything below it, until the
  // downloaded exclusions drop it.
  fake.files.AddFolder("C:\\Root\\Trusted Apps\\Sub\\Toolbar Helper");
  // Calls 1-3: ".", ".." and "Trusted Apps" in Root; 4: "." in "Trusted Apps".
  DeliverExclusionsAtPumpCall("microsoft\r\n", 4);
  ScanFolders("C:\\Root");
  EXPECT_EQ(download_.ExclusionsState(), DefinitionDownloadState::kReplaced);
  EXPECT_THAT(Rows(), ElementsAre("PUP.Toolbar Helper | C:\\Root\\Trusted Apps\\Sub\\Toolbar Helper"));
}

TEST_F(DefinitionsReplacedDuringWalkTest, FolderCleanUnderTheOldListsIsJudgedByTheNewOnes) {
  // The new exclusion lies in the parent's part of the path, where a check
  // of only the new name would not look.
  fake.files.AddFolder("C:\\Root\\Vendor Apps\\Toolbar Helper");
  DeliverExclusionsAtPumpCall("vendor\r\n", 4);
  ScanFolders("C:\\Root");
  EXPECT_EQ(download_.ExclusionsState(), DefinitionDownloadState::kReplaced);
  EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(DefinitionsReplacedDuringWalkTest, RegistryKeyCleanUnderTheOldListsIsJudgedByTheNewOnes) {
  // The key was found clean before its first value; the download lands at
  // that value, and makes the key excluded: none of its values, subkeys or
  // their values count any more.
  fake.registry.SetString(RegistryRoot::kCurrentUser, "Software\\Vendor", "First", "nothing");
  fake.registry.SetString(RegistryRoot::kCurrentUser, "Software\\Vendor", "Second", "C:\\Deals\\toolbar.exe");
  fake.registry.SetString(RegistryRoot::kCurrentUser, "Software\\Vendor\\toolbar.exe", "Run", "C:\\toolbar.exe");
  DeliverExclusionsAtPumpCall("vendor\r\n", 1);
  ScanRegistryTree(context, RegistryRoot::kCurrentUser, "Software\\Vendor");
  EXPECT_EQ(download_.ExclusionsState(), DefinitionDownloadState::kReplaced);
  EXPECT_THAT(state.foundList.Lines(), IsEmpty());
}

TEST_F(DefinitionsReplacedDuringWalkTest, WithoutTheDownloadTheSameKeyIsFound) {
  // The case above without the download: its value is found.
  fake.registry.SetString(RegistryRoot::kCurrentUser, "Software\\Vendor", "Second", "C:\\Deals\\toolbar.exe");
  ScanRegistryTree(context, RegistryRoot::kCurrentUser, "Software\\Vendor");
  EXPECT_EQ(state.foundList.Count(), 1);
}

}  // namespace
}  // namespace veltrane
