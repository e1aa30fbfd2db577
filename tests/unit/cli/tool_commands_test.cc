// The console commands of the tool pages: tasks, startup, end-task,
// delete-startup and uninstall.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <string>

#include "cli/command_line.h"
#include "cli/console_app.h"
#include "cli/console_output.h"
#include "platform/fake/platform_fake.h"

namespace veltrane {
namespace {

using ::testing::HasSubstr;

// The same capture as in the restore tests: output and error text are kept apart.
class CapturedOutput : public ConsoleOutput {
 public:
  void Out(std::string_view text) override { out += text; }
  void Err(std::string_view text) override { err += text; }
  std::string out;
  std::string err;
};

constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
// The same key path that the RegBase.rgk file written in SetUp lists.
constexpr char kRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Toolbar";

TEST(ToolCommandLineTest, ParsesTheToolCommandsWithTheirArgumentsAndFlags) {
  // Flags may follow the program name in any order.
  Result<CommandLine> parsed = ParseCommandLine({"uninstall", "Some Program", "--force", "--yes", "--offline"});
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed->command, ConsoleCommand::kUninstall);
  EXPECT_EQ(parsed->argument, "Some Program");
  EXPECT_TRUE(parsed->force);
  EXPECT_TRUE(parsed->yes);
  EXPECT_TRUE(parsed->offline);
  // Flags may also come before the command word.
  parsed = ParseCommandLine({"--yes", "end-task", "C:\\Tools\\a.exe"});
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed->command, ConsoleCommand::kEndTask);
  EXPECT_EQ(parsed->argument, "C:\\Tools\\a.exe");
  EXPECT_EQ(ParseCommandLine({"tasks", "--offline"})->command, ConsoleCommand::kTasks);
  EXPECT_EQ(ParseCommandLine({"startup"})->command, ConsoleCommand::kStartup);
  // The row number stays text in argument, here "2".
  EXPECT_EQ(ParseCommandLine({"delete-startup", "2"})->argument, "2");

  // end-task and delete-startup need an argument, and delete-startup's argument must be a number
  // from 1, so "0" and "x" fail. tasks refuses --force, and uninstall with no program name fails
  // even when --force is given.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"end-task"}, {"delete-startup", "0"}, {"delete-startup", "x"}, {"delete-startup"},
           {"tasks", "--force"}, {"uninstall", "--force"}}) {
    EXPECT_FALSE(ParseCommandLine(bad).ok()) << bad[0];
  }
}

class ToolCommandsTest : public ::testing::Test {
 protected:
  // Writes the definition files into the folder of the fake module and registers the system
  // processes and the current process before every test.
  void SetUp() override {
    fake_.CreateStandardFolders();
    const std::string module = fake_.system.ModuleFilePath();
    // Keeps everything up to and including the last backslash: "C:\\App\\v.exe" gives "C:\\App\\".
    // With no backslash, npos + 1 wraps to 0 and the folder is empty.
    const std::string programFolder = module.substr(0, module.find_last_of('\\') + 1);
    fake_.files.AddFile(programFolder + "maltag.dat", "conduit\r\n");
    fake_.files.AddFile(programFolder + "maltagEx.dat", "microsoft\r\n");
    fake_.files.AddFile(programFolder + "RegBase.rgk", "1\r\n1\r\nSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\r\nRun\r\n");
    fake_.processes.AddSystemProcesses();
    fake_.processes.AddCurrentProcess(module);
  }

  // Every command is run with --offline added. The clock returns 1000, 2000 and so on, one step
  // per call. Console answers are taken one per question from typed_.
  int Run(std::vector<std::string> args) {
    args.push_back("--offline");
    const Result<CommandLine> commandLine = ParseCommandLine(args);
    EXPECT_TRUE(commandLine.ok()) << commandLine.error();
    ConsoleEnvironment environment{fake_.platform(), output_, interrupted_, [this] { return now_ += 1000; },
                                   nullptr,          nullptr,  std::string{},
                                   [this]() -> std::optional<std::string> {
                                     // An empty queue gives nullopt, which the commands treat as
                                     // an unanswered question, so the answer counts as No.
                                     if (typed_.empty()) return std::nullopt;
                                     std::string line = typed_.front();
                                     typed_.pop_front();
                                     return line;
                                   }};
    return RunConsoleCommand(*commandLine, environment);
  }

  FakePlatform fake_;
  CapturedOutput output_;
  std::atomic<bool> interrupted_{false};
  int64_t now_ = 0;
  // Answers are queued before Run and used up in order.
  std::deque<std::string> typed_;
};

TEST_F(ToolCommandsTest, TasksPrintsRowsWithDatesAndRecentMarksThenTheCount) {
  // The file is given a fixed time so that its tasks row carries the "new" mark.
  fake_.files.AddFile("C:\\Tools\\new.exe", "MZ", FakeClock::ToFileTime({2026, 12, 8, 0, 0, 0}));
  fake_.processes.AddProcess("C:\\Tools\\new.exe");
  EXPECT_EQ(Run({"tasks"}), kExitClean);
  EXPECT_THAT(output_.out, HasSubstr("C:\\Tools\\new.exe\t\tnew\n"));
  EXPECT_THAT(output_.out, HasSubstr("\nActive tasks (2)\n"));
}

TEST_F(ToolCommandsTest, EndTaskAsksOnTheConsoleWithoutYes) {
  const uint32_t id = fake_.processes.AddProcess("C:\\Tools\\a.exe");
  // The "n" answer declines, so the process keeps running and the exit is kExitFound.
  typed_.push_back("n");
  // The path is matched regardless of case.
  EXPECT_EQ(Run({"end-task", "c:\\tools\\A.EXE"}), kExitFound);
  EXPECT_TRUE(fake_.processes.IsRunning(id));
  EXPECT_THAT(output_.err, HasSubstr("Question: Do you wish to terminate selected task(s)? [y/N] "));

  typed_.push_back("y");
  EXPECT_EQ(Run({"end-task", "C:\\Tools\\a.exe"}), kExitClean);
  EXPECT_FALSE(fake_.processes.IsRunning(id));
  // Once the process has ended, the same path finds nothing, and that is an error.
  EXPECT_EQ(Run({"end-task", "C:\\Tools\\a.exe"}), kExitError);  // no longer running
}

TEST_F(ToolCommandsTest, StartupListsAndDeleteStartupRemovesTheDefaultValueOnly) {
  // An empty value name sets the key's default value.
  fake_.registry.SetString(kHkcu, kRun, "", "C:\\Tools\\default.exe");
  fake_.registry.SetString(kHkcu, kRun, "Other", "C:\\Tools\\other.exe");
  EXPECT_EQ(Run({"startup"}), kExitClean);
  // Each row is a path followed by two tabs, and the count line comes after the rows.
  EXPECT_THAT(output_.out, HasSubstr("C:\\Tools\\default.exe\t\t\nC:\\Tools\\other.exe\t\t\nStartup Files (2)\n"));
  // Row 1 is the default value. Only that value is deleted, and the key and its other value stay.
  EXPECT_EQ(Run({"delete-startup", "1", "--yes"}), kExitClean);
  EXPECT_TRUE(fake_.registry.KeyExists(kHkcu, kRun));
  EXPECT_EQ(fake_.registry.Values(kHkcu, kRun), (std::vector<std::string>{"Other"}));
  // There is no row 5 among the two rows, so the command exits with an error.
  EXPECT_EQ(Run({"delete-startup", "5", "--yes"}), kExitError);
}

TEST_F(ToolCommandsTest, UninstallForceRemovesTheProgramWithYes) {
  fake_.files.AddFile("C:\\Program Files\\Toolbar\\toolbar.exe", "MZ");
  fake_.registry.SetString(kHklm, kUninstallKey, "DisplayName", "Toolbar");
  fake_.registry.SetString(kHklm, kUninstallKey, "InstallLocation", "C:\\Program Files\\Toolbar");
  // The name is matched regardless of case. With no answer typed, the question counts as No and
  // the entry is left in place.
  EXPECT_EQ(Run({"uninstall", "toolbar", "--force"}), kExitFound);  // no answer typed: No
  EXPECT_TRUE(fake_.registry.KeyExists(kHklm, kUninstallKey));
  // --yes skips the question, and the run removes both the uninstall key and the install folder.
  EXPECT_EQ(Run({"uninstall", "Toolbar", "--force", "--yes"}), kExitClean);
  EXPECT_THAT(output_.out, HasSubstr("Done..\n"));
  EXPECT_FALSE(fake_.registry.KeyExists(kHklm, kUninstallKey));
  EXPECT_FALSE(fake_.files.Exists("C:\\Program Files\\Toolbar"));
  // Once the entry is gone, uninstalling the same program again fails.
  EXPECT_EQ(Run({"uninstall", "Toolbar"}), kExitError);
}

}  // namespace
}  // namespace veltrane
