/*
 * Tests the restore console command, first how "restore" parses with at most one backup argument
 * and then how it runs against a fake platform. RestoreCommandTest wraps a FakePlatform and a
 * RestoreOutput in a ConsoleEnvironment for each run. CleanBackup writes backup files into the
 * backups folder, and the command lists them or restores from them. Each Run clears the captured
 * text first, so every assertion sees only that run's output.
 */
#include "cli/console_restore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "cli/command_line.h"
#include "cli/console_app.h"
#include "platform/fake/platform_fake.h"
#include "removal/clean_backup.h"

namespace veltrane {
namespace {

using ::testing::HasSubstr;

// Keeps standard output and error text apart, so a test can check which stream a message went to.
class RestoreOutput : public ConsoleOutput {
 public:
  void Out(std::string_view text) override { out += text; }
  void Err(std::string_view text) override { err += text; }
  std::string out;
  std::string err;
};

constexpr const char* kBackups = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\Backups";
constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;

TEST(RestoreCommandLineTest, RestoreTakesOneOptionalBackup) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string target;
  };
  // Each row gives the arguments, whether parsing must succeed and the expected restoreTarget. A
  // second backup name, a command word as the target, or another command all fail, while a flag
  // may follow the target.
  const Case cases[] = {
      {{"restore"}, true, ""},
      {{"restore", "latest"}, true, "latest"},
      {{"restore", "C:\\x\\Clean 2026.reg", "--offline"}, true, "C:\\x\\Clean 2026.reg"},
      {{"restore", "a.reg", "b.reg"}, false, ""},
      {{"restore", "scan"}, false, ""},
      {{"scan", "latest"}, false, ""},
  };
  for (const Case& c : cases) {
    const Result<CommandLine> parsed = ParseCommandLine(c.args);
    // Case rows have no names, so the message shows the argument count and the last argument to
    // identify the row.
    ASSERT_EQ(parsed.ok(), c.ok) << c.args.size() << " " << c.args.back();
    if (!c.ok) continue;
    EXPECT_EQ(parsed->command, ConsoleCommand::kRestore);
    EXPECT_EQ(parsed->restoreTarget, c.target);
  }
}

class RestoreCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_.CreateStandardFolders(); }

  // Builds the CommandLine directly instead of parsing it, so a target such as "no such backup"
  // reaches the command exactly as given.
  int Run(const std::string& target) {
    output_ = {};
    std::atomic<bool> interrupted{false};
    // The clock callback always returns 0, and the interrupted flag is never set.
    ConsoleEnvironment environment{fake_.platform(), output_, interrupted, [] { return int64_t{0}; }};
    CommandLine commandLine;
    commandLine.command = ConsoleCommand::kRestore;
    commandLine.restoreTarget = target;
    return RunConsoleCommand(commandLine, environment);
  }

  FakePlatform fake_;
  RestoreOutput output_;
};

TEST_F(RestoreCommandTest, ListsNewestFirstThenRestoresTheLatest) {
  // There is no backups folder yet, so listing succeeds with a message, but "latest" has nothing
  // to restore and exits with an error.
  EXPECT_EQ(Run(""), kExitClean);
  EXPECT_THAT(output_.out, HasSubstr("There are no backups"));
  EXPECT_EQ(Run("latest"), kExitError);

  fake_.files.AddFolder(kBackups);
  fake_.registry.SetString(kHkcu, "Software\\Run", "Ad", "C:\\ad.exe");
  // Two backups of the same value. After each one, the fake clock moves 60 and the file time moves
  // 600,000,000 ticks, so the two backup names differ by one minute.
  for (int i = 0; i < 2; ++i) {
    // A fresh CleanBackup on each pass makes each Begin produce its own backup file.
    CleanBackup backup(fake_.registry, fake_.files, fake_.clock, kBackups);
    backup.Begin();
    ASSERT_TRUE(backup.SaveValue(kHkcu, RegistryView::k64, "Software\\Run", "Ad"));
    fake_.clock.Advance(60);
    fake_.files.SetCurrentTime(FileTime{fake_.files.CurrentTime().ticks + 600'000'000});
  }
  // Removing the backed-up value gives the restore something to put back.
  ASSERT_TRUE(fake_.registry.RemoveValue(kHkcu, "Software\\Run", "Ad"));

  EXPECT_EQ(Run(""), kExitClean);
  // The listing puts the newer backup first.
  EXPECT_THAT(output_.out, HasSubstr(":\n  Clean 2026-12-09 23-56-48.reg\n  Clean 2026-12-09 23-55-48.reg\n"));

  EXPECT_EQ(Run("latest"), kExitClean);
  // The chosen backup's name goes to the error stream, so standard output holds only the restore
  // report checked next.
  EXPECT_THAT(output_.err, HasSubstr("Clean 2026-12-09 23-56-48.reg"));
  EXPECT_EQ(output_.out,
            "Restored: HKEY_CURRENT_USER\\Software\\Run, value \"Ad\"\n"
            "1 restored, 0 left as they are (they exist again), 0 could not be restored.\n");
  EXPECT_EQ(fake_.registry.StringValue(kHkcu, "Software\\Run", "Ad"), "C:\\ad.exe");

  // Again: the value is there, so nothing is overwritten and the exit says so.
  EXPECT_EQ(Run("Clean 2026-12-09 23-55-48.reg"), kExitFound);
  EXPECT_THAT(output_.out, HasSubstr("Not restored, it exists again: HKEY_CURRENT_USER\\Software\\Run"));
  // An unknown name is an error, and it is reported in quotes on the error stream.
  EXPECT_EQ(Run("no such backup"), kExitError);
  EXPECT_THAT(output_.err, HasSubstr("no backup \"no such backup\""));
}

}  // namespace
}  // namespace veltrane
