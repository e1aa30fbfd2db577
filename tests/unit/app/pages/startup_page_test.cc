/*
 * Drives the startup page through a ScanFixture. A location file names the Run keys to list, and
 * fake registry values and files fill those keys. Each test calls RefreshStartupPage before it
 * acts on the list with DeleteValuesClick. The checks cover row captions, the count label and
 * which rows count as recent. They also check that checked or selected values are deleted once
 * each, that each deleted value is first written to a backup file RestoreBackup can replay, and
 * how failures show on the status bar.
 */
#include "app/pages/startup_page.h"

#include <gtest/gtest.h>

#include "removal/backup_restore.h"
#include "unit/scanners/scan_fixture.h"

namespace veltrane {
namespace {

constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
constexpr char kRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRun32[] = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
// The page writes its backup files to this folder before deleting; one test makes creating it
// fail, to show that a value whose backup can't be written is not deleted.
constexpr char kBackups[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\Backups";

class StartupPageTest : public ::testing::Test {
 protected:
  StartupPageTest() {
    // Without this location file the page lists nothing (see the last test), so every other test
    // depends on it.
    f_.fake.files.AddFile("C:\\Program Files (x86)\\Veltrane\\RegBase.rgk",
                          "2\r\n1\r\nSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\r\nRun\r\n"
                          "2\r\nSOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run\r\nRun 32\r\n");
    // The two existing files differ in their file times, and only new.exe's row is reported as
    // recent.
    f_.fake.files.AddFile("C:\\Tools\\new.exe", "MZ", FakeClock::ToFileTime({2026, 12, 5, 0, 0, 0}));
    f_.fake.files.AddFile("C:\\Tools\\old.exe", "MZ", FakeClock::ToFileTime({2025, 1, 5, 0, 0, 0}));
    f_.fake.registry.SetString(kHkcu, kRun, "New", "C:\\Tools\\new.exe -tray");
    // An empty value name is the key's default value; the delete test shows it goes without taking
    // the key or its sibling "Other" with it.
    f_.fake.registry.SetString(kHklm, kRun32, "", "C:\\Tools\\old.exe");
    // other.exe is never added to the fake files, so its row keeps the caption exactly as stored,
    // while the two existing files are shown in lower case.
    f_.fake.registry.SetString(kHklm, kRun32, "Other", "C:\\Tools\\other.exe");
  }
  ScanFixture f_;
};

TEST_F(StartupPageTest, RefreshShowsTheResolvedFilesTheCountAndTheRecentRows) {
  RefreshStartupPage(f_.context);
  // Three rows: one value under the current-user Run key and two under the 32-bit machine Run key.
  ASSERT_EQ(f_.window.startupList.RowCount(), 3);
  EXPECT_EQ(f_.window.startupList.Caption(0), "c:\\tools\\new.exe");
  EXPECT_EQ(f_.window.startupList.Caption(1), "c:\\tools\\old.exe");
  EXPECT_EQ(f_.window.startupList.Caption(2), "C:\\Tools\\other.exe");
  EXPECT_EQ(f_.window.startupCountLabel.Text(), "Startup Files (3)");
  EXPECT_EQ(f_.window.startupList.SubItem(0, 1), "");  // the first refresh records no dates
  EXPECT_TRUE(IsRecentStartupRow(f_.context, 0));
  EXPECT_FALSE(IsRecentStartupRow(f_.context, 1));
}

TEST_F(StartupPageTest, DeleteValuesDeletesEachPickedValueOnceAndADefaultValueAlone) {
  RefreshStartupPage(f_.context);
  // Row 1 is both selected and checked, yet only its own value disappears and "Other" is left, so
  // a row picked twice is deleted once.
  f_.window.startupList.Select(1);
  f_.window.startupList.SetChecked(1, true);
  DeleteValuesClick(f_.context);
  EXPECT_TRUE(f_.fake.registry.KeyExists(kHklm, kRun32));
  EXPECT_EQ(f_.fake.registry.Values(kHklm, kRun32), (std::vector<std::string>{"Other"}));
  EXPECT_EQ(f_.window.startupList.RowCount(), 2);
  EXPECT_EQ(f_.window.startupCountLabel.Text(), "Startup Files (2)");
}

TEST_F(StartupPageTest, AValueThatCannotBeDeletedIsReported) {
  f_.fake.registry.FailValueDelete(kHkcu, kRun, "New");
  RefreshStartupPage(f_.context);
  f_.window.startupList.SetChecked(0, true);
  DeleteValuesClick(f_.context);
  EXPECT_EQ(f_.window.statusBar.Text(), "1 value(s) could not be deleted.");
  // The value that failed keeps its row, so all 3 rows remain.
  EXPECT_EQ(f_.window.startupList.RowCount(), 3);
}

TEST_F(StartupPageTest, DeletedValuesAreSavedFirstAndRestoreBringsThemBack) {
  RefreshStartupPage(f_.context);
  f_.window.startupList.SetChecked(0, true);
  f_.window.startupList.SetChecked(1, true);
  DeleteValuesClick(f_.context);
  ASSERT_TRUE(f_.fake.registry.Values(kHkcu, kRun).empty());
  ASSERT_EQ(f_.fake.registry.Values(kHklm, kRun32), (std::vector<std::string>{"Other"}));

  // The backup's file name comes from the fake clock's time at the delete.
  const std::string backup = std::string(kBackups) + "\\Startup 2026-12-09 23-55-48.reg";
  ASSERT_TRUE(f_.fake.files.FileExists(backup));
  const Result<RestoreOutcome> restored = RestoreBackup(f_.fake.registry, f_.fake.files, backup);
  ASSERT_TRUE(restored.ok());
  // Two values were deleted, so two are restored; "Other" was never touched and is still there.
  EXPECT_EQ(restored.value().restored, 2);
  EXPECT_EQ(f_.fake.registry.StringValue(kHkcu, kRun, "New"), "C:\\Tools\\new.exe -tray");
  EXPECT_EQ(f_.fake.registry.StringValue(kHklm, kRun32, ""), "C:\\Tools\\old.exe");
  EXPECT_EQ(f_.fake.registry.StringValue(kHklm, kRun32, "Other"), "C:\\Tools\\other.exe");
}

TEST_F(StartupPageTest, AValueWhoseBackupCannotBeWrittenStays) {
  f_.fake.files.FailCreateDirectory(kBackups);
  RefreshStartupPage(f_.context);
  f_.window.startupList.SetChecked(0, true);
  DeleteValuesClick(f_.context);
  // Creating the backup folder fails, so the delete is skipped and counted as a failure.
  EXPECT_EQ(f_.fake.registry.StringValue(kHkcu, kRun, "New"), "C:\\Tools\\new.exe -tray");
  EXPECT_EQ(f_.window.statusBar.Text(), "1 value(s) could not be deleted.");
}

TEST_F(StartupPageTest, AMissingLocationFileGivesAnEmptyListAndSaysSo) {
  f_.fake.files.Remove("C:\\Program Files (x86)\\Veltrane\\RegBase.rgk");
  RefreshStartupPage(f_.context);
  EXPECT_EQ(f_.window.startupList.RowCount(), 0);
  EXPECT_EQ(f_.window.startupCountLabel.Text(), "Startup Files (0)");
  // The status line names the missing location file.
  EXPECT_NE(f_.window.statusBar.Text().find("RegBase.rgk"), std::string::npos);
}

}  // namespace
}  // namespace veltrane
