/*
 * Runs RunConsoleCommand end to end against a FakePlatform. The first start copies the shipped tag
 * files into a new settings folder. Then a scan, clean, programs, addons or update command runs,
 * and the test checks the exit code and what went to standard output and standard error.
 * CapturedOutput collects both streams. ConsoleAppTest runs without input or network, while
 * ConsoleAppOnlineTest adds a FakeInternet and a FakeUiDispatcher so the definitions are
 * downloaded first.
 */
#include "cli/console_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/console_output.h"
#include "platform/fake/http_fake.h"
#include "platform/fake/platform_fake.h"
#include "platform/fake/ui_dispatcher_fake.h"

namespace veltrane {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Keeps both streams as whole strings, so tests can match on substrings, prefixes and suffixes.
class CapturedOutput : public ConsoleOutput {
 public:
  void Out(std::string_view text) override { out += text; }
  void Err(std::string_view text) override { err += text; }
  std::string out;
  std::string err;
};

constexpr const char* kSettings = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\";
constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// A machine with the program installed beside its shipped tag files and a
// settings folder that doesn't exist yet (a first start).
class ConsoleAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_.CreateStandardFolders();
    const std::string module = fake_.system.ModuleFilePath();
    // Keeps the trailing backslash, so file names can be appended directly.
    programFolder_ = module.substr(0, module.find_last_of('\\') + 1);
    fake_.files.AddFile(programFolder_ + "maltag.dat", "conduit\r\nwajam\r\n");
    fake_.files.AddFile(programFolder_ + "maltagEx.dat", "microsoft\r\n");
    // A folder that matches no tag; the clean test checks that it survives.
    fake_.files.AddFolder("C:\\Program Files\\Notepad++");
    fake_.registry.SetString(RegistryRoot::kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                             "ProgramFilesDir", "C:\\Program Files");
  }

  // The clock lambda moves 1000 forward on each call. The last lambda stands for a console without
  // input, so every question gets the command's default answer.
  int Run(ConsoleCommand command) {
    // A console without input, as under CI: the scan's removal offer must
    // never be asked there (scan answers No, clean Yes).
    ConsoleEnvironment environment{fake_.platform(), output_, interrupted_, [this] { return now_ += 1000; },
                                   nullptr,          nullptr,  std::string{},
                                   [] { return std::optional<std::string>(); }};
    // The flag passed here differs from RunOnline's, which also supplies the network parts.
    return RunConsoleCommand(CommandLine{command, true, {}}, environment);
  }

  FakePlatform fake_;
  CapturedOutput output_;
  std::atomic<bool> interrupted_{false};
  int64_t now_ = 0;
  std::string programFolder_;
};

TEST_F(ConsoleAppTest, ScanOfACleanMachinePrintsTheSavedLogAndExitsZero) {
  // kExitClean means nothing was found and the walk finished.
  EXPECT_EQ(Run(ConsoleCommand::kScan), kExitClean);

  // The first start copied the shipped tag files.
  EXPECT_EQ(fake_.files.ReadText(std::string(kSettings) + "maltag.dat"), "conduit\r\nwajam\r\n");
  // Standard output is the saved log, with plain line feeds.
  EXPECT_THAT(output_.out, StartsWith("Veltrane (19.6.2015) log.\nGenerated at: "));
  EXPECT_THAT(output_.out, EndsWith(": Your system is clean!\n"));
  EXPECT_THAT(output_.out, Not(HasSubstr("\r")));
  // The file read back keeps the CRLF ends that standard output drops.
  std::string saved = fake_.files.ReadText(std::string(kSettings) + "log.txt");
  EXPECT_THAT(saved, HasSubstr("\r\n"));
  // The box and the log's path go to standard error; no viewer is started.
  EXPECT_THAT(output_.err, HasSubstr("Veltrane\xE2\x84\xA2: Your system is clean! [OK]\n"));
  EXPECT_THAT(output_.err, HasSubstr(std::string("Log: ") + kSettings + "log.txt\n"));
  EXPECT_TRUE(fake_.shell.OpenedDocuments().empty());
}

TEST_F(ConsoleAppTest, ScanThatFindsObjectsAnswersNoAndExitsOne) {
  fake_.files.AddFile("C:\\Program Files\\Conduit\\Toolbar.exe", "MZ");

  // One object found and not removed gives kExitFound.
  EXPECT_EQ(Run(ConsoleCommand::kScan), kExitFound);

  EXPECT_THAT(output_.out, HasSubstr(": Malware Object (PUP.Conduit) C:\\Program Files\\Conduit -> No action taken.\n"));
  EXPECT_THAT(output_.out, HasSubstr(": 1 object(s) found on your computer!\n"));
  EXPECT_THAT(output_.err, HasSubstr("do you wish to Uninstall them now? [No]\n"));
  // Answering No leaves the object on disk.
  EXPECT_TRUE(fake_.files.Exists("C:\\Program Files\\Conduit\\Toolbar.exe"));
}

TEST_F(ConsoleAppTest, CleanAnswersYesAndExitsOneWhenAnObjectStays) {
  fake_.files.AddFile("C:\\Program Files\\Conduit\\Toolbar.exe", "MZ");
  fake_.files.Lock("C:\\Program Files\\Conduit\\Toolbar.exe");  // in use: the folder can't go

  // The locked file keeps its folder, so one object stays and the exit code is kExitFound even
  // after a clean.
  EXPECT_EQ(Run(ConsoleCommand::kClean), kExitFound);

  EXPECT_THAT(output_.err, HasSubstr("do you wish to Uninstall them now? [Yes]\n"));
  EXPECT_THAT(output_.out, HasSubstr(": Cleaning please wait...\n"));
  EXPECT_THAT(output_.out, HasSubstr("C:\\Program Files\\Conduit--> Err\n"));
}

TEST_F(ConsoleAppTest, CleanThatRemovesEveryTickedObjectExitsZero) {
  fake_.files.AddFile("C:\\Program Files\\Conduit\\Toolbar.exe", "MZ");
  // A key named after a tag in the shipped list, found and removed along with the folder.
  fake_.registry.SetString(RegistryRoot::kCurrentUser, "Software\\Classes\\Applications\\wajam.exe", "v", "x");

  EXPECT_EQ(Run(ConsoleCommand::kClean), kExitClean);

  EXPECT_FALSE(fake_.files.Exists("C:\\Program Files\\Conduit"));
  EXPECT_FALSE(fake_.registry.KeyExists(RegistryRoot::kCurrentUser, "Software\\Classes\\Applications\\wajam.exe"));
  EXPECT_TRUE(fake_.files.Exists("C:\\Program Files\\Notepad++"));
  EXPECT_THAT(output_.out, HasSubstr("C:\\Program Files\\Conduit--> Clean\n"));
  EXPECT_THAT(output_.err, HasSubstr("Done.. [OK]\n"));
}

TEST_F(ConsoleAppTest, CleanWithNothingFoundExitsZeroWithoutAnOffer) {
  EXPECT_EQ(Run(ConsoleCommand::kClean), kExitClean);
  EXPECT_THAT(output_.err, Not(HasSubstr("Uninstall them now?")));
}

TEST_F(ConsoleAppTest, CtrlCDuringTheScanIsAConfirmedAbort) {
  interrupted_ = true;  // taken by the scan's first pump

  // The abort decides the exit code, kExitError, even though nothing was found.
  EXPECT_EQ(Run(ConsoleCommand::kScan), kExitError);  // nothing found, but the walk didn't finish

  // The run clears the flag once it has turned it into a confirmed abort.
  EXPECT_FALSE(interrupted_);
  EXPECT_THAT(output_.err, HasSubstr("Tessaly: Do you wish to end current scan process? [Yes]\n"));
  EXPECT_THAT(output_.err, HasSubstr("Scan Process Aborted! [OK]\n"));
  EXPECT_THAT(output_.out, HasSubstr(": Scan Process Aborted!\n"));
}

TEST_F(ConsoleAppTest, StartWithoutDefinitionsFailsBeforeScanning) {
  fake_.files.Remove(programFolder_ + "maltag.dat");

  // Without the shipped "maltag.dat" the start fails, so nothing is scanned, printed to output or
  // logged.
  EXPECT_EQ(Run(ConsoleCommand::kScan), kExitError);

  EXPECT_EQ(output_.out, "");
  EXPECT_THAT(output_.err, HasSubstr("maltag.dat"));
  EXPECT_FALSE(fake_.files.Exists(std::string(kSettings) + "log.txt"));
}

TEST_F(ConsoleAppTest, ALogThatCannotBeSavedIsAnError) {
  fake_.files.FailWrites(std::string(kSettings) + "log.txt");

  EXPECT_EQ(Run(ConsoleCommand::kScan), kExitError);

  EXPECT_EQ(output_.out, "");
  // The log's path is printed only after the log has been saved.
  EXPECT_THAT(output_.err, Not(HasSubstr("Log: ")));
}

TEST_F(ConsoleAppTest, ProgramsPrintsTheRowsInColumnOrderThenTheTitle) {
  fake_.registry.SetString(RegistryRoot::kLocalMachine, std::string(kUninstall) + "\\SP", "DisplayName",
                           "Search Protect by Conduit");
  fake_.registry.SetString(RegistryRoot::kLocalMachine, std::string(kUninstall) + "\\SP", "Publisher",
                           "Client Connect LTD");
  fake_.registry.SetString(RegistryRoot::kLocalMachine, std::string(kUninstall) + "\\SP", "DisplayVersion",
                           "2.16");
  fake_.registry.SetString(RegistryRoot::kLocalMachine, std::string(kUninstall) + "\\NP", "DisplayName",
                           "Notepad++");

  EXPECT_EQ(Run(ConsoleCommand::kPrograms), kExitClean);

  // The columns are name, publisher, version and status, separated by tabs. A program with no tag
  // match shows "Ok" with empty publisher and version columns. The title with the row count comes
  // last.
  EXPECT_EQ(output_.out,
            "Notepad++\t\t\tOk\n"
            "Search Protect by Conduit\tClient Connect LTD\t2.16\tADW.conduit\n"
            "Programs And Features (2)\n");
}

TEST_F(ConsoleAppTest, AddonsPrintsTheRowsInColumnOrderThenTheTitle) {
  fake_.files.AddFile(
      "C:\\Users\\User\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Extensions\\abc\\1.0_0\\manifest.json",
      "{\r\n \"name\": \"Deals Finder\",\r\n \"update_url\": \"http://deals.example/update.xml\"\r\n}\r\n");
  fake_.registry.SetString(RegistryRoot::kCurrentUser,
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Local AppData",
                           "C:\\Users\\User\\AppData\\Local");

  EXPECT_EQ(Run(ConsoleCommand::kAddons), kExitClean);

  EXPECT_THAT(output_.out, StartsWith("Deals Finder\tChrome\t"));
  // The status column ends each row, and the title line with its count follows.
  EXPECT_THAT(output_.out, EndsWith("\tRiskware\nBrowser Add-ons (1)\n"));
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

constexpr const char* kServer = "update.example.invalid";

// The same machine with a web server for the definition download.
class ConsoleAppOnlineTest : public ConsoleAppTest {
 protected:
  int RunOnline(ConsoleCommand command) {
    // Here the clock moves by 1 per call, and the input callback is left out.
    ConsoleEnvironment environment{fake_.platform(), output_, interrupted_, [this] { return now_ += 1; },
                                   &internet_,       &dispatcher_, kServer};
    return RunConsoleCommand(CommandLine{command, false, {}}, environment);
  }

  FakeInternet internet_;
  FakeUiDispatcher dispatcher_;
};

TEST_F(ConsoleAppOnlineTest, UpdateReplacesBothListsAndSaysSo) {
  internet_.Serve(kServer, "/maltag.dat", "toolbar\r\nconduit\r\ntoolbar\r\n");
  internet_.Serve(kServer, "/maltagEx.dat", "microsoft\r\n");
  EXPECT_EQ(RunOnline(ConsoleCommand::kUpdate), kExitClean);
  EXPECT_EQ(output_.out, "maltag.dat: replaced\nmaltagEx.dat: replaced\n");
  // The served list "toolbar, conduit, toolbar" is saved as "conduit, toolbar": sorted and without
  // the duplicate.
  EXPECT_EQ(fake_.files.ReadText(std::string(kSettings) + "maltag.dat"), "conduit\r\ntoolbar\r\n");
}

TEST_F(ConsoleAppOnlineTest, UpdateThatReplacesNothingFails) {
  internet_.Serve(kServer, "/maltagEx.dat", "microsoft\r\n");  // "/maltag.dat" answers 404
  // One failed download is enough for kExitError, even though the other list was replaced.
  EXPECT_EQ(RunOnline(ConsoleCommand::kUpdate), kExitError);
  EXPECT_EQ(output_.out, "maltag.dat: kept: download failed\nmaltagEx.dat: replaced\n");
  // The kept list is still the shipped copy.
  EXPECT_EQ(fake_.files.ReadText(std::string(kSettings) + "maltag.dat"), "conduit\r\nwajam\r\n");
}

TEST_F(ConsoleAppOnlineTest, ScanUsesTheDownloadedDefinitions) {
  fake_.files.AddFile("C:\\Program Files\\Toolbar Deals\\deals.exe", "MZ");
  internet_.Serve(kServer, "/maltag.dat", "toolbar\r\n");
  internet_.Serve(kServer, "/maltagEx.dat", "microsoft\r\n");
  EXPECT_EQ(RunOnline(ConsoleCommand::kScan), kExitFound);
  // For a scan, the download report goes to standard error, not to output.
  EXPECT_THAT(output_.err, HasSubstr("maltag.dat: replaced\n"));
  EXPECT_THAT(output_.out, HasSubstr("Toolbar Deals"));
}

TEST_F(ConsoleAppOnlineTest, ScanWithoutAServerGoesOnWithTheListsOnDisk) {
  fake_.files.AddFile("C:\\Program Files\\Conduit\\Toolbar.exe", "MZ");
  EXPECT_EQ(RunOnline(ConsoleCommand::kScan), kExitFound);
  // With no list served, the download fails and the scan uses the lists already copied to disk.
  EXPECT_THAT(output_.err, HasSubstr("maltag.dat: kept: download failed\n"));
  EXPECT_THAT(output_.out, HasSubstr("Conduit"));
}

}  // namespace
}  // namespace veltrane
