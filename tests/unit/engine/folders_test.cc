/*
 * Tests the folder lookups against a fake platform. SettingsFolder returns a nested settings path
 * under the application-data special folder, creating every level on each call, and fails with the
 * failing level's path in its error. ProgramFolder cuts the module path to its folder.
 * ProgramFilesFolder and LocalAppDataFolder read registry strings and return empty text when the
 * value or access is missing.
 */
#include "engine/folders.h"

#include <gtest/gtest.h>

#include "platform/fake/platform_fake.h"

namespace veltrane {
namespace {

constexpr const char* kAppData = "C:\\Users\\User\\AppData\\Roaming";
constexpr const char* kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

class FoldersTest : public ::testing::Test {
 protected:
  // Each test starts with the application-data special folder set and present on the fake disk.
  FoldersTest() {
    system_.SetSpecialFolder(csidl::kAppData, kAppData);
    files_.AddFolder(kAppData);
  }

  // fake_ is declared before the references, so it is built before they bind to its members;
  // members are initialised in declaration order.
  FakePlatform fake_;
  FakeRegistry& registry_ = fake_.registry;
  FakeFileSystem& files_ = fake_.files;
  FakeSystemInfo& system_ = fake_.system;
  Platform& platform_ = fake_.platform();
};

TEST_F(FoldersTest, SettingsFolderCreatesItsLevelsOnEveryCall) {
  const std::string expected = std::string(kAppData) + "\\Orlenvik\\Veltrane\\Settings\\";
  Result<std::string> first = SettingsFolder(platform_);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, expected);
  EXPECT_TRUE(files_.DirectoryExists(expected));

  // Removing the top level and calling again shows the path is not cached: every level is created
  // once more.
  ASSERT_TRUE(files_.Remove(std::string(kAppData) + "\\Orlenvik"));
  Result<std::string> again = SettingsFolder(platform_);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(*again, expected);
  EXPECT_TRUE(files_.DirectoryExists(expected));
}

TEST_F(FoldersTest, SettingsFolderFailsWhenALevelCannotBeCreated) {
  const std::string level = std::string(kAppData) + "\\Orlenvik\\Veltrane";
  // Once this level fails, the deeper Settings level must not be created and the error must name
  // the failing level.
  files_.FailCreateDirectory(level);
  Result<std::string> folder = SettingsFolder(platform_);
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.error().find(level), std::string::npos) << folder.error();
  EXPECT_FALSE(files_.Exists(level + "\\Settings"));
}

TEST_F(FoldersTest, SettingsFolderFailsWithoutAnApplicationDataFolder) {
  // An empty special folder must fail the call, not yield a path relative to the current drive.
  system_.SetSpecialFolder(csidl::kAppData, "");
  EXPECT_FALSE(SettingsFolder(platform_).ok());
  EXPECT_FALSE(files_.Exists("C:\\Orlenvik"));  // not made at the root of the current drive
}

TEST_F(FoldersTest, ProgramFolderEndsWithABackslash) {
  system_.SetModuleFilePath("C:\\Program Files (x86)\\Veltrane\\Veltrane.exe");
  EXPECT_EQ(ProgramFolder(system_), "C:\\Program Files (x86)\\Veltrane\\");
  // An empty module path gives empty text, not a lone backslash.
  system_.SetModuleFilePath("");
  EXPECT_EQ(ProgramFolder(system_), "");
}

TEST_F(FoldersTest, ProgramFilesFolderNeedsOnlyReadAccess) {
  registry_.SetString(RegistryRoot::kLocalMachine, kCurrentVersion, "ProgramFilesDir", "C:\\Program Files");
  registry_.DenyFullAccess(RegistryRoot::kLocalMachine, kCurrentVersion);  // a user without administrator rights
  // The lookup succeeds although full access to the key is denied, so reading needs only read
  // access.
  EXPECT_EQ(ProgramFilesFolder(registry_), "C:\\Program Files");

  registry_.RemoveValue(RegistryRoot::kLocalMachine, kCurrentVersion, "ProgramFilesDir");
  EXPECT_EQ(ProgramFilesFolder(registry_), "");
  // Denying every access still gives empty text, not a failure.
  registry_.DenyAllAccess(RegistryRoot::kLocalMachine, kCurrentVersion);
  EXPECT_EQ(ProgramFilesFolder(registry_), "");
}

TEST_F(FoldersTest, LocalAppDataComesFromShellFolders) {
  const char* shellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  // Nothing is set yet, so the lookup yields empty text. The value is read from the current user's
  // Shell Folders key.
  EXPECT_EQ(LocalAppDataFolder(registry_), "");
  registry_.SetString(RegistryRoot::kCurrentUser, shellFolders, "Local AppData", "C:\\Users\\User\\AppData\\Local");
  EXPECT_EQ(LocalAppDataFolder(registry_), "C:\\Users\\User\\AppData\\Local");
}

}  // namespace
}  // namespace veltrane
