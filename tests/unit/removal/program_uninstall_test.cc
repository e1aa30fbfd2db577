/*
 * Tests forced uninstall of an installed program. The fixture builds a fake install folder, Start
 * Menu shortcuts, an uninstall key in the 32-bit registry view, and decoys that must survive, then
 * runs ForceUninstallProgram against ScanFixture's context. The tests check the outcome flags, the
 * left list with its reasons, the status text and what the fakes hold afterwards, including that a
 * registry backup is written before any entry is deleted and can be restored. Separate tests cover
 * FindStartMenuFolder, DeleteRegistryKeyTree and UninstallProgram on their own.
 */
#include "removal/program_uninstall.h"

#include <string>

#include <gtest/gtest.h>

#include "removal/backup_restore.h"
#include "scanners/installed_programs.h"
#include "unit/scanners/scan_fixture.h"

namespace veltrane {
namespace {

constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
constexpr char kUserStartMenu[] = "C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
constexpr char kUserPrograms[] = "C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
constexpr char kCommonPrograms[] = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
constexpr char kAppFolder[] = "C:\\Program Files (x86)\\Toolbar";
// Folder the tests expect the backup .reg file to be written into; failing to create it is how one
// test takes the backup away.
constexpr char kBackups[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\Backups";
constexpr char kRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The key as it lies in the 32-bit view. program_.keyPath names it without Wow6432Node, and
// program_.view supplies the rest.
constexpr char kUninstallKey32[] = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Toolbar";

class ForceUninstallTest : public ::testing::Test {
 protected:
  ForceUninstallTest() {
    // The folder holds two programs (one in a subfolder) and a text file, so recycling must take a
    // whole tree.
    f_.fake.files.AddFile(std::string(kAppFolder) + "\\toolbar.exe", "MZ");
    f_.fake.files.AddFile(std::string(kAppFolder) + "\\bin\\helper.exe", "MZ");
    f_.fake.files.AddFile(std::string(kAppFolder) + "\\readme.txt", "hi");
    f_.fake.shell.AddShortcut(std::string(kCommonPrograms) + "\\Toolbar\\Toolbar.lnk",
                              std::string(kAppFolder) + "\\toolbar.exe");
    // This shortcut's target is never added as a file, yet it still belongs to the program's Start
    // Menu folder.
    f_.fake.shell.AddShortcut(std::string(kCommonPrograms) + "\\Toolbar\\Uninstall.lnk",
                              std::string(kAppFolder) + "\\uninst.exe");
    // Decoys: another program's shortcut and folder, a namesake running elsewhere.
    f_.fake.files.AddFile("C:\\Program Files (x86)\\Toolbar Pro\\pro.exe", "MZ");
    f_.fake.shell.AddShortcut(std::string(kCommonPrograms) + "\\Pro.lnk", "C:\\Program Files (x86)\\Toolbar Pro\\pro.exe");
    f_.fake.shell.AddShortcut(std::string(kUserPrograms) + "\\Notes.lnk", "C:\\Windows\\notepad.exe");
    f_.fake.registry.SetString(kHklm, kUninstallKey32, "DisplayName", "Toolbar");
    // A subkey under the uninstall key, used to check that deletion takes the whole tree and that
    // restore brings it back.
    f_.fake.registry.SetString(kHklm, kUninstallKey32 + std::string("\\Sub"), "x", "y");
    program_.displayName = "Toolbar";
    program_.installLocation = kAppFolder;
    program_.keyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Toolbar";
    program_.root = kHklm;
    // With k32, deletion must act on the Wow6432Node copy named by kUninstallKey32.
    program_.view = RegistryView::k32;
    f_.fake.files.AddFile("C:\\Program Files (x86)\\Veltrane\\RegBase.rgk",
                          "1\r\n1\r\nSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\r\nRun\r\n");
  }

  ScanFixture f_;
  InstalledProgram program_;
};

// The process running from inside the folder is ended, while one with the same file name elsewhere
// keeps running, so processes are matched by full path. The Run value whose command points into
// the folder is removed along with the folder, the Start Menu subfolder and the key.
TEST_F(ForceUninstallTest, RemovesFolderOwnStartMenuFolderKeyInItsViewProcessesAndStartupValues) {
  const uint32_t running = f_.fake.processes.AddProcess(std::string(kAppFolder) + "\\bin\\helper.exe");
  const uint32_t namesake = f_.fake.processes.AddProcess("C:\\Tools\\helper.exe");
  f_.fake.registry.SetString(RegistryRoot::kCurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                             "Toolbar", "\"" + std::string(kAppFolder) + "\\toolbar.exe\" /tray");

  const ForceUninstallOutcome outcome = ForceUninstallProgram(f_.context, program_);
  EXPECT_TRUE(outcome.installFolderRecycled);
  EXPECT_TRUE(outcome.startMenuFolderRecycled);
  EXPECT_TRUE(outcome.uninstallKeyDeleted);
  EXPECT_TRUE(outcome.left.empty());
  EXPECT_FALSE(f_.fake.files.Exists(kAppFolder));
  EXPECT_FALSE(f_.fake.files.Exists(std::string(kCommonPrograms) + "\\Toolbar"));
  EXPECT_FALSE(f_.fake.registry.KeyExists(kHklm, kUninstallKey32));
  EXPECT_FALSE(f_.fake.processes.IsRunning(running));
  EXPECT_TRUE(f_.fake.processes.IsRunning(namesake));
  EXPECT_TRUE(f_.fake.registry.Values(RegistryRoot::kCurrentUser,
                                      "Software\\Microsoft\\Windows\\CurrentVersion\\Run").empty());
  // The shared folders and every decoy stay.
  EXPECT_TRUE(f_.fake.files.Exists(std::string(kCommonPrograms) + "\\Pro.lnk"));
  EXPECT_TRUE(f_.fake.files.Exists(std::string(kUserPrograms) + "\\Notes.lnk"));
  EXPECT_TRUE(f_.fake.files.Exists("C:\\Program Files (x86)\\Toolbar Pro\\pro.exe"));
  // Both went to the Recycle Bin.
  const auto& recycled = f_.fake.shell.RecycledPaths();
  // Finding toolbar.exe among the recycled paths shows the folder went to the bin rather than
  // being deleted outright.
  EXPECT_NE(std::find(recycled.begin(), recycled.end(), std::string(kAppFolder) + "\\toolbar.exe"), recycled.end());
  // "Done.." is the status expected when nothing was left behind.
  EXPECT_EQ(ForceUninstallStatus(outcome), "Done..");
}

// Restoring the written backup must bring back the key, its subkey and the Run value, with zero
// failures.
TEST_F(ForceUninstallTest, TheDeletedEntriesAreSavedFirstAndRestoreBringsThemBack) {
  f_.fake.registry.SetString(RegistryRoot::kCurrentUser, kRun, "Toolbar",
                             "\"" + std::string(kAppFolder) + "\\toolbar.exe\" /tray");
  const ForceUninstallOutcome outcome = ForceUninstallProgram(f_.context, program_);
  ASSERT_TRUE(outcome.uninstallKeyDeleted);
  ASSERT_FALSE(f_.fake.registry.KeyExists(kHklm, kUninstallKey32));
  EXPECT_EQ(outcome.backupPath, std::string(kBackups) + "\\Uninstall 2026-12-09 23-55-48.reg");

  const Result<RestoreOutcome> restored = RestoreBackup(f_.fake.registry, f_.fake.files, outcome.backupPath);
  ASSERT_TRUE(restored.ok());
  EXPECT_EQ(restored.value().failed, 0);
  EXPECT_EQ(f_.fake.registry.StringValue(kHklm, kUninstallKey32, "DisplayName"), "Toolbar");
  EXPECT_EQ(f_.fake.registry.StringValue(kHklm, kUninstallKey32 + std::string("\\Sub"), "x"), "y");
  EXPECT_EQ(f_.fake.registry.StringValue(RegistryRoot::kCurrentUser, kRun, "Toolbar"),
            "\"" + std::string(kAppFolder) + "\\toolbar.exe\" /tray");
}

// When the backup folder cannot be created, no backup exists, so neither the uninstall key tree
// nor the Run value is deleted. The status text says the key could not be deleted, and backupPath
// stays empty.
TEST_F(ForceUninstallTest, WithoutABackupNoRegistryEntryIsDeleted) {
  f_.fake.registry.SetString(RegistryRoot::kCurrentUser, kRun, "Toolbar",
                             "\"" + std::string(kAppFolder) + "\\toolbar.exe\" /tray");
  f_.fake.files.FailCreateDirectory(kBackups);
  const ForceUninstallOutcome outcome = ForceUninstallProgram(f_.context, program_);
  EXPECT_FALSE(outcome.uninstallKeyDeleted);
  EXPECT_TRUE(outcome.backupPath.empty());
  EXPECT_TRUE(f_.fake.registry.KeyExists(kHklm, kUninstallKey32 + std::string("\\Sub")));
  EXPECT_EQ(f_.fake.registry.StringValue(RegistryRoot::kCurrentUser, kRun, "Toolbar"),
            "\"" + std::string(kAppFolder) + "\\toolbar.exe\" /tray");
  EXPECT_NE(ForceUninstallStatus(outcome).find("The uninstall key could not be deleted."), std::string::npos);
}

// An empty install location gives no folder to work from, so nothing is recycled and the key
// stays.
TEST_F(ForceUninstallTest, AnEntryWithoutInstallLocationTouchesNothing) {
  program_.installLocation = "";
  const ForceUninstallOutcome outcome = ForceUninstallProgram(f_.context, program_);
  EXPECT_FALSE(outcome.hadInstallLocation);
  EXPECT_TRUE(f_.fake.registry.KeyExists(kHklm, kUninstallKey32));
  EXPECT_TRUE(f_.fake.shell.RecycleCalls().empty());
}

// Each location is refused with exactly one left entry giving the reason. Drive roots include "c:"
// and a UNC share root; protected folders include Common Files, the shared Programs menu and a
// profile; paths that are not full include ".." climbs and wildcards. After all cases the process
// still runs, the key remains and nothing was recycled, so refusal comes before any step.
TEST_F(ForceUninstallTest, LocationsThatNameMoreThanTheProgramAreRefusedBeforeAnythingIsTouched) {
  struct Case {
    const char* location;
    LeftReason reason;
  };
  const Case cases[] = {
      {"C:\\", LeftReason::kDriveRoot},
      {"c:", LeftReason::kDriveRoot},
      {"\\\\server\\share\\", LeftReason::kDriveRoot},
      {"C:\\Windows", LeftReason::kProtectedFolder},
      {"C:\\Program Files (x86)", LeftReason::kProtectedFolder},
      {"C:\\Program Files (x86)\\Common Files", LeftReason::kProtectedFolder},
      {kCommonPrograms, LeftReason::kProtectedFolder},
      {"C:\\Users\\User", LeftReason::kProtectedFolder},
      {"Toolbar", LeftReason::kNotAFullPath},
      {"\\Program Files (x86)\\Toolbar", LeftReason::kNotAFullPath},
      {"C:\\Program Files (x86)\\Toolbar\\..\\..", LeftReason::kNotAFullPath},
      {"C:\\Program Files (x86)\\*", LeftReason::kNotAFullPath},
  };
  const uint32_t running = f_.fake.processes.AddProcess(std::string(kAppFolder) + "\\toolbar.exe");
  for (const Case& c : cases) {
    program_.installLocation = c.location;
    const ForceUninstallOutcome outcome = ForceUninstallProgram(f_.context, program_);
    ASSERT_EQ(outcome.left.size(), 1u) << c.location;
    EXPECT_EQ(outcome.left[0].reason, c.reason) << c.location;
    EXPECT_TRUE(outcome.refused);
    // rfind with position 0 only matches at the start, so this checks that the status begins with
    // the quoted prefix.
    EXPECT_EQ(ForceUninstallStatus(outcome).rfind("Nothing removed: \"", 0), 0u) << ForceUninstallStatus(outcome);
  }
  EXPECT_TRUE(f_.fake.shell.RecycleCalls().empty());
  EXPECT_TRUE(f_.fake.processes.IsRunning(running));
  EXPECT_TRUE(f_.fake.registry.KeyExists(kHklm, kUninstallKey32));
}

// A foreign shortcut inside the program's Start Menu folder keeps that folder, with
// kSharedShortcuts as the one left reason, while the install folder is still recycled.
TEST_F(ForceUninstallTest, AStartMenuFolderHoldingOtherProgramsShortcutsIsLeftAndSaidSo) {
  f_.fake.shell.AddShortcut(std::string(kCommonPrograms) + "\\Toolbar\\Other.lnk", "C:\\Other\\other.exe");
  const ForceUninstallOutcome outcome = ForceUninstallProgram(f_.context, program_);
  EXPECT_TRUE(outcome.installFolderRecycled);
  EXPECT_TRUE(f_.fake.files.Exists(std::string(kCommonPrograms) + "\\Toolbar\\Other.lnk"));
  ASSERT_EQ(outcome.left.size(), 1u);
  EXPECT_EQ(outcome.left[0].reason, LeftReason::kSharedShortcuts);
  EXPECT_NE(ForceUninstallStatus(outcome).find("holds other programs' shortcuts"), std::string::npos);
}

// After the program's subfolder is removed, the only matching shortcut lies directly in Programs,
// so startMenuFolder is Programs itself. That folder is not recycled; only the program's own
// shortcut goes, and the other shortcuts stay.
TEST_F(ForceUninstallTest, AShortcutDirectlyInAProgramsFolderNeverTakesThatFolder) {
  f_.fake.files.Remove(std::string(kCommonPrograms) + "\\Toolbar");
  f_.fake.shell.AddShortcut(std::string(kCommonPrograms) + "\\Toolbar.lnk", std::string(kAppFolder) + "\\toolbar.exe");
  const ForceUninstallOutcome outcome = ForceUninstallProgram(f_.context, program_);
  EXPECT_EQ(outcome.startMenuFolder, kCommonPrograms);
  EXPECT_FALSE(outcome.startMenuFolderRecycled);
  EXPECT_TRUE(f_.fake.files.Exists(std::string(kCommonPrograms) + "\\Pro.lnk"));
  EXPECT_TRUE(f_.fake.files.Exists(std::string(kUserPrograms) + "\\Notes.lnk"));
  EXPECT_FALSE(f_.fake.files.Exists(std::string(kCommonPrograms) + "\\Toolbar.lnk"));  // its own shortcut goes
}

// Both a.lnk and b.lnk lie under C:\\Start and target files below the install location, and the
// later one (Tools) wins. The desktop c.lnk is outside the menu root and does not count. The
// install location matches the lowercased targets whatever its case, but the menu root must match
// the link's stored case. An empty location or empty menu roots give "".
TEST(FindStartMenuFolderTest, TheLastMatchingStartMenuLineWins) {
  ShortcutMap map(true, true);
  map.Add(Shortcut{"a.exe", "c:\\apps\\a\\a.exe", "C:\\Start\\Programs\\A\\a.lnk"});
  map.Add(Shortcut{"b.exe", "c:\\apps\\a\\b.exe", "C:\\Start\\Programs\\Tools\\b.lnk"});
  map.Add(Shortcut{"c.exe", "c:\\apps\\a\\c.exe", "C:\\Users\\User\\Desktop\\c.lnk"});
  EXPECT_EQ(FindStartMenuFolder(map, "C:\\Start", "C:\\Common", "C:\\Apps\\A"), "C:\\Start\\Programs\\Tools");
  EXPECT_EQ(FindStartMenuFolder(map, "C:\\Start", "C:\\Common", ""), "");
  EXPECT_EQ(FindStartMenuFolder(map, "", "", "C:\\Apps\\A"), "");
  EXPECT_EQ(FindStartMenuFolder(map, "c:\\start", "", "C:\\Apps\\A"), "");  // the menu's path as found
}

// With k32 only the Wow6432Node copy is deleted, and the 64-bit key stays. An empty key path
// returns false. When one subkey refuses deletion, the call returns false yet still removes the
// other subkey, the refusing subkey's own child and the parent key's values.
TEST(DeleteRegistryKeyTreeTest, DeletesInTheGivenViewAndTakesWhatItCanWhenPartRefuses) {
  FakeRegistry registry;
  registry.SetString(kHklm, "SOFTWARE\\Wow6432Node\\Vendor\\App", "v", "1");
  registry.SetString(kHklm, "SOFTWARE\\Vendor\\App", "v", "64");
  EXPECT_TRUE(DeleteRegistryKeyTree(registry, kHklm, "SOFTWARE\\Vendor\\App", RegistryView::k32));
  EXPECT_FALSE(registry.KeyExists(kHklm, "SOFTWARE\\Wow6432Node\\Vendor\\App"));
  EXPECT_TRUE(registry.KeyExists(kHklm, "SOFTWARE\\Vendor\\App"));
  EXPECT_FALSE(DeleteRegistryKeyTree(registry, kHklm, "", RegistryView::k64));

  registry.SetString(kHklm, "SOFTWARE\\Vendor\\App\\A", "a", "1");
  registry.SetString(kHklm, "SOFTWARE\\Vendor\\App\\B\\Deep", "b", "2");
  registry.FailKeyDelete(kHklm, "SOFTWARE\\Vendor\\App\\B");
  EXPECT_FALSE(DeleteRegistryKeyTree(registry, kHklm, "SOFTWARE\\Vendor\\App", RegistryView::k64));
  EXPECT_FALSE(registry.KeyExists(kHklm, "SOFTWARE\\Vendor\\App\\A"));
  EXPECT_FALSE(registry.KeyExists(kHklm, "SOFTWARE\\Vendor\\App\\B\\Deep"));
  EXPECT_TRUE(registry.Values(kHklm, "SOFTWARE\\Vendor\\App").empty());
}

// The quoted executable path is split from its arguments, so only the path shows as running. An
// empty uninstall string returns false and starts nothing, which leaves the started count at 1.
TEST(UninstallProgramTest, StartsTheUninstallCommandWithItsArguments) {
  FakeFileSystem files;
  files.AddFile("C:\\Program Files\\App\\unins000.exe", "MZ");
  FakeProcesses processes(&files);
  InstalledProgram program;
  program.uninstallString = "\"C:\\Program Files\\App\\unins000.exe\" /SILENT";
  EXPECT_TRUE(UninstallProgram(processes, program));
  EXPECT_EQ(processes.RunningPaths(), (std::vector<std::string>{"C:\\Program Files\\App\\unins000.exe"}));
  program.uninstallString = "";
  EXPECT_FALSE(UninstallProgram(processes, program));
  EXPECT_EQ(processes.StartedCommandLines().size(), 1u);
}

}  // namespace
}  // namespace veltrane
