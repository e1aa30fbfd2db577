/*
 * Tests the process page. EnumerateProcessPaths lists the executable path of each process in a
 * snapshot. RefreshTaskHistory fills a sorted current list and merges new paths into a first-seen
 * history kept as proc.dat in the settings folder. The fixture keeps current_ and history_ across
 * calls, so a second Refresh sees what the first recorded. FirstSeenDate looks a path up in that
 * history.
 */
#include "tools/task_manager.h"

#include <gtest/gtest.h>

#include "platform/fake/platform_fake.h"

namespace veltrane {
namespace {

constexpr char kSettings[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\";
constexpr char kHistoryPath[] = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\proc.dat";

class TaskManagerTest : public ::testing::Test {
 protected:
  TaskManagerTest() {
    fake_.files.AddFolder(kSettings);
    // Adds the system entries the enumeration is expected to skip.
    fake_.processes.AddSystemProcesses();
  }
  TaskRefreshOutcome Refresh() { return RefreshTaskHistory(fake_.platform(), kSettings, current_, history_); }

  FakePlatform fake_;
  FakeProcesses& processes_ = fake_.processes;
  StringList current_;
  StringList history_;
};

TEST_F(TaskManagerTest, EnumerationListsFullPathsAndLeavesOutIdleSystemAndVanished) {
  processes_.AddProcess("C:\\App\\b.exe");
  const uint32_t denied = processes_.AddProcess("C:\\Secret\\svc.exe");
  const uint32_t vanished = processes_.AddProcess("C:\\App\\short.exe");
  const uint32_t hidden = processes_.AddProcess("C:\\App\\hidden.exe");
  processes_.AddProcess("C:\\App\\a.exe");
  processes_.AddProcess("SYSTEM");  // only "System" itself is left out
  processes_.DenyAccess(denied);
  processes_.ExitAfterSnapshot(vanished);
  processes_.HidePath(hidden);
  std::vector<std::string> paths;
  ASSERT_TRUE(EnumerateProcessPaths(processes_, &paths));
  // A process that denies access contributes only its file name. One that exits after the snapshot
  // or hides its path is dropped, and snapshot order is kept.
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\App\\b.exe", "svc.exe", "C:\\App\\a.exe", "SYSTEM"}));

  processes_.FailSnapshot(true);
  paths.clear();
  // A failed snapshot returns false and adds nothing.
  EXPECT_FALSE(EnumerateProcessPaths(processes_, &paths));
  EXPECT_TRUE(paths.empty());
}

TEST_F(TaskManagerTest, FirstRefreshRecordsWithoutDatesLaterOnesDateOnlyNewPaths) {
  processes_.AddProcess("C:\\App\\b.exe");
  processes_.AddProcess("C:\\App\\a.exe");
  processes_.AddProcess("C:\\app\\A.EXE");  // a second instance: one row
  // With no history yet, every path is recorded with an empty date. The second instance, differing
  // only in case, gives one row that keeps the first spelling.
  EXPECT_TRUE(Refresh().history.ok());
  EXPECT_EQ(current_.Lines(), (std::vector<std::string>{"C:\\App\\a.exe", "C:\\App\\b.exe"}));
  EXPECT_EQ(fake_.files.ReadText(kHistoryPath), "C:\\App\\a.exe=;;\r\nC:\\App\\b.exe=;;\r\n");

  // From now on only a path not yet in the history gets the clock's day.month.year date, and a and
  // b keep their empty dates.
  fake_.clock.SetNow({2026, 12, 11, 10, 0, 0});
  processes_.AddProcess("C:\\App\\c.exe");
  const TaskRefreshOutcome outcome = Refresh();
  EXPECT_TRUE(outcome.snapshotTaken);
  EXPECT_EQ(fake_.files.ReadText(kHistoryPath),
            "C:\\App\\a.exe=;;\r\nC:\\App\\b.exe=;;\r\nC:\\App\\c.exe=;11.12.2026;\r\n");
  // Lookup ignores letter case.
  EXPECT_EQ(FirstSeenDate(history_, "c:\\app\\C.exe"), "11.12.2026");
  EXPECT_EQ(FirstSeenDate(history_, "C:\\App\\a.exe"), "");
}

TEST_F(TaskManagerTest, APathAlreadyInTheHistoryKeepsItsDate) {
  fake_.files.AddFile(kHistoryPath, "C:\\App\\a.exe=;01.12.2026;\r\n");
  processes_.AddProcess("C:\\App\\A.exe");
  (void)Refresh();
  EXPECT_EQ(fake_.files.ReadText(kHistoryPath), "C:\\App\\a.exe=;01.12.2026;\r\n");
  EXPECT_EQ(FirstSeenDate(history_, "C:\\App\\A.exe"), "01.12.2026");
}

TEST_F(TaskManagerTest, AnUnreadableHistoryIsLeftIntactAndReported) {
  fake_.files.AddFile(kHistoryPath, "C:\\App\\a.exe=;01.12.2026;\r\n");
  fake_.files.MakeUnreadable(kHistoryPath);
  processes_.AddProcess("C:\\App\\b.exe");
  const TaskRefreshOutcome outcome = Refresh();
  EXPECT_FALSE(outcome.history.ok());
  // The error names the file, and the file is not rewritten.
  EXPECT_NE(outcome.history.error().find("proc.dat"), std::string::npos);
  EXPECT_EQ(fake_.files.ReadText(kHistoryPath), "C:\\App\\a.exe=;01.12.2026;\r\n");
  EXPECT_EQ(current_.Count(), 1);  // the page still lists what runs
}

TEST_F(TaskManagerTest, AHistoryThatCannotBeSavedIsReported) {
  fake_.files.AddFile(kHistoryPath, "C:\\App\\a.exe=;01.12.2026;\r\n");
  fake_.files.FailWrites(kHistoryPath);
  processes_.AddProcess("C:\\App\\b.exe");
  const TaskRefreshOutcome outcome = Refresh();
  EXPECT_FALSE(outcome.history.ok());
  // A failed write leaves the old contents in place.
  EXPECT_EQ(fake_.files.ReadText(kHistoryPath), "C:\\App\\a.exe=;01.12.2026;\r\n");
}

TEST_F(TaskManagerTest, WithoutASnapshotTheListIsEmptyAndTheHistoryStillSaved) {
  processes_.FailSnapshot(true);
  const TaskRefreshOutcome outcome = Refresh();
  EXPECT_FALSE(outcome.snapshotTaken);
  EXPECT_EQ(current_.Count(), 0);
  // The history file is written even when no process could be listed.
  EXPECT_TRUE(fake_.files.Exists(kHistoryPath));
}

}  // namespace
}  // namespace veltrane
