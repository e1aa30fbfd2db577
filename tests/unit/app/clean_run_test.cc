/*
 * Tests RunClean, the removal of whatever a scan found, over the fake file system, registry,
 * processes and shell from ScanFixture. A test plants files, folders, registry values, processes
 * or shortcuts, and Scan runs ScanButtonClick to fill state.foundFolders and window.foundList. The
 * test then changes ticks or injects failures and calls RunClean. It checks each row's caption
 * ("Clean", "Error", or its finding caption when unticked), the lines written to the log, the
 * UTF-16 .reg backup, the one closing message box and the status bar, and that the log is saved to
 * kLogPath and opened. Scan must run before RunClean, because it clears the log and records how
 * many boxes and documents came before, and Boxes and Opened count from there.
 */
#include "app/clean_run.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/constants.h"
#include "app/scan_run.h"
#include "unit/scanners/scan_fixture.h"

namespace veltrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The clean saves the scan log here, and it is the only document it opens.
constexpr const char* kLogPath = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\log.txt";
// The clean writes this backup of removed registry entries; copied files go beside it in a folder
// named after it, with " files" in place of ".reg".
constexpr const char* kBackup =
    "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\Backups\\Clean 2026-12-09 23-55-48.reg";
constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
// The per-user Run key, where the scans in these tests find startup values.
constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// ASCII text as UTF-16LE bytes.
std::string Utf16(std::string_view text) {
  std::string bytes;
  // For example, "@=" becomes four bytes: '@', zero, '=', zero. Only ASCII input is passed, so one
  // zero byte per character is enough.
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

class CleanRunTest : public ::testing::Test, protected ScanFixture {
 protected:
  CleanRunTest() {
    // The scans resolve "C:\Program Files" through this value, so without it the folders planted
    // there would not be found.
    fake.registry.SetString(kHklm, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                            "C:\\Program Files");
    // As the engine's start-up leaves it.
    state.foundFolders.SetSorted(true);
    state.foundFolders.SetIgnoreDuplicates(true);
  }

  // Scans (answering No to the removal offer) and starts a fresh log for the clean.
  void Scan() {
    // The scan ends by offering to remove what it found; the queued No leaves all findings in
    // place for RunClean.
    window.messageBox.QueueAnswer(MessageBoxAnswer::kNo);
    ASSERT_TRUE(ScanButtonClick(context).ok());
    // After this, LogTexts holds only the clean's lines, beginning with ": Cleaning please
    // wait...".
    state.scanLog.Clear();
    boxesBefore_ = window.messageBox.Boxes().size();
    openedBefore_ = fake.shell.OpenedDocuments().size();
  }

  // The message boxes and opened documents of the clean.
  std::vector<FakeMessageBox::Shown> Boxes() {
    const auto& all = window.messageBox.Boxes();
    // Tests that call RunClean without Scan leave the count at 0, so every box is returned.
    return {all.begin() + static_cast<long>(boxesBefore_), all.end()};
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : Boxes()) texts.push_back(box.text);
    return texts;
  }
  std::vector<std::string> Opened() {
    const auto& all = fake.shell.OpenedDocuments();
    return {all.begin() + static_cast<long>(openedBefore_), all.end()};
  }

  // Column 1 of a found row holds the location, which identifies the row even when the listing
  // order differs from the order of the records; a miss fails the test and returns -1.
  int RowOf(const std::string& location) {
    for (int row = 0; row < window.foundList.RowCount(); ++row) {
      if (window.foundList.SubItem(row, 1) == location) return row;
    }
    ADD_FAILURE() << "no row for " << location;
    return -1;
  }

  // Both counts are set by Scan and used by Boxes and Opened.
  size_t boxesBefore_ = 0;
  size_t openedBefore_ = 0;

  // The caption of each found row, top to bottom; after a clean it shows how each ticked finding
  // ended.
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int row = 0; row < window.foundList.RowCount(); ++row) captions.push_back(window.foundList.Caption(row));
    return captions;
  }
};

TEST_F(CleanRunTest, TickedObjectsGoAndUntickedOnesAreNotTouched) {
  fake.files.AddFile("C:\\Program Files\\SearchBar\\sb.exe", "MZ");
  fake.files.AddFile("C:\\Program Files\\Toolbar Kept\\tk.exe", "MZ");
  fake.files.AddFile("C:\\Program Files\\Good\\good.exe", "MZ");
  fake.registry.SetString(kHkcu, kRun, "SearchBar", "\"C:\\Program Files\\SearchBar\\sb.exe\" /s");
  fake.registry.SetString(kHkcu, kRun, "Good", "C:\\Program Files\\Good\\good.exe");
  fake.registry.SetString(kHkcu, "Software\\Classes\\Applications\\toolbar.exe", "v", "x");
  Scan();
  // Four findings: the SearchBar and Toolbar Kept folders, the toolbar.exe key and the SearchBar
  // Run value; the Good entry is not reported.
  ASSERT_EQ(window.foundList.RowCount(), 4);
  window.foundList.SetChecked(RowOf("C:\\Program Files\\Toolbar Kept"), false);

  ASSERT_TRUE(RunClean(context).ok());

  // An unticked row keeps its finding caption, while each ticked one becomes "Clean".
  EXPECT_THAT(Captions(), ElementsAre("Clean", "PUP.Toolbar Kept", "Clean", "Clean"));
  EXPECT_FALSE(fake.files.Exists("C:\\Program Files\\SearchBar"));
  EXPECT_TRUE(fake.files.FileExists("C:\\Program Files\\Toolbar Kept\\tk.exe"));
  EXPECT_TRUE(fake.files.FileExists("C:\\Program Files\\Good\\good.exe"));
  EXPECT_FALSE(fake.registry.KeyExists(kHkcu, "Software\\Classes\\Applications\\toolbar.exe"));
  // Only the found key goes; its parent stays.
  EXPECT_TRUE(fake.registry.KeyExists(kHkcu, "Software\\Classes\\Applications"));
  EXPECT_EQ(fake.registry.StringValue(kHkcu, kRun, "SearchBar"), "");  // cut back before its quote
  EXPECT_EQ(fake.registry.StringValue(kHkcu, kRun, "Good"), "C:\\Program Files\\Good\\good.exe");
  // The log lists the folders first and the registry findings after them, and ends with the path
  // of the backup.
  EXPECT_THAT(LogTexts(),
              ElementsAre(": Cleaning please wait...", ": C:\\Program Files\\SearchBar--> Clean",
                          ": Registry key cleaned successfully (PUP.toolbar) HKEY_CURRENT_USER\\"
                          "Software\\Classes\\Applications\\toolbar.exe",
                          ": Registry key cleaned successfully (PUP.searchbar) HKEY_CURRENT_USER\\" +
                              std::string(kRun),
                          ": Backup of the removed entries: " + std::string(kBackup)));
  // UTF-16, as the registry editor writes it: the deleted key and the value as it was.
  const std::string backup = fake.files.ReadText(kBackup);
  EXPECT_NE(backup.find(Utf16("[HKEY_CURRENT_USER\\Software\\Classes\\Applications\\toolbar.exe]")),
            std::string::npos);
  // The backup holds the Run value as it was before it was cut back.
  EXPECT_NE(backup.find(Utf16("\"SearchBar\"=")), std::string::npos);
  // Exactly one box is shown: "Done.." with the information icon and the application title; the
  // status bar shows the same text.
  EXPECT_THAT(BoxTexts(), ElementsAre("Done.."));
  EXPECT_EQ(Boxes()[0].icon, MessageBoxIcon::kInformation);
  EXPECT_EQ(Boxes()[0].caption, kApplicationTitle);
  EXPECT_EQ(window.statusBar.Text(), "Done..");
  EXPECT_THAT(Opened(), ElementsAre(kLogPath));
  // The file saved to kLogPath equals the in-memory log, and that file is opened for the user.
  EXPECT_EQ(fake.files.ReadText(kLogPath), state.scanLog.Text());
}

TEST_F(CleanRunTest, FolderRecordsInTextOrderEachOnItsOwnRow) {
  // Eleven folders, SearchBar0 to SearchBar10, so that the text order and the number order of the
  // row indexes differ.
  for (int i = 0; i <= 10; ++i) fake.files.AddFolder("C:\\Program Files\\SearchBar" + std::to_string(i));
  Scan();
  ASSERT_EQ(window.foundList.RowCount(), 11);
  // The records sort as text: ";" sorts after "0", so "10;" falls between "0;" and "1;" and is the
  // second record.
  ASSERT_EQ(state.foundFolders.Line(1).substr(0, 3), "10;");
  window.foundList.SetChecked(RowOf("C:\\Program Files\\SearchBar2"), false);
  // The locked file inside SearchBar10 makes its folder fail to delete.
  fake.files.Lock("C:\\Program Files\\SearchBar10\\x.dll");
  fake.files.AddFile("C:\\Program Files\\SearchBar10\\x.dll", "MZ");

  ASSERT_TRUE(RunClean(context).ok());

  for (int i = 0; i <= 10; ++i) {
    const int row = RowOf("C:\\Program Files\\SearchBar" + std::to_string(i));
    // The unticked SearchBar2 keeps its caption, the locked SearchBar10 reads "Error", and every
    // other folder reads "Clean".
    const std::string expected = i == 2 ? "PUP.SearchBar2" : i == 10 ? "Error" : "Clean";
    EXPECT_EQ(window.foundList.Caption(row), expected) << i;
  }
  const std::vector<std::string> log = LogTexts();
  // One opening line plus one line per ticked folder (10 of the 11); no backup line is written
  // here.
  ASSERT_EQ(log.size(), 11u);
  // Rows follow the listing (SearchBar0, 1, 10, 2, ..., 9 on rows 0 to 10);
  // the records the text order of "row;" ("0;", "10;", "1;", "2;", ...).
  EXPECT_EQ(log[1], ": C:\\Program Files\\SearchBar0--> Clean");
  EXPECT_EQ(log[2], ": C:\\Program Files\\SearchBar9--> Clean");
  EXPECT_EQ(log[3], ": C:\\Program Files\\SearchBar1--> Clean");
  // Record "2;" is row 2, which holds SearchBar10, so its failure is logged fourth.
  EXPECT_EQ(log[4], ": C:\\Program Files\\SearchBar10--> Err");
  EXPECT_EQ(log[5], ": C:\\Program Files\\SearchBar3--> Clean");
  EXPECT_TRUE(fake.files.DirectoryExists("C:\\Program Files\\SearchBar2"));
  EXPECT_THAT(BoxTexts(), ElementsAre("Done, Cannot clean some object(s)"));
  // A single failure turns the closing box into the error text with the error icon.
  EXPECT_EQ(Boxes()[0].icon, MessageBoxIcon::kError);
}

TEST_F(CleanRunTest, AFolderFoundTwiceOrAlreadyGoneIsClean) {
  // The user's Start menu lies in the profile: both walks find it.
  const std::string startMenu =
      "C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\SearchBar";
  fake.files.AddFile(startMenu + "\\SearchBar.lnk", "x");
  fake.files.AddFolder("C:\\Program Files\\Toolbar");
  Scan();
  // Three records: the Start menu folder twice, once from each walk, and the Toolbar folder.
  ASSERT_EQ(state.foundFolders.Count(), 3);
  // The folder goes missing between scan and clean; a folder that is already gone still counts as
  // cleaned.
  fake.files.Remove("C:\\Program Files\\Toolbar");

  ASSERT_TRUE(RunClean(context).ok());

  // The second record for the Start menu folder finds it already gone and still reads "Clean".
  EXPECT_THAT(Captions(), ElementsAre("Clean", "Clean", "Clean"));
  EXPECT_FALSE(fake.files.Exists(startMenu));
  EXPECT_THAT(BoxTexts(), ElementsAre("Done.."));
}

TEST_F(CleanRunTest, APathThatMayNotBeRemovedIsReportedNotCleaned) {
  fake.files.AddFile("C:\\Windows\\explorer.exe", "MZ");
  // The Windows folder, the drive root and the empty path are each given as a found folder.
  for (const char* path : {"C:\\Windows", "C:\\", ""}) {
    Finding folder;
    // The row index is the count before Add, so the records get rows 0, 1 and 2 to match the rows
    // added below.
    folder.row = state.foundFolders.Count();
    folder.folderPath = path;
    folder.caption = "PUP.x";
    state.foundFolders.Add(folder);
  }
  // Without a scan the rows are added and ticked by hand, one per record.
  for (int row = 0; row < 3; ++row) {
    window.foundList.AddRow("PUP.x");
    window.foundList.SetChecked(row, true);
  }

  ASSERT_TRUE(RunClean(context).ok());

  EXPECT_THAT(Captions(), ElementsAre("Error", "Error", "Error"));
  // Each refused path is logged as "--> Err", and the empty path leaves nothing before the arrow.
  EXPECT_THAT(LogTexts(), ElementsAre(": Cleaning please wait...", ": C:\\Windows--> Err", ": C:\\--> Err",
                                      ": --> Err"));
  // Nothing was sent to the recycle bin and the file inside the Windows folder is untouched.
  EXPECT_THAT(fake.shell.RecycleCalls(), IsEmpty());
  EXPECT_TRUE(fake.files.FileExists("C:\\Windows\\explorer.exe"));
  EXPECT_THAT(BoxTexts(), ElementsAre("Done, Cannot clean some object(s)"));
}

TEST_F(CleanRunTest, RegistryErrorsAloneGiveTheErrorMessage) {
  fake.registry.SetString(kHkcu, kRun, "SearchBar", "\"C:\\SearchBar\\sb.exe\"");
  fake.registry.SetString(kHkcu, "Software\\Classes\\Applications\\toolbar.exe", "v", "x");
  Scan();
  ASSERT_EQ(window.foundList.RowCount(), 2);
  // Full access to both entries is denied after the scan, so each delete fails while the backup
  // can still be written.
  fake.registry.DenyFullAccess(kHkcu, kRun);
  fake.registry.DenyFullAccess(kHkcu, "Software\\Classes\\Applications\\toolbar.exe");

  ASSERT_TRUE(RunClean(context).ok());

  EXPECT_THAT(Captions(), ElementsAre("Error", "Error"));
  // The backup line is still logged, though nothing was removed.
  EXPECT_THAT(LogTexts(), ElementsAre(": Cleaning please wait...",
                                      ": Cannot clean registry key (PUP.toolbar) HKEY_CURRENT_USER\\"
                                      "Software\\Classes\\Applications\\toolbar.exe",
                                      ": Cannot clean registry key (PUP.searchbar) HKEY_CURRENT_USER\\" +
                                          std::string(kRun),
                                      ": Backup of the removed entries: " + std::string(kBackup)));
  EXPECT_TRUE(fake.registry.KeyExists(kHkcu, "Software\\Classes\\Applications\\toolbar.exe"));
  // With registry failures only and no folder failure, the error message still appears.
  EXPECT_THAT(BoxTexts(), ElementsAre("Done, Cannot clean some object(s)"));
}

TEST_F(CleanRunTest, AnAbortStopsTheRegistryPartButNotTheFolders) {
  fake.files.AddFolder("C:\\Program Files\\SearchBar");
  fake.registry.SetString(kHkcu, kRun, "SearchBar", "\"C:\\SearchBar\\sb.exe\"");
  Scan();
  // The abort is raised on the next pump call, which falls after the folder part, so the folder is
  // cleaned and the registry part stops.
  AbortAtPumpCall(window.pump.Calls() + 1);

  ASSERT_TRUE(RunClean(context).ok());

  // The stopped registry row keeps its caption, and the value is left untouched.
  EXPECT_THAT(Captions(), ElementsAre("Clean", "PUP.searchbar"));
  EXPECT_TRUE(fake.registry.ValueExists(kHkcu, kRun, "SearchBar"));
  // An abort is not a failure: the box still reads "Done..".
  EXPECT_THAT(BoxTexts(), ElementsAre("Done.."));
}

TEST_F(CleanRunTest, WithNothingFoundTheRunStillReportsAndSavesTheLog) {
  ASSERT_TRUE(RunClean(context).ok());
  // Even with nothing found, the opening line is written, the box is shown and the log is saved
  // and opened.
  EXPECT_THAT(LogTexts(), ElementsAre(": Cleaning please wait..."));
  EXPECT_THAT(BoxTexts(), ElementsAre("Done.."));
  EXPECT_EQ(fake.files.ReadText(kLogPath), state.scanLog.Text());
  EXPECT_THAT(Opened(), ElementsAre(kLogPath));
}

TEST_F(CleanRunTest, AValueDataHitIsCutBackAndTheDefaultValueAloneIsTaken) {
  fake.registry.SetString(kHkcu, kRun, "Launch", "\"C:\\SearchBar\\sb.exe\" /startup");
  fake.registry.SetString(kHkcu, "Software\\Classes\\sbfile\\shell\\open\\command", "",
                          "\"C:\\SearchBar\\open.exe\" \"%1\"");
  fake.registry.SetString(kHkcu, "Software\\Classes\\sbfile\\shell\\open\\command", "Other", "kept");
  fake.registry.SetString(kHkcu, kRun, "Plain", "C:\\SearchBar\\sb.exe");
  Scan();
  // Three findings: the Launch value, the default value of the command key, and the Plain value.
  ASSERT_EQ(window.foundList.RowCount(), 3);

  ASSERT_TRUE(RunClean(context).ok());

  // Data that starts with a quote is cut back before that quote, which leaves an empty string.
  EXPECT_EQ(fake.registry.StringValue(kHkcu, kRun, "Launch"), "");
  // The default value is cleared, while its sibling "Other" in the same key stays.
  EXPECT_EQ(fake.registry.StringValue(kHkcu, "Software\\Classes\\sbfile\\shell\\open\\command", ""), "");
  EXPECT_EQ(fake.registry.StringValue(kHkcu, "Software\\Classes\\sbfile\\shell\\open\\command", "Other"), "kept");
  // Data without a quote is left as it is, and said so.
  EXPECT_EQ(fake.registry.StringValue(kHkcu, kRun, "Plain"), "C:\\SearchBar\\sb.exe");
  // The Plain value, which was left as it was, is what turns the box into the error message.
  EXPECT_THAT(BoxTexts(), ElementsAre("Done, Cannot clean some object(s)"));
}

TEST_F(CleanRunTest, AFoldersProgramsAreEndedAndTheirStartupValuesAndShortcutsGoFirst) {
  // This file lists the per-user Run key and the 32-bit machine Run key, and both are later
  // cleared of the folder's programs.
  fake.files.AddFile("C:\\Program Files (x86)\\Veltrane\\RegBase.rgk",
                     "2\r\n1\r\nSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\r\nRun\r\n"
                     "2\r\nSOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run\r\nRun 32\r\n");
  fake.files.AddFile("C:\\Program Files\\SearchBar\\SETUP.EXE", "MZ");
  fake.files.AddFile("C:\\Windows\\System32\\setup.exe", "MZ");
  // Four processes share the file name: the program inside the found folder, a copy of it
  // elsewhere, the system's setup.exe, and the cleaner itself.
  const uint32_t adware = fake.processes.AddProcess("C:\\Program Files\\SearchBar\\SETUP.EXE");
  const uint32_t copy = fake.processes.AddProcess("C:\\Temp\\Setup.exe");
  const uint32_t system = fake.processes.AddProcess("C:\\Windows\\System32\\setup.exe");
  fake.processes.AddCurrentProcess("C:\\Program Files (x86)\\Veltrane\\setup.exe");
  fake.registry.SetString(kHkcu, kRun, "Setup", "\"C:\\Program Files\\SearchBar\\SETUP.EXE\" /run");
  // The default value names the program in lowercase and is still deleted, so the path matches
  // without regard to case.
  fake.registry.SetString(kHkcu, kRun, "", "c:\\program files\\searchbar\\setup.exe");
  fake.registry.SetString(kHkcu, kRun, "Kept", "C:\\Windows\\System32\\setup.exe");
  fake.registry.SetString(kHklm, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "Setup",
                          "C:\\Program Files\\SearchBar\\SETUP.EXE");
  // One shortcut points into the found folder and must go; the other points at the system program
  // and must stay.
  fake.shell.AddShortcut("C:\\Users\\User\\Desktop\\SearchBar.lnk", "C:\\Program Files\\SearchBar\\SETUP.EXE");
  fake.shell.AddShortcut("C:\\Users\\User\\Desktop\\Setup.lnk", "C:\\Windows\\System32\\setup.exe");
  Scan();
  ASSERT_EQ(state.foundFolders.Count(), 1);

  ASSERT_TRUE(RunClean(context).ok());

  EXPECT_FALSE(fake.processes.IsRunning(adware));
  // The copy is ended too, while the system program and the cleaner keep running.
  EXPECT_FALSE(fake.processes.IsRunning(copy));  // the same program run from elsewhere
  EXPECT_TRUE(fake.processes.IsRunning(system));
  EXPECT_TRUE(fake.processes.IsRunning(fake.processes.CurrentProcessId()));
  // Of the per-user Run values only "Kept", which points at the system program, remains.
  EXPECT_THAT(fake.registry.Values(kHkcu, kRun), ElementsAre("Kept"));
  EXPECT_THAT(fake.registry.Values(kHklm, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run"),
              IsEmpty());
  EXPECT_FALSE(fake.files.Exists("C:\\Users\\User\\Desktop\\SearchBar.lnk"));
  EXPECT_TRUE(fake.files.Exists("C:\\Users\\User\\Desktop\\Setup.lnk"));
  EXPECT_FALSE(fake.files.Exists("C:\\Program Files\\SearchBar"));
  EXPECT_TRUE(fake.files.FileExists("C:\\Windows\\System32\\setup.exe"));
  // The way back: the deleted startup values (the default value too) and the shortcut.
  const std::string backup = fake.files.ReadText(kBackup);
  EXPECT_NE(backup.find(Utf16("\"Setup\"=")), std::string::npos);
  // "@=" is how the default value appears in the .reg backup.
  EXPECT_NE(backup.find(Utf16("@=")), std::string::npos);
  // Dropping ".reg" and adding " files\1\SearchBar.lnk" gives the folder where the shortcut was
  // copied before it was deleted.
  EXPECT_EQ(fake.files.ReadText(std::string(kBackup).substr(0, std::string(kBackup).size() - 4) +
                                " files\\1\\SearchBar.lnk"),
            "[shell link]");
}

TEST_F(CleanRunTest, NothingIsDeletedWhoseBackupCannotBeWritten) {
  const std::string profile = "C:\\Users\\User\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\p";
  // AppData is pointed at Roaming so the scan finds the browser profile and its extension.
  fake.registry.SetString(kHkcu, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData",
                          "C:\\Users\\User\\AppData\\Roaming");
  fake.files.AddFile(profile + "\\addons.json",
                     "{\"addons\":[{\"id\":\"tb@x\",\"name\":\"Toolbar Deals\",\"type\":\"extension\","
                     "\"sourceURI\":\"http://x.example/tb.xpi\"}]}");
  fake.files.AddFile(profile + "\\extensions\\tb@x.xpi", "PK");
  fake.registry.SetString(kHkcu, "Software\\Classes\\Applications\\toolbar.exe", "v", "x");
  fake.registry.SetString(kHkcu, kRun, "SearchBar", "\"C:\\SearchBar\\sb.exe\" /s");
  Scan();
  ASSERT_EQ(window.foundList.RowCount(), 3);
  // The backup folder fails only after the scan, so all three findings are listed and each must
  // then fail.
  fake.files.FailCreateDirectory("C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\Backups");

  ASSERT_TRUE(RunClean(context).ok());

  // No backup means no deletion: the key, the Run value and the extension package all keep their
  // data.
  EXPECT_THAT(Captions(), ElementsAre("Error", "Error", "Error"));
  EXPECT_TRUE(fake.registry.KeyExists(kHkcu, "Software\\Classes\\Applications\\toolbar.exe"));
  EXPECT_EQ(fake.registry.StringValue(kHkcu, kRun, "SearchBar"), "\"C:\\SearchBar\\sb.exe\" /s");
  EXPECT_EQ(fake.files.ReadText(profile + "\\extensions\\tb@x.xpi"), "PK");
  EXPECT_THAT(BoxTexts(), ElementsAre("Done, Cannot clean some object(s)"));
}

// Names may hold ";", "->", quotes and any letters: each finding reaches its
// own folder, key or value, and nothing that its text could be misread as.
TEST_F(CleanRunTest, OddNamesReachExactlyTheirOwnEntry) {
  // The folder "Projects;searchbar" sits beside "Projects", whose file must survive.
  fake.files.AddFile("C:\\Users\\User\\Projects;searchbar\\sb.exe", "MZ");
  fake.files.AddFile("C:\\Users\\User\\Projects\\thesis.doc", "keep");
  // "Tb;x" and "Tb" differ only after the semicolon; only toolbar.exe under "Tb;x" may go.
  fake.registry.SetString(kHkcu, "Software\\Tb;x", "toolbar.exe", "1");
  fake.registry.SetString(kHkcu, "Software\\Tb;x", "Other", "1");
  fake.registry.SetString(kHkcu, "Software\\Tb", "Keep", "1");
  // The value "a->b" is cut back, while "a", which its name could be misread as, keeps its data.
  fake.registry.SetString(kHkcu, "Software\\Run2", "a->b", "\"C:\\Toolbar\\tb.exe\" /s");
  fake.registry.SetString(kHkcu, "Software\\Run2", "a", "decoy data");
  // A key whose name holds non-ASCII bytes, with a value whose name holds quotes; only that value
  // goes, and "toolbar" stays.
  fake.registry.SetString(kHkcu, "Software\\\xC3\x9Cn\xC3\xAF\\Q", "\"toolbar.exe\" \xC3\xA9t\xC3\xA9", "1");
  fake.registry.SetString(kHkcu, "Software\\\xC3\x9Cn\xC3\xAF\\Q", "toolbar", "1");
  // The key "K->L\toolbar.exe;v" is removed whole, while "K" with its value "L" and "K->L" with
  // its value "kept" stay.
  fake.registry.SetString(kHkcu, "Software\\K->L\\toolbar.exe;v", "x", "1");
  fake.registry.SetString(kHkcu, "Software\\K", "L", "1");
  fake.registry.SetString(kHkcu, "Software\\K->L", "kept", "1");
  Scan();
  // Five findings are expected, and on a mismatch the scanned rows are printed.
  ASSERT_EQ(window.foundList.RowCount(), 5) << ::testing::PrintToString(Rows());

  ASSERT_TRUE(RunClean(context).ok());

  EXPECT_THAT(Captions(), ElementsAre("Clean", "Clean", "Clean", "Clean", "Clean"));
  EXPECT_FALSE(fake.files.Exists("C:\\Users\\User\\Projects;searchbar"));
  EXPECT_EQ(fake.files.ReadText("C:\\Users\\User\\Projects\\thesis.doc"), "keep");
  EXPECT_THAT(fake.registry.Values(kHkcu, "Software\\Tb;x"), ElementsAre("Other"));
  EXPECT_THAT(fake.registry.Values(kHkcu, "Software\\Tb"), ElementsAre("Keep"));
  EXPECT_EQ(fake.registry.StringValue(kHkcu, "Software\\Run2", "a->b"), "");
  EXPECT_EQ(fake.registry.StringValue(kHkcu, "Software\\Run2", "a"), "decoy data");
  EXPECT_THAT(fake.registry.Values(kHkcu, "Software\\\xC3\x9Cn\xC3\xAF\\Q"), ElementsAre("toolbar"));
  EXPECT_FALSE(fake.registry.KeyExists(kHkcu, "Software\\K->L\\toolbar.exe;v"));
  EXPECT_THAT(fake.registry.Values(kHkcu, "Software\\K->L"), ElementsAre("kept"));
  EXPECT_THAT(fake.registry.Values(kHkcu, "Software\\K"), ElementsAre("L"));
}

}  // namespace
}  // namespace veltrane
