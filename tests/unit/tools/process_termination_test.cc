/*
 * Checks TerminateByImageName on the fake process list, which the fixture seeds with the system's
 * processes and the program's own process. A bare file name ends every process of that name in any
 * folder, and a full path ends only those of that image; both match without regard to case. The
 * third argument names a picked row's image and frees processes that are otherwise spared: those
 * in the Windows folder and those whose path cannot be read. The returned outcome counts the
 * processes ended, spared and failed.
 */
#include "tools/process_termination.h"

#include <gtest/gtest.h>

#include "platform/fake/platform_fake.h"

namespace veltrane {
namespace {

class TerminateByImageNameTest : public ::testing::Test {
 protected:
  TerminateByImageNameTest() {
    fake_.processes.AddSystemProcesses();
    fake_.processes.AddCurrentProcess("C:\\Program Files (x86)\\Veltrane\\Veltrane.exe");
  }
  FakePlatform fake_;
  FakeProcesses& processes_ = fake_.processes;
};

TEST_F(TerminateByImageNameTest, EndsEveryInstanceOfTheNameWhereverItWasStarted) {
  const uint32_t a = processes_.AddProcess("C:\\Program Files\\Toolbar\\helper.exe");
  const uint32_t b = processes_.AddProcess("C:\\Program Files\\Toolbar\\helper.exe");
  const uint32_t c = processes_.AddProcess("C:\\Users\\User\\AppData\\Local\\Other\\HELPER.EXE");
  const uint32_t other = processes_.AddProcess("C:\\Program Files\\Toolbar\\other.exe");
  // Lower- and upper-case file names all match "Helper.exe", so three of the four end. other.exe
  // shares the folder but not the name.
  const TerminateOutcome outcome = TerminateByImageName(fake_.platform(), "Helper.exe");
  EXPECT_EQ(outcome.ended, 3);
  EXPECT_FALSE(processes_.IsRunning(a));
  EXPECT_FALSE(processes_.IsRunning(b));
  EXPECT_FALSE(processes_.IsRunning(c));
  EXPECT_TRUE(processes_.IsRunning(other));
}

TEST_F(TerminateByImageNameTest, AFullPathEndsOnlyThatImagesProcesses) {
  const uint32_t mine = processes_.AddProcess("C:\\Program Files\\Toolbar\\helper.exe");
  const uint32_t elsewhere = processes_.AddProcess("C:\\Tools\\helper.exe");
  EXPECT_EQ(TerminateByImageName(fake_.platform(), "c:\\program files\\toolbar\\HELPER.exe").ended, 1);
  EXPECT_FALSE(processes_.IsRunning(mine));
  EXPECT_TRUE(processes_.IsRunning(elsewhere));
}

TEST_F(TerminateByImageNameTest, NeverEndsTheProgramItself) {
  const TerminateOutcome outcome = TerminateByImageName(fake_.platform(), "veltrane.exe");
  EXPECT_EQ(outcome.ended, 0);
  EXPECT_EQ(outcome.spared, 1);
  EXPECT_TRUE(processes_.IsRunning(processes_.CurrentProcessId()));
  // Even a picked row with the program's own full path does not end it.
  EXPECT_EQ(TerminateByImageName(fake_.platform(), "veltrane.exe",
                                 "C:\\Program Files (x86)\\Veltrane\\Veltrane.exe").ended, 0);
}

TEST_F(TerminateByImageNameTest, SparesSystemProgramsUnlessThatVeryRowWasPicked) {
  const uint32_t system = processes_.AddProcess("C:\\Windows\\System32\\svchost.exe");
  const uint32_t adware = processes_.AddProcess("C:\\Program Files\\Toolbar\\svchost.exe");
  // The disarming of a found folder names the file only.
  TerminateOutcome outcome = TerminateByImageName(fake_.platform(), "svchost.exe");
  EXPECT_EQ(outcome.ended, 1);
  EXPECT_EQ(outcome.spared, 1);
  EXPECT_TRUE(processes_.IsRunning(system));
  EXPECT_FALSE(processes_.IsRunning(adware));
  // A row picked elsewhere does not free the Windows folder's one either.
  EXPECT_EQ(TerminateByImageName(fake_.platform(), "svchost.exe", "C:\\Program Files\\Toolbar\\svchost.exe").ended,
            0);
  // Picked with its own path, in any case, the system copy ends. The other copy ended earlier, so
  // ended is 1.
  EXPECT_EQ(TerminateByImageName(fake_.platform(), "svchost.exe", "c:\\windows\\system32\\SVCHOST.EXE").ended, 1);
  EXPECT_FALSE(processes_.IsRunning(system));
}

TEST_F(TerminateByImageNameTest, AProcessOfUnknownLocationIsSparedUnlessItsRowWasPicked) {
  const uint32_t unknown = processes_.AddProcess("C:\\Somewhere\\locked.exe");
  processes_.HidePath(unknown);
  EXPECT_EQ(TerminateByImageName(fake_.platform(), "locked.exe").spared, 1);
  EXPECT_TRUE(processes_.IsRunning(unknown));
  // For a process with no known path, the picked row "locked.exe" is enough to free it.
  EXPECT_EQ(TerminateByImageName(fake_.platform(), "locked.exe", "locked.exe").ended, 1);
  EXPECT_FALSE(processes_.IsRunning(unknown));
}

TEST_F(TerminateByImageNameTest, RefusalsAndVanishedProcessesAreCountedNotFatal) {
  const uint32_t stubborn = processes_.AddProcess("C:\\App\\tool.exe");
  const uint32_t leaving = processes_.AddProcess("C:\\App\\tool.exe");
  const uint32_t normal = processes_.AddProcess("C:\\App\\tool.exe");
  processes_.DenyTerminate(stubborn);
  processes_.ExitAfterSnapshot(leaving);
  // Of the three matches, one ends, the refused one fails, and the one that exited after the
  // snapshot counts as neither.
  const TerminateOutcome outcome = TerminateByImageName(fake_.platform(), "tool.exe");
  EXPECT_EQ(outcome.ended, 1);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_FALSE(processes_.IsRunning(normal));

  processes_.FailSnapshot(true);
  // With no snapshot nothing is found, so nothing counts as failed.
  EXPECT_EQ(TerminateByImageName(fake_.platform(), "tool.exe").failed, 0);
  // An empty name, with the snapshot still failing, ends nothing.
  EXPECT_EQ(TerminateByImageName(fake_.platform(), "").ended, 0);
}

}  // namespace
}  // namespace veltrane
