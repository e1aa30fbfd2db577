/*
 * Checks the scriptable process table. Processes added by path appear in snapshots under their
 * image name. Per-process faults make ImagePath, Terminate and Snapshot report a ProcessError
 * instead of a result. Start resolves a command line against the file system given to the
 * constructor and records each call, including failed ones.
 */
#include "platform/fake/processes_fake.h"

#include <gtest/gtest.h>

#include "platform/fake/file_system_fake.h"

namespace veltrane {
namespace {

TEST(FakeProcessesTest, AProcessThatExitsAfterTheSnapshotIsListedThenGone) {
  FakeProcesses processes;
  const uint32_t id = processes.AddProcess("C:\\App\\a.exe");
  // ExitAfterSnapshot lets the next snapshot still list the process. A caller that enumerates
  // first and acts second then meets kGone on its later calls.
  processes.ExitAfterSnapshot(id);
  const auto snapshot = processes.Snapshot();
  ASSERT_TRUE(snapshot.has_value());
  ASSERT_EQ(snapshot->size(), 1u);
  EXPECT_EQ((*snapshot)[0].imageName, "a.exe");
  ProcessError error = ProcessError::kNone;
  // Once the process has left, the path lookup yields an empty string and sets the error to kGone.
  EXPECT_EQ(processes.ImagePath(id, &error), "");
  EXPECT_EQ(error, ProcessError::kGone);
  EXPECT_FALSE(processes.Terminate(id, &error));
  EXPECT_EQ(error, ProcessError::kGone);
  // The second snapshot no longer lists the process, so the exit takes effect right after one
  // snapshot.
  EXPECT_TRUE(processes.Snapshot()->empty());
}

TEST(FakeProcessesTest, AccessFaultsTellTheirReason) {
  FakeProcesses processes;
  const uint32_t denied = processes.AddProcess("C:\\App\\denied.exe");
  const uint32_t stubborn = processes.AddProcess("C:\\App\\stubborn.exe");
  const uint32_t hidden = processes.AddProcess("C:\\App\\hidden.exe");
  processes.DenyAccess(denied);
  // DenyTerminate blocks only termination. As the checks below show, the path still reads and the
  // process keeps running.
  processes.DenyTerminate(stubborn);
  processes.HidePath(hidden);

  ProcessError error = ProcessError::kNone;
  EXPECT_EQ(processes.ImagePath(denied, &error), "");
  EXPECT_EQ(error, ProcessError::kAccessDenied);
  EXPECT_FALSE(processes.Terminate(denied, &error));
  EXPECT_EQ(error, ProcessError::kAccessDenied);

  EXPECT_EQ(processes.ImagePath(stubborn, &error), "C:\\App\\stubborn.exe");
  EXPECT_FALSE(processes.Terminate(stubborn, &error));
  EXPECT_EQ(error, ProcessError::kAccessDenied);
  EXPECT_TRUE(processes.IsRunning(stubborn));

  // A hidden path reports kOther rather than kAccessDenied, yet termination still succeeds.
  EXPECT_EQ(processes.ImagePath(hidden, &error), "");
  EXPECT_EQ(error, ProcessError::kOther);
  EXPECT_TRUE(processes.Terminate(hidden, &error));

  // A failed snapshot is an empty optional, not an empty list.
  processes.FailSnapshot(true);
  EXPECT_FALSE(processes.Snapshot().has_value());
}

TEST(FakeProcessesTest, StartFindsTheProgramAsCreateProcessDoes) {
  FakeFileSystem files;
  files.AddFile("C:\\Program Files\\App\\uninst.exe", "MZ");
  FakeProcesses processes(&files);
  uint32_t id = 0;
  // The unquoted line is resolved against the fake file system the way CreateProcess searches, so
  // the space in the folder name does not cut the program path short.
  EXPECT_TRUE(processes.Start("C:\\Program Files\\App\\uninst.exe /S", nullptr, &id));
  EXPECT_EQ(processes.ImagePath(id), "C:\\Program Files\\App\\uninst.exe");
  EXPECT_TRUE(processes.Start("\"C:\\Program Files\\App\\uninst.exe\" /S", nullptr, &id));
  ProcessError error = ProcessError::kNone;
  // A program absent from the file system fails with kNotFound, yet the attempt is still counted
  // among the three started command lines.
  EXPECT_FALSE(processes.Start("C:\\Program Files\\App\\gone.exe /S", &error, &id));
  EXPECT_EQ(error, ProcessError::kNotFound);
  EXPECT_EQ(processes.StartedCommandLines().size(), 3u);
}

}  // namespace
}  // namespace veltrane
