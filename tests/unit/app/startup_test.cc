/*
 * Tests StartEngine and CreateEngine over a FakePlatform whose roaming AppData folder exists.
 * StartEngine makes the settings folder and loads the two tag files from it. Only then does it
 * make the found-folder list sorted and duplicate-free. On any error it returns the message and
 * leaves that list as it was. CreateEngine shows such an error in a box but still starts the
 * definition downloads, which a FakeUiDispatcher runs to the end.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "platform/fake/http_fake.h"
#include "platform/fake/platform_fake.h"
#include "platform/fake/ui_dispatcher_fake.h"
#include "platform/fake/ui_fake.h"

namespace veltrane {
namespace {

constexpr const char* kAppData = "C:\\Users\\User\\AppData\\Roaming";
// The settings folder as StartEngine returns it, with a trailing backslash.
constexpr const char* kSettings = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\";

class StartEngineTest : public ::testing::Test {
 protected:
  StartEngineTest() {
    system_.SetSpecialFolder(csidl::kAppData, kAppData);
    files_.AddFolder(kAppData);
  }

  FakePlatform fake_;
  FakeRegistry& registry_ = fake_.registry;
  FakeFileSystem& files_ = fake_.files;
  FakeSystemInfo& system_ = fake_.system;
  // These references and platform_ bind to parts of fake_, which is declared first and so built
  // first.
  Platform& platform_ = fake_.platform();
  std::unique_ptr<EngineState> state_ = CreateEngineState();
};

TEST_F(StartEngineTest, LoadsTheDefinitionsThenSortsFoundFolders) {
  files_.AddFile(std::string(kSettings) + "maltag.dat", "toolbar\r\n");
  // The excluded-tag file; it only has to be present for the load to succeed.
  files_.AddFile(std::string(kSettings) + "maltagEx.dat", "microsoft\r\n");
  Result<std::string> folder = StartEngine(platform_, *state_);
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_EQ(*folder, kSettings);
  EXPECT_EQ(state_->definitions.MatchTag("MyToolbar"), "toolbar");
  // Sorting and ignoring duplicates are switched on only after both definition files load; the two
  // failure tests check that they stay off.
  EXPECT_TRUE(state_->foundFolders.sorted());
  EXPECT_TRUE(state_->foundFolders.ignoreDuplicates());
}

TEST_F(StartEngineTest, MissingDefinitionFileEndsTheStepEarly) {
  // A first run: the settings folder is made, but there is no "maltag.dat".
  Result<std::string> folder = StartEngine(platform_, *state_);
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), std::string("Cannot open file ") + kSettings + "maltag.dat");
  EXPECT_TRUE(files_.DirectoryExists(kSettings));
  EXPECT_TRUE(state_->definitions.Tags().Empty());
  EXPECT_FALSE(state_->foundFolders.sorted());
  EXPECT_FALSE(state_->foundFolders.ignoreDuplicates());
}

TEST_F(StartEngineTest, SettingsFolderErrorIsReturned) {
  // Creating the first folder below AppData fails, so the settings folder can't be made.
  files_.FailCreateDirectory(std::string(kAppData) + "\\Orlenvik");
  Result<std::string> folder = StartEngine(platform_, *state_);
  ASSERT_FALSE(folder.ok());
  EXPECT_FALSE(state_->foundFolders.sorted());
}

// A definition file missing at start: the error is shown as ever, but both
// downloads still start, so that the next start has definitions.
TEST_F(StartEngineTest, CreateEngineDownloadsAlsoAfterAMissingFile) {
  constexpr const char* kServer = "update.example.invalid";
  files_.AddFile(std::string(kSettings) + "maltag.dat", "toolbar\r\n");
  FakeInternet internet;
  FakeUiDispatcher dispatcher;
  FakeMessageBox messageBox;
  internet.Serve(kServer, "/maltag.dat", "conduit\r\n");
  internet.Serve(kServer, "/maltagEx.dat", "microsoft\r\n");
  DefinitionDownload downloads(internet, dispatcher, files_, state_->definitions, kServer);

  // Only "maltag.dat" exists, so the box reports the other file; false is returned even though the
  // downloads start.
  EXPECT_FALSE(CreateEngine(platform_, *state_, messageBox, downloads));
  ASSERT_EQ(messageBox.Boxes().size(), 1u);
  EXPECT_EQ(messageBox.Boxes()[0].text, std::string("Cannot open file ") + kSettings + "maltagEx.dat");
  EXPECT_EQ(messageBox.Boxes()[0].icon, MessageBoxIcon::kError);
  ASSERT_TRUE(dispatcher.RunUntil([&downloads] { return downloads.Finished(); }));
  // One request is made per definition file, and the downloaded tag is then matched in the loaded
  // definitions.
  EXPECT_EQ(internet.Requests().size(), 2u);
  EXPECT_EQ(files_.ReadText(std::string(kSettings) + "maltagEx.dat"), "microsoft\r\n");
  EXPECT_EQ(state_->definitions.MatchTag("conduit search"), "conduit");
}

}  // namespace
}  // namespace veltrane
