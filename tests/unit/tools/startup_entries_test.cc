/*
 * Checks the startup entries read from the registry. RefreshStartupEntries lists the string values
 * of every location named in RegBase.rgk into current_, both as sorted lines and as entries, and
 * keeps a dated history in regk.dat in the settings folder. ResolveStartupPath turns a value's
 * command text into the file it starts, StartupEntryDate gives the date recorded for a file name,
 * and DeleteStartupValue removes one entry's value. The fixture writes the locations file with
 * three Run keys, and each test starts with a fresh fake registry, an empty current_ and an empty
 * history_.
 */
#include "tools/startup_entries.h"

#include <string>

#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/fake/platform_fake.h"

namespace veltrane {
namespace {

constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
constexpr char kRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunLm[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRun32[] = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kLocationsPath[] = "C:\\Program Files (x86)\\Veltrane\\RegBase.rgk";
// The file holds a count of locations, then three lines for each: a root number (1 for the current
// user, 2 for the local machine), the key path and a caption.
constexpr char kLocations[] =
    "3\r\n"
    "1\r\nSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\r\nCurrent user: Run\r\n"
    "2\r\nSOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\r\nAll users: Run\r\n"
    "2\r\nSOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run\r\nAll users, 32-bit: Run\r\n";
constexpr char kSettings[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\";
constexpr char kHistoryPath[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\regk.dat";

class StartupEntriesTest : public ::testing::Test {
 protected:
  StartupEntriesTest() {
    fake_.files.AddFolder(kSettings);
    fake_.files.AddFile(kLocationsPath, kLocations);
  }
  StartupRefreshOutcome Refresh() { return RefreshStartupEntries(fake_.platform(), kSettings, current_, history_); }

  FakePlatform fake_;
  FakeRegistry& registry_ = fake_.registry;
  StartupEntries current_;
  StringList history_;
};

TEST_F(StartupEntriesTest, ResolvesCommandsToTheFilesTheyStart) {
  fake_.files.AddFile("C:\\Program Files\\Tool Bar\\Helper.exe", "MZ");
  fake_.files.AddFile("C:\\Windows\\system32\\rundll32.exe", "MZ");
  fake_.files.AddFile("C:\\Windows\\explorer.exe", "MZ");
  struct Case {
    const char* text;
    const char* resolved;
  };
  // The cases cover a quoted path with arguments, an unquoted path holding spaces, a bare name
  // found in the system folder, expanded variables, a start prefix, and targets that do not exist,
  // which resolve to empty.
  const Case cases[] = {
      {"\"C:\\Program Files\\Tool Bar\\Helper.exe\" /background -x", "c:\\program files\\tool bar\\helper.exe"},
      {"C:\\Program Files\\Tool Bar\\Helper.exe", "c:\\program files\\tool bar\\helper.exe"},
      {"rundll32.exe", "C:\\Windows\\system32\\rundll32.exe"},  // the folder as the system names it
      {"%SystemRoot%\\explorer.exe", "c:\\windows\\explorer.exe"},
      {"%windir%\\system32\\rundll32.exe shell32.dll,Control_RunDLL", "c:\\windows\\system32\\rundll32.exe"},
      {"start \"C:\\Program Files\\Tool Bar\\Helper.exe\"", "c:\\program files\\tool bar\\helper.exe"},
      {"%ProgramFiles%\\Missing\\app.exe", ""},
      {"C:\\Missing\\app.exe /x", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveStartupPath(fake_.platform(), c.text), c.resolved) << c.text;
}

TEST_F(StartupEntriesTest, AValueOfFortyThousandCharactersResolvesWithoutExhaustingTheStack) {
  fake_.files.AddFile("C:\\Tools\\app.exe", "MZ");
  const std::string arguments(40000, 'x');
  EXPECT_EQ(ResolveStartupPath(fake_.platform(), "\"C:\\Tools\\app.exe\" " + arguments), "c:\\tools\\app.exe");
  // Text glued to the file name after a backslash still resolves to the file.
  EXPECT_EQ(ResolveStartupPath(fake_.platform(), "C:\\Tools\\app.exe\\" + arguments), "c:\\tools\\app.exe");
  EXPECT_EQ(ResolveStartupPath(fake_.platform(), "C:\\Tools\\gone.exe " + arguments), "");
  std::string manyFolders = "C:\\Tools\\app.exe ";
  while (manyFolders.size() < 40000) manyFolders += "a\\b ";
  // Thousands of space-separated "a\b" pieces follow the path; only the leading file counts.
  EXPECT_EQ(ResolveStartupPath(fake_.platform(), manyFolders), "c:\\tools\\app.exe");
}

TEST_F(StartupEntriesTest, ListsStringValuesOfEveryLocationInBothViews) {
  fake_.files.AddFile("C:\\Program Files\\Tool Bar\\Helper.exe", "MZ");
  registry_.SetString(kHkcu, kRun, "Helper", "\"C:\\Program Files\\Tool Bar\\Helper.exe\" /background");
  // The trailing spaces stay in the line's value field but are trimmed from the entry's path. The
  // file does not exist, so the folder keeps %ProgramFiles% unexpanded and in its own case.
  registry_.SetExpandString(kHkcu, kRun, "Env", "%ProgramFiles%\\Missing\\app.exe   ");
  // Neither the DWORD nor the blank string gives a line.
  registry_.SetDword(kHkcu, kRun, "Number", 1);
  registry_.SetString(kHkcu, kRun, "Blank", "   ");
  // The unnamed default value is listed with an empty value-name field.
  registry_.SetString(kHklm, kRunLm, "", "C:\\Native\\n64.exe");
  registry_.SetString(kHklm, kRun32, "Old", "C:\\Old\\o32.exe");

  const StartupRefreshOutcome outcome = Refresh();
  EXPECT_TRUE(outcome.locationsRead);
  EXPECT_TRUE(outcome.history.ok());
  // Each line reads file name, folder, root number, key, value name, "str" and the raw value. Only
  // the folder of the file that exists, Helper.exe, is lowercased.
  EXPECT_EQ(current_.lines.Lines(),
            (std::vector<std::string>{
                "app.exe=;%ProgramFiles%\\Missing\\;1;Software\\Microsoft\\Windows\\CurrentVersion\\Run;Env;str;"
                "%ProgramFiles%\\Missing\\app.exe   ;",
                "helper.exe=;c:\\program files\\tool bar\\;1;Software\\Microsoft\\Windows\\CurrentVersion\\Run;"
                "Helper;str;\"C:\\Program Files\\Tool Bar\\Helper.exe\" /background;",
                "n64.exe=;C:\\Native\\;2;SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run;;str;C:\\Native\\n64.exe;",
                "o32.exe=;C:\\Old\\;2;SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run;Old;str;"
                "C:\\Old\\o32.exe;",
            }));
  // Entries follow the order of the sorted lines.
  ASSERT_EQ(current_.entries.size(), 4u);
  EXPECT_EQ(current_.entries[0].path, "%ProgramFiles%\\Missing\\app.exe");
  EXPECT_EQ(current_.entries[2].valueName, "");
  EXPECT_EQ(current_.entries[3].keyPath, kRun32);
  // The first refresh records every line without a date.
  EXPECT_EQ(history_.Count(), 4);
  for (const std::string& line : history_) EXPECT_TRUE(line.ends_with(";;")) << line;
}

TEST_F(StartupEntriesTest, LaterDaysAddDatedLinesAndTheFirstSortedLineGivesTheDate) {
  registry_.SetString(kHkcu, kRun, "A", "C:\\One\\same.exe");
  (void)Refresh();
  fake_.clock.SetNow({2026, 12, 10, 9, 0, 0});
  (void)Refresh();
  fake_.clock.SetNow({2026, 12, 11, 9, 0, 0});
  registry_.SetString(kHklm, kRunLm, "B", "C:\\Two\\same.exe");
  (void)Refresh();
  // After the three refreshes, the history file holds four lines.
  EXPECT_EQ(SplitLines(fake_.files.ReadText(kHistoryPath)).size(), 4u);
  // Both rows share the file name, so both show the date of the first line
  // in sorted order, where a date sorts before an empty one.
  EXPECT_EQ(StartupEntryDate(history_, "same.exe"), "10.12.2026");
  EXPECT_EQ(StartupEntryDate(history_, "other.exe"), "");
}

TEST_F(StartupEntriesTest, MissingOrBrokenLocationsLeaveTheHistoryAlone) {
  fake_.files.AddFile(kHistoryPath, "old=;;1;k;v;str;d;;\r\n");
  registry_.SetString(kHkcu, kRun, "A", "C:\\One\\a.exe");
  fake_.files.Remove(kLocationsPath);
  StartupRefreshOutcome outcome = Refresh();
  EXPECT_FALSE(outcome.locationsRead);
  EXPECT_EQ(current_.lines.Count(), 0);
  EXPECT_EQ(fake_.files.ReadText(kHistoryPath), "old=;;1;k;v;str;d;;\r\n");

  // The file gives a count of 2, then one complete location with an empty caption, then "HKLM"
  // where the second root number belongs.
  fake_.files.AddFile(kLocationsPath, "2\r\n1\r\nSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\r\n\r\nHKLM\r\n");
  outcome = Refresh();
  EXPECT_FALSE(outcome.locationsComplete);
  EXPECT_EQ(current_.lines.Count(), 1);  // what came before the broken line
  // An incomplete read does not rewrite the history.
  EXPECT_EQ(fake_.files.ReadText(kHistoryPath), "old=;;1;k;v;str;d;;\r\n");
}

TEST_F(StartupEntriesTest, AnUnreadableOrUnwritableHistoryIsReportedAndKept) {
  fake_.files.AddFile(kHistoryPath, "old=;;1;k;v;str;d;;\r\n");
  registry_.SetString(kHkcu, kRun, "A", "C:\\One\\a.exe");
  fake_.files.MakeUnreadable(kHistoryPath);
  StartupRefreshOutcome outcome = Refresh();
  // The listing still works when the history cannot be read, and the unread history is not
  // overwritten.
  EXPECT_FALSE(outcome.history.ok());
  EXPECT_EQ(current_.lines.Count(), 1);
  // ClearFaults lets the check below read the file.
  fake_.files.ClearFaults();
  EXPECT_EQ(fake_.files.ReadText(kHistoryPath), "old=;;1;k;v;str;d;;\r\n");

  fake_.files.FailWrites(kHistoryPath);
  outcome = Refresh();
  // The error text names the history file.
  EXPECT_NE(outcome.history.error().find("regk.dat"), std::string::npos);
  EXPECT_EQ(fake_.files.ReadText(kHistoryPath), "old=;;1;k;v;str;d;;\r\n");
}

TEST_F(StartupEntriesTest, DeletingTheDefaultValueLeavesTheKeyAndItsOtherValues) {
  registry_.SetString(kHklm, kRun32, "", "C:\\Old\\o32.exe");
  registry_.SetString(kHklm, kRun32, "Keep", "C:\\Keep\\k.exe");
  (void)Refresh();
  ASSERT_EQ(current_.entries.size(), 2u);
  // k.exe sorts before o32.exe, so the default value's entry is the second.
  const StartupEntry& defaultValue = current_.entries[1];
  ASSERT_EQ(defaultValue.valueName, "");
  EXPECT_TRUE(DeleteStartupValue(fake_.platform(), defaultValue));
  // Only the value goes; the key and its Keep value remain.
  EXPECT_TRUE(registry_.KeyExists(kHklm, kRun32));
  EXPECT_EQ(registry_.Values(kHklm, kRun32), (std::vector<std::string>{"Keep"}));
  EXPECT_FALSE(DeleteStartupValue(fake_.platform(), defaultValue));  // already gone
}

}  // namespace
}  // namespace veltrane
