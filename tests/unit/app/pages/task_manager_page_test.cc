/*
 * Exercises the task manager page over a ScanFixture with fake processes. RefreshTaskPage builds
 * one row per executable path, each with a first-seen date from the history file. EndTaskClick
 * asks a Yes/No question before ending every process behind the picked rows. Captions and RowOf
 * read the rows back by caption, so most checks don't depend on row order.
 */
#include "app/pages/task_manager_page.h"

#include <gtest/gtest.h>

#include "unit/scanners/scan_fixture.h"

namespace veltrane {
namespace {

// The history file of paths and the dates they were first seen, one "path=;date;" line per path.
constexpr char kHistoryPath[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\proc.dat";

class TaskManagerPageTest : public ::testing::Test {
 protected:
  TaskManagerPageTest() {
    f_.fake.processes.AddSystemProcesses();
    // The program's own process gets a row; the spare test checks that it is never ended.
    f_.fake.processes.AddCurrentProcess("C:\\Program Files (x86)\\Veltrane\\Veltrane.exe");
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (const auto& row : f_.window.taskList.Rows()) captions.push_back(row.caption);
    return captions;
  }
  // Linear search by caption that returns -1 when no row shows the path, which the tests use to
  // prove a row was removed.
  int RowOf(const std::string& path) {
    for (int row = 0; row < f_.window.taskList.RowCount(); ++row) {
      if (f_.window.taskList.Caption(row) == path) return row;
    }
    return -1;
  }
  ScanFixture f_;
  // Bound after f_ is built, because members are initialized in declaration order.
  FakeProcesses& processes_ = f_.fake.processes;
};

TEST_F(TaskManagerPageTest, RefreshShowsOneRowPerPathWithDatesAndTheCount) {
  processes_.AddProcess("C:\\Tools\\b.exe");
  processes_.AddProcess("C:\\Tools\\a.exe");
  // Two processes on one path give a single row, so the count below is 3, not 4.
  processes_.AddProcess("C:\\Tools\\a.exe");
  f_.fake.files.AddFile(kHistoryPath, "C:\\Tools\\b.exe=;28.11.2026;\r\n");
  RefreshTaskPage(f_.context);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"C:\\Program Files (x86)\\Veltrane\\Veltrane.exe",
                                                  "C:\\Tools\\a.exe", "C:\\Tools\\b.exe"}));
  EXPECT_EQ(f_.window.taskList.SubItem(RowOf("C:\\Tools\\b.exe"), 1), "28.11.2026");
  // a.exe has no history line, so its date is the fake clock's day.
  EXPECT_EQ(f_.window.taskList.SubItem(RowOf("C:\\Tools\\a.exe"), 1), "09.12.2026");
  EXPECT_EQ(f_.window.taskCountLabel.Text(), "Active tasks (3)");
  EXPECT_EQ(f_.window.statusBar.Text(), "Veltrane\xE2\x84\xA2");
  EXPECT_TRUE(IsRecentTaskRow(f_.context, RowOf("C:\\Tools\\a.exe")));   // first seen today
  EXPECT_FALSE(IsRecentTaskRow(f_.context, RowOf("C:\\Tools\\b.exe")));  // its file is missing, first seen eleven days ago

  // A failed process snapshot empties the list rather than keeping the old rows.
  processes_.FailSnapshot(true);
  RefreshTaskPage(f_.context);
  EXPECT_EQ(f_.window.taskCountLabel.Text(), "Active tasks (0)");
}

TEST_F(TaskManagerPageTest, EndTaskEndsBothInstancesOfTheRowAfterTheQuestion) {
  const uint32_t first = processes_.AddProcess("C:\\Tools\\a.exe");
  const uint32_t second = processes_.AddProcess("C:\\Tools\\a.exe");
  RefreshTaskPage(f_.context);
  f_.window.taskList.Select(RowOf("C:\\Tools\\a.exe"));
  f_.window.taskList.SetChecked(RowOf("C:\\Tools\\a.exe"), true);

  // No leaves both processes and the row in place; the Yes that follows ends both.
  f_.window.messageBox.QueueAnswer(MessageBoxAnswer::kNo);
  EndTaskClick(f_.context);
  EXPECT_TRUE(processes_.IsRunning(first));
  EXPECT_EQ(RowOf("C:\\Tools\\a.exe") >= 0, true);

  f_.window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);
  EndTaskClick(f_.context);
  EXPECT_FALSE(processes_.IsRunning(first));
  EXPECT_FALSE(processes_.IsRunning(second));
  EXPECT_EQ(RowOf("C:\\Tools\\a.exe"), -1);
  const auto& box = f_.window.messageBox.Boxes().back();
  EXPECT_EQ(box.text, "Do you wish to terminate selected task(s)?");
  EXPECT_EQ(box.caption, "Question");
  EXPECT_EQ(f_.window.statusBar.Text(), "Veltrane\xE2\x84\xA2");
}

TEST_F(TaskManagerPageTest, EndTaskSparesVeltraneAndWindowsNamesakesButEndsAPickedWindowsRow) {
  const uint32_t system = processes_.AddProcess("C:\\Windows\\System32\\svchost.exe");
  const uint32_t adware = processes_.AddProcess("C:\\Tools\\svchost.exe");
  RefreshTaskPage(f_.context);
  // Ending goes by path. The checked copy outside the Windows folder ends, while the one with the
  // same file name in System32 keeps running. The checked row of the program itself is spared and
  // reported on the status line.
  f_.window.taskList.SetChecked(RowOf("C:\\Tools\\svchost.exe"), true);
  f_.window.taskList.SetChecked(RowOf("C:\\Program Files (x86)\\Veltrane\\Veltrane.exe"), true);
  f_.window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);
  EndTaskClick(f_.context);
  EXPECT_FALSE(processes_.IsRunning(adware));
  EXPECT_TRUE(processes_.IsRunning(system));
  EXPECT_TRUE(processes_.IsRunning(processes_.CurrentProcessId()));
  EXPECT_NE(f_.window.statusBar.Text().find("left running"), std::string::npos) << f_.window.statusBar.Text();

  // Selected without a check, the System32 row is still ended once the user confirms.
  f_.window.taskList.Select(RowOf("C:\\Windows\\System32\\svchost.exe"));
  f_.window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);
  EndTaskClick(f_.context);
  EXPECT_FALSE(processes_.IsRunning(system));
}

TEST_F(TaskManagerPageTest, AHistoryThatCannotBeReadIsReportedOnTheStatusLine) {
  f_.fake.files.AddFile(kHistoryPath, "C:\\Tools\\b.exe=;01.12.2026;\r\n");
  f_.fake.files.MakeUnreadable(kHistoryPath);
  RefreshTaskPage(f_.context);
  EXPECT_EQ(f_.window.statusBar.Text(), std::string("Cannot read file \"") + kHistoryPath + "\".");
  // The refresh that could not read the history leaves the file as it was.
  f_.fake.files.ClearFaults();
  EXPECT_EQ(f_.fake.files.ReadText(kHistoryPath), "C:\\Tools\\b.exe=;01.12.2026;\r\n");
}

}  // namespace
}  // namespace veltrane
