/*
 * Checks the Win32 system-information layer against the running machine: the OS version record,
 * the native processor architecture, the Windows and system folders, the module path, and special
 * and known folders looked up by CSIDL or by name. A fixture supplies one SystemInfoWin32 to query
 * and a FileSystemWin32 used only to confirm that returned paths exist. Most folder checks require
 * a non-empty path without a trailing backslash, and nesting is checked as a prefix that ends in a
 * backslash.
 */
#include "platform/win32/system_info_win32.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/win32/file_system_win32.h"

namespace veltrane {
namespace {

class SystemInfoWin32Test : public ::testing::Test {
 protected:
  SystemInfoWin32 system_;
  FileSystemWin32 files_;
};

TEST_F(SystemInfoWin32Test, VersionIsAnNtRecord) {
  const std::optional<OsVersion> version = system_.Version();
  ASSERT_TRUE(version.has_value());
  // 2 is the NT platform id; product type 1 to 3 spans workstation, domain controller and server.
  EXPECT_EQ(version->platformId, 2u);
  EXPECT_GE(version->major, 5u);
  EXPECT_GT(version->build, 0u);
  EXPECT_GE(version->productType, 1);
  EXPECT_LE(version->productType, 3);
}

TEST_F(SystemInfoWin32Test, NativeArchitectureIsTheMachinesNotTheProcesss) {
  const uint16_t architecture = system_.NativeProcessorArchitecture();
  // A 64-bit build expects AMD64; a 32-bit build may run natively or on a 64-bit machine, so
  // either value passes.
  if constexpr (sizeof(void*) == 8) {
    EXPECT_EQ(architecture, processor_architecture::kAmd64);
  } else {
    EXPECT_TRUE(architecture == processor_architecture::kIntel ||
                architecture == processor_architecture::kAmd64);
  }
}

TEST_F(SystemInfoWin32Test, SystemFoldersExistWithoutTrailingBackslash) {
  const std::string windows = system_.WindowsFolder();
  const std::string system = system_.SystemFolder();
  for (const std::string& folder : {windows, system}) {
    SCOPED_TRACE(folder);
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
    EXPECT_TRUE(files_.DirectoryExists(folder));
  }
  // The system folder must lie inside the Windows folder; the appended backslash keeps a mere name
  // prefix from matching.
  EXPECT_TRUE(StartsWith(ToLower(system), ToLower(windows) + "\\"));
}

TEST_F(SystemInfoWin32Test, ModuleFilePathIsThisProgram) {
  const std::string path = system_.ModuleFilePath();
  // The executable's own name ends the path, and the file exists.
  EXPECT_TRUE(EndsWith(ToLower(path), "\\veltrane_win32_tests.exe")) << path;
  EXPECT_TRUE(files_.FileExists(path));
}

TEST_F(SystemInfoWin32Test, SpecialFoldersInUse) {
  for (int csidl : {csidl::kDesktop, csidl::kStartMenu, csidl::kCommonStartMenu,
                    csidl::kCommonDesktopDirectory, csidl::kAppData, csidl::kProfile,
                    csidl::kLocalAppData, csidl::kPrograms}) {
    SCOPED_TRACE(csidl);
    const std::string folder = system_.SpecialFolder(csidl);
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
    // No NUL may remain inside the returned string.
    EXPECT_EQ(folder.find('\0'), std::string::npos);
  }
  // The Start Menu may sit under application data or directly under the profile; either passes.
  EXPECT_TRUE(StartsWith(system_.SpecialFolder(csidl::kStartMenu),
                         system_.SpecialFolder(csidl::kAppData) + "\\") ||
              StartsWith(system_.SpecialFolder(csidl::kStartMenu),
                         system_.SpecialFolder(csidl::kProfile) + "\\"));
}

TEST_F(SystemInfoWin32Test, ProfileAndAllUsersFoldersForTheProtectedList) {
  for (int csidl : {csidl::kFavorites, csidl::kRecent, csidl::kSendTo, csidl::kTemplates, csidl::kCommonTemplates,
                    csidl::kProgramFilesCommon, csidl::kHistory, csidl::kCookies}) {
    SCOPED_TRACE(csidl);
    const std::string folder = system_.SpecialFolder(csidl);
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
  }
  // Common program files must lie inside program files.
  EXPECT_TRUE(StartsWith(ToLower(system_.SpecialFolder(csidl::kProgramFilesCommon)),
                         ToLower(system_.SpecialFolder(csidl::kProgramFiles)) + "\\"));
}

TEST_F(SystemInfoWin32Test, SpecialFolderWithoutPathIsEmpty) {
  // Neither an unknown CSIDL nor a negative one yields a path.
  EXPECT_EQ(system_.SpecialFolder(0x7f), "");  // no such folder
  EXPECT_EQ(system_.SpecialFolder(-1), "");
}

TEST_F(SystemInfoWin32Test, KnownFoldersByName) {
  for (const char* name : {"Downloads", "LocalAppDataLow", "PublicDownloads", "UserProfiles", "Public"}) {
    SCOPED_TRACE(name);
    const std::string folder = system_.KnownFolder(name);
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
    // Names match regardless of letter case.
    EXPECT_EQ(system_.KnownFolder(ToLower(name)), folder);
  }
  EXPECT_TRUE(StartsWith(ToLower(system_.SpecialFolder(csidl::kProfile)),
                         ToLower(system_.KnownFolder("UserProfiles")) + "\\"));
  const std::string programFiles64 = system_.KnownFolder("ProgramFilesX64");
  // Compared only in a 64-bit build.
  if constexpr (sizeof(void*) == 8) {
    EXPECT_EQ(ToLower(programFiles64), ToLower(system_.SpecialFolder(csidl::kProgramFiles)));
  }
  // The profile's other folders, as the protected folders ask for them.
  const std::string profile = ToLower(system_.SpecialFolder(csidl::kProfile));
  for (const char* name : {"Links", "SavedGames", "Contacts", "SavedSearches", "OneDrive", "Objects3D", "Libraries",
                           "QuickLaunch", "UserProgramFiles"}) {
    SCOPED_TRACE(name);
    const std::string folder = system_.KnownFolder(name);
    if (folder.empty()) continue;  // not known to this version of the system
    EXPECT_NE(folder.back(), '\\');
    EXPECT_TRUE(StartsWith(ToLower(folder), profile + "\\")) << folder;
  }
  // Of the optional folders above, Links and SavedGames must still be present.
  EXPECT_FALSE(system_.KnownFolder("Links").empty());
  EXPECT_FALSE(system_.KnownFolder("SavedGames").empty());
  // An unknown or empty name gives an empty string.
  EXPECT_EQ(system_.KnownFolder("No Such Folder"), "");
  EXPECT_EQ(system_.KnownFolder(""), "");
}

}  // namespace
}  // namespace veltrane
