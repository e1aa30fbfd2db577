/*
 * Tests the programs page's two buttons over a ScanFixture. The fixture writes two uninstall
 * entries, Toolbar under the 32-bit key with an install location and an uninstaller command line,
 * and Bare with only a display name, and RefreshPrograms lists them. UninstallClick runs the
 * selected entry's command line as stored. ForceUninstallClick asks first, then deletes the
 * entry's key and its install folder without running the uninstaller, and rebuilds the list. An
 * entry without an install location is left alone.
 */
#include "app/pages/programs_page.h"

#include <gtest/gtest.h>

#include "scanners/installed_programs.h"
#include "unit/scanners/scan_fixture.h"

namespace veltrane {
namespace {

constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
// Toolbar's uninstall key, under the 32-bit view of the machine's Uninstall key.
constexpr char kKey[] = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Toolbar";
constexpr char kNoLocationKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Bare";

class ProgramsPageTest : public ::testing::Test {
 protected:
  ProgramsPageTest() {
    f_.fake.files.AddFile("C:\\Program Files (x86)\\Toolbar\\unins000.exe", "MZ");
    f_.fake.registry.SetString(kHklm, kKey, "DisplayName", "Toolbar");
    // The location ends with a backslash, and the force removal must still find and delete the
    // folder.
    f_.fake.registry.SetString(kHklm, kKey, "InstallLocation", "C:\\Program Files (x86)\\Toolbar\\");
    f_.fake.registry.SetString(kHklm, kKey, "UninstallString", "\"C:\\Program Files (x86)\\Toolbar\\unins000.exe\" /x");
    f_.fake.registry.SetString(kHklm, kNoLocationKey, "DisplayName", "Bare");
    RefreshPrograms(f_.context);
  }
  // The row whose caption equals the name, or -1 once the entry has left the list.
  int RowOf(const std::string& name) {
    for (int row = 0; row < f_.window.programsList.RowCount(); ++row) {
      if (f_.window.programsList.Caption(row) == name) return row;
    }
    return -1;
  }
  ScanFixture f_;
};

TEST_F(ProgramsPageTest, UninstallStartsTheSelectedRowsUninstallerOnly) {
  // With no row selected the click starts nothing.
  UninstallClick(f_.context);  // no row selected
  EXPECT_TRUE(f_.fake.processes.StartedCommandLines().empty());
  f_.window.programsList.Select(RowOf("Toolbar"));
  UninstallClick(f_.context);
  // The command line is started as stored, quotes and "/x" included.
  EXPECT_EQ(f_.fake.processes.StartedCommandLines(),
            (std::vector<std::string>{"\"C:\\Program Files (x86)\\Toolbar\\unins000.exe\" /x"}));
  // The plain uninstall shows no message box.
  EXPECT_TRUE(f_.window.messageBox.Boxes().empty());
}

TEST_F(ProgramsPageTest, ForceUninstallAsksRemovesAndRefreshes) {
  f_.window.programsList.Select(RowOf("Toolbar"));
  // Answering No leaves the uninstall key in place.
  f_.window.messageBox.QueueAnswer(MessageBoxAnswer::kNo);
  ForceUninstallClick(f_.context);
  EXPECT_TRUE(f_.fake.registry.KeyExists(kHklm, kKey));

  f_.window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);
  ForceUninstallClick(f_.context);
  EXPECT_EQ(f_.window.messageBox.Boxes().back().text, "Do you wish Uninstall selected object?");
  EXPECT_EQ(f_.window.messageBox.Boxes().back().caption, "Veltrane\xE2\x84\xA2");
  EXPECT_FALSE(f_.fake.registry.KeyExists(kHklm, kKey));
  EXPECT_FALSE(f_.fake.files.Exists("C:\\Program Files (x86)\\Toolbar"));
  // After the removal the list is rebuilt, and Toolbar no longer appears.
  EXPECT_EQ(RowOf("Toolbar"), -1);
  EXPECT_EQ(f_.window.statusBar.Text(), "Done..");
  EXPECT_TRUE(f_.fake.processes.StartedCommandLines().empty());  // its uninstaller never runs
}

TEST_F(ProgramsPageTest, ForceUninstallOfAnEntryWithoutInstallLocationDoesNothing) {
  f_.window.programsList.Select(RowOf("Bare"));
  f_.window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);
  // The status text is kept so the test can show that the click left it unchanged.
  const std::string status = f_.window.statusBar.Text();
  ForceUninstallClick(f_.context);
  // Though Yes was queued, the entry, its row and the status bar stay as they were.
  EXPECT_TRUE(f_.fake.registry.KeyExists(kHklm, kNoLocationKey));
  EXPECT_NE(RowOf("Bare"), -1);
  EXPECT_EQ(f_.window.statusBar.Text(), status);
}

}  // namespace
}  // namespace veltrane
