/*
 * Runs whole scans through ScanButtonClick on a ScanFixture and checks the log, the message boxes,
 * what the scan records in the shared state and how the window ends up. The scan calls the
 * window's message pump while it works, and tests hook that pump to click Scan again mid-run. That
 * click asks whether to abort; with a queued Yes it sets the abort the running scan then unwinds
 * from. A click is refused while a clean runs or an aborted scan unwinds. After a scan with finds,
 * Yes to the removal offer runs the clean, which saves and opens the log; otherwise the scan
 * itself does that.
 */
#include "app/scan_run.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/constants.h"
#include "scanners/registry_scan.h"
#include "unit/scanners/scan_fixture.h"

namespace veltrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kLogPath = "C:\\Users\\User\\AppData\\Roaming\\Orlenvik\\Veltrane\\Settings\\log.txt";
constexpr const char* kAbortQuestion = "Do you wish to end current scan process?";

// Inherits ScanFixture as a base, so fake, window, state and context are used directly.
class ScanRunTest : public ::testing::Test, protected ScanFixture {
 protected:
  ScanRunTest() {
    // The program files folder the folder walk starts from.
    fake.registry.SetString(RegistryRoot::kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                            "ProgramFilesDir", "C:\\Program Files");
  }

  // Confirms an Abort through the Scan button at the first pending-messages
  // call at which when() holds, as the user would while the scan runs.
  void AbortWhen(std::function<bool()> when) {
    // The hook runs on every pump call, and aborted_ makes the abort happen only once. The nested
    // click needs a queued Yes, since an unanswered question counts as No (see
    // NoToTheAbortQuestionChangesNothing).
    window.pump.SetHook([this, when](int) {
      if (aborted_ || !when()) return;
      aborted_ = true;
      window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);
      EXPECT_TRUE(ScanButtonClick(context).ok());
    });
  }

  // Texts of every message box shown, in the order shown.
  std::vector<std::string> Boxes() { return window.messageBox.Texts(); }

  bool aborted_ = false;
};

TEST_F(ScanRunTest, AScanWithoutFindsWritesTheHeaderAndReportsACleanSystem) {
  ASSERT_TRUE(ScanButtonClick(context).ok());

  // A four-line header (title, time, system, blank) comes first, then the start line and the
  // outcome; all times come from the fake clock.
  EXPECT_THAT(state.scanLog.Lines(),
              ElementsAre("Veltrane (19.6.2015) log.", "Generated at: 09.12.2026 on 23:55:48",
                          "Microsoft Windows 7 x64 Edition", "", "23:55:48: Scanning please wait...",
                          "23:55:48: 0 object(s) found on your computer!", "23:55:48: Your system is clean!"));
  ASSERT_EQ(window.messageBox.Boxes().size(), 1u);
  const FakeMessageBox::Shown& box = window.messageBox.Boxes()[0];
  EXPECT_EQ(box.text, "Your system is clean!");
  EXPECT_EQ(box.caption, kApplicationTitle);
  EXPECT_EQ(box.icon, MessageBoxIcon::kInformation);

  // The scan's time is stored in the registry and shown on the window.
  EXPECT_EQ(fake.registry.StringValue(RegistryRoot::kCurrentUser, "Software\\Orlenvik\\Tessaly", "ScanDate"),
            "09.12.2026 23:55:48");
  EXPECT_EQ(window.latestScanLabel.Text(), "09.12.2026 23:55:48");
  // The saved log is the in-memory log with CRLF line ends, and it is then opened through the
  // shell.
  EXPECT_EQ(fake.files.ReadText(kLogPath), state.scanLog.Text());
  EXPECT_TRUE(fake.files.ReadText(kLogPath).ends_with("clean!\r\n"));
  EXPECT_THAT(fake.shell.OpenedDocuments(), ElementsAre(kLogPath));

  // With nothing found, Uninstall stays off and the window returns to rest.
  EXPECT_FALSE(window.uninstallButton.IsEnabled());
  EXPECT_EQ(window.scanButton.Caption(), "Scan");
  EXPECT_EQ(window.statusBar.Text(), kApplicationTitle);
  EXPECT_FALSE(state.scanRunning);
  EXPECT_FALSE(state.scanActive);
}

TEST_F(ScanRunTest, TheHeaderKeepsAnEmptyLineForAnUnknownSystem) {
  fake.system.SetVersion(std::nullopt);

  ASSERT_TRUE(ScanButtonClick(context).ok());

  ASSERT_GE(state.scanLog.Count(), 5);
  // The system line stays, though empty, so the start line is still the fifth.
  EXPECT_EQ(state.scanLog[2], "");
  EXPECT_EQ(state.scanLog[3], "");
  EXPECT_EQ(state.scanLog[4], "23:55:48: Scanning please wait...");
}

TEST_F(ScanRunTest, TheScannersRunInTheirOrderAndTheDriveRootIsNotEntered) {
  // A 32-bit process on 64-bit Windows.
  fake.registry.SetDefaultView(RegistryView::k32);
  // In the 32-bit default view the program files folder is also set under the Wow6432Node key; the
  // machine Run key is still read in the 64-bit view, as foundList shows below.
  fake.registry.SetString(RegistryRoot::kLocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion",
                          "ProgramFilesDir", "C:\\Program Files");
  fake.files.AddFolder("C:\\Program Files\\SearchBarA");
  fake.files.AddFolder("C:\\Users\\User\\SearchBarB");
  fake.files.AddFolder("C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\SearchBarC");
  fake.files.AddFolder("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\SearchBarD");
  // A folder directly under the drive root is found, but C:\Data\SearchBarDeep is not, because the
  // walk does not descend from the root.
  fake.files.AddFolder("C:\\SearchBarE");
  fake.files.AddFolder("C:\\Data\\SearchBarDeep");
  fake.registry.SetString(RegistryRoot::kCurrentUser, "Software\\Run", "f", "toolbar.exe");
  fake.registry.SetString(RegistryRoot::kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "g",
                          "toolbar.exe");
  fake.registry.SetString(RegistryRoot::kLocalMachine,
                          "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "h", "toolbar.exe");

  ASSERT_TRUE(ScanButtonClick(context).ok());

  const std::string startMenu = "C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
  // The order follows the scanners: program files, the profile, the two Start Menus, the drive
  // root, then the registry. Inside the profile, AppData sorts before SearchBarB, so SearchBarC
  // comes first.
  EXPECT_THAT(Rows(), ElementsAre("PUP.SearchBarA | C:\\Program Files\\SearchBarA",
                                  // the user Start Menu lies in the profile: found by both walks
                                  "PUP.SearchBarC | " + startMenu + "\\Programs\\SearchBarC",
                                  "PUP.SearchBarB | C:\\Users\\User\\SearchBarB",
                                  "PUP.SearchBarC | " + startMenu + "\\Programs\\SearchBarC",
                                  "PUP.SearchBarD | C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\SearchBarD",
                                  "PUP.SearchBarE | C:\\SearchBarE",
                                  "PUP.toolbar | HKEY_CURRENT_USER\\Software\\Run\\f",
                                  "PUP.toolbar | HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\g",
                                  "PUP.toolbar | HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Microsoft\\Windows\\"
                                  "CurrentVersion\\Run\\h"));
  // There are six folder rows, counting SearchBarC twice; with three registry finds, foundCount is
  // 9.
  EXPECT_EQ(state.foundFolders.Count(), 6);
  ASSERT_EQ(state.foundList.Count(), 3);
  // Each registry finding keeps the view it was read in: default for the current user, then 64 and
  // 32 for the two machine keys.
  EXPECT_EQ(state.foundList[0].view, RegistryView::kDefault);
  EXPECT_EQ(state.foundList[1].view, RegistryView::k64);
  EXPECT_EQ(state.foundList[2].view, RegistryView::k32);
  EXPECT_EQ(state.foundCount, 9);
}

// Every collecting scanner's output through the run itself: the programs of
// both uninstall keys, each in its view; the shortcut map and "links.txt";
// the add-on list and its finding.
TEST_F(ScanRunTest, TheRunCollectsProgramsShortcutsAndAddons) {
  const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  const std::string uninstallWow = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  // The 32-bit uninstall key holds one program and the main key holds another.
  fake.registry.SetString(RegistryRoot::kLocalMachine, uninstallWow + "\\{A}", "DisplayName", "Wow App");
  fake.registry.SetString(RegistryRoot::kLocalMachine, uninstall + "\\{B}", "DisplayName", "Plain App");
  fake.shell.AddShortcut("C:\\Users\\User\\Desktop\\App.lnk", "C:\\Program Files\\Shiny App\\ShinyApp.exe");
  const std::string local = "C:\\Users\\User\\AppData\\Local";
  fake.registry.SetString(RegistryRoot::kCurrentUser,
                          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Local AppData",
                          local);
  fake.files.AddFile(local + "\\Google\\Chrome\\User Data\\Default\\Extensions\\aaaa\\1.0_0\\manifest.json",
                     "{\r\n   \"name\": \"Odd Tabs\",\r\n   \"version\": \"1.0\"\r\n}\r\n");
  fake.files.AddFolder("C:\\Program Files\\SearchBarX");
  // No to the removal offer, so the result carries no clean outcome.
  window.messageBox.QueueAnswer(MessageBoxAnswer::kNo);

  const ScanResult result = ScanButtonClick(context);

  ASSERT_TRUE(result.ok());
  ASSERT_EQ(state.programList.Count(), 2);
  EXPECT_EQ(state.programList[0].displayName, "Plain App");
  // Read from the main uninstall key, the program is given the 64-bit view.
  EXPECT_EQ(state.programList[0].view, RegistryView::k64);
  EXPECT_EQ(state.programList[0].keyPath, uninstall + "\\{B}");
  EXPECT_EQ(state.programList[1].displayName, "Wow App");
  EXPECT_EQ(state.programList[1].view, RegistryView::k32);

  // The fields are the lower-cased executable name, the lower-cased target and the shortcut's path
  // as given.
  const std::string shortcut =
      "shinyapp.exe=;c:\\program files\\shiny app\\shinyapp.exe;C:\\Users\\User\\Desktop\\App.lnk;";
  EXPECT_THAT(state.shortcutMap.Lines(), ElementsAre(shortcut));
  EXPECT_EQ(fake.files.ReadText("C:\\Program Files (x86)\\Veltrane\\links.txt"), shortcut + "\r\n");

  EXPECT_THAT(state.addonList.Lines(), ElementsAre("Odd Tabs=;Chrome;;;;dir;"));
  // The add-on finding follows the folder row, so foundList records it at row 1. foundList holds
  // only the add-on, while found counts both.
  EXPECT_THAT(Rows(), ElementsAre("PUP.SearchBarX | C:\\Program Files\\SearchBarX",
                                  "Riskware | Malware Addon (Riskware) "));
  ASSERT_EQ(state.foundList.Count(), 1);
  EXPECT_EQ(state.foundList[0].kind, FindingKind::kAddon);
  EXPECT_EQ(state.foundList[0].row, 1);
  EXPECT_EQ(result.found, 2);
  EXPECT_FALSE(result.clean.has_value());
  EXPECT_EQ(result.logPath, kLogPath);
}

// What the run returns is what the console's exit code comes from.
TEST_F(ScanRunTest, TheResultSaysWhatWasFoundCleanedAndWhereTheLogIs) {
  fake.files.AddFolder("C:\\Program Files\\SearchBarX");
  fake.registry.SetString(RegistryRoot::kCurrentUser, "Software\\Run", "f", "toolbar.exe");
  // Yes to the removal offer, so the clean runs inside the same click.
  window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);

  const ScanResult result = ScanButtonClick(context);

  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.aborted);
  // One folder and one registry value are found; the clean removes the folder and fails on the
  // value.
  EXPECT_EQ(result.found, 2);
  ASSERT_TRUE(result.clean.has_value());
  // The folder goes; the value's data holds no quote to cut it back at.
  EXPECT_EQ(result.clean->cleaned, 1);
  EXPECT_EQ(result.clean->failed, 1);
  EXPECT_EQ(result.clean->notReached, 0);
  EXPECT_EQ(result.logPath, kLogPath);
  EXPECT_EQ(result.clean->logPath, kLogPath);
  const std::vector<std::string> log = LogTexts();
  EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()),
              ElementsAre(": C:\\Program Files\\SearchBarX--> Clean",
                          ": Cannot clean registry key (PUP.toolbar) HKEY_CURRENT_USER\\Software\\Run"));

  // Set by hand so that the next click is refused.
  state.cleanRunning = true;  // a click that is refused starts nothing
  EXPECT_FALSE(ScanButtonClick(context).started);
}

TEST_F(ScanRunTest, NoToTheOfferEnablesUninstallAndSavesAndOpensTheLog) {
  fake.files.AddFolder("C:\\Program Files\\SearchBarX");
  window.messageBox.QueueAnswer(MessageBoxAnswer::kNo);

  ASSERT_TRUE(ScanButtonClick(context).ok());

  ASSERT_EQ(window.messageBox.Boxes().size(), 1u);
  const FakeMessageBox::Shown& offer = window.messageBox.Boxes()[0];
  // The offer counts the one folder found.
  EXPECT_EQ(offer.text, "You have 1 object(s) located on your computer, do you wish to Uninstall them now?");
  EXPECT_EQ(offer.caption, kApplicationTitle);
  EXPECT_EQ(offer.buttons, MessageBoxButtons::kYesNo);
  EXPECT_EQ(offer.icon, MessageBoxIcon::kQuestion);
  // After No, the scan itself ends the log with the count, saves and opens it, and enables
  // Uninstall.
  EXPECT_EQ(state.scanLog.Lines().back(), "23:55:48: 1 object(s) found on your computer!");
  EXPECT_TRUE(window.uninstallButton.IsEnabled());
  EXPECT_THAT(fake.shell.OpenedDocuments(), ElementsAre(kLogPath));
  EXPECT_EQ(fake.files.ReadText(kLogPath), state.scanLog.Text());
  EXPECT_FALSE(state.scanRunning);
}

TEST_F(ScanRunTest, YesToTheOfferLeavesSavingAndOpeningTheLogToTheClean) {
  fake.files.AddFolder("C:\\Program Files\\SearchBarX");
  window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);

  ASSERT_TRUE(ScanButtonClick(context).ok());

  // The log is saved and opened once, by the clean.
  EXPECT_THAT(fake.shell.OpenedDocuments(), ElementsAre(kLogPath));
  EXPECT_EQ(fake.files.ReadText(kLogPath), state.scanLog.Text());
  EXPECT_EQ(window.scanButton.Caption(), "Scan");
  EXPECT_FALSE(state.scanRunning);
}

TEST_F(ScanRunTest, AnAbortedScanWithFindsKeepsThemForUninstall) {
  fake.files.AddFolder("C:\\Program Files\\SearchBarX");
  fake.registry.SetString(RegistryRoot::kCurrentUser, "Software\\Run", "f", "toolbar.exe");
  // Aborts at the first pump after the folder walk finds SearchBarX, before the registry walk
  // reaches the Run value.
  AbortWhen([this] { return state.foundCount > 0; });

  ASSERT_TRUE(ScanButtonClick(context).ok());

  EXPECT_THAT(Boxes(), ElementsAre(kAbortQuestion, "Scan Process Aborted!",
                                   "Click on Uninstall button to remove located object(s)!"));
  // The abort question uses a caption other than kApplicationTitle.
  EXPECT_EQ(window.messageBox.Boxes()[0].caption, "Tessaly");
  const std::vector<std::string> log = LogTexts();
  EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()),
              ElementsAre(": 1  object(s) found on your computer!", ": Scan Process Aborted!"));
  EXPECT_EQ(state.foundCount, 1);  // the registry walk never ran
  EXPECT_TRUE(window.uninstallButton.IsEnabled());
  // An abort with finds still ends as done, with Uninstall enabled for what was found.
  EXPECT_EQ(window.scanStateLabel.Text(), "Done");
  EXPECT_THAT(fake.shell.OpenedDocuments(), ElementsAre(kLogPath));
}

TEST_F(ScanRunTest, AnAbortedScanWithoutFindsAlsoReportsACleanSystem) {
  // Aborts at the very first pump, before anything is found.
  AbortWhen([] { return true; });

  ASSERT_TRUE(ScanButtonClick(context).ok());

  EXPECT_THAT(Boxes(), ElementsAre(kAbortQuestion, "Scan Process Aborted!", "Your system is clean!"));
  const std::vector<std::string> log = LogTexts();
  EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()),
              ElementsAre(": Scan Process Aborted!", ": Your system is clean!"));
  // With nothing found, Uninstall stays off and the clean-system message follows the abort.
  EXPECT_FALSE(window.uninstallButton.IsEnabled());
  EXPECT_THAT(fake.shell.OpenedDocuments(), ElementsAre(kLogPath));
}

TEST_F(ScanRunTest, NoToTheAbortQuestionChangesNothing) {
  // The nested click at the first pump finds no queued answer, so the question gets No and the
  // scan goes on.
  window.pump.SetHook([this](int call) {
    if (call == 1) {
      EXPECT_TRUE(ScanButtonClick(context).ok());  // answered No by default
    }
  });

  ASSERT_TRUE(ScanButtonClick(context).ok());

  EXPECT_THAT(Boxes(), ElementsAre(kAbortQuestion, "Your system is clean!"));
  EXPECT_FALSE(state.abortRequested);
}

TEST_F(ScanRunTest, AScanClickIsRefusedWhileAnAbortedScanUnwinds) {
  // Confirming the abort resets the button caption while the scan is still unwinding. The second
  // click in the same hook is refused without a question.
  window.pump.SetHook([this](int call) {
    if (call != 1) return;
    window.messageBox.QueueAnswer(MessageBoxAnswer::kYes);
    EXPECT_TRUE(ScanButtonClick(context).ok());  // confirms the abort
    EXPECT_EQ(window.scanButton.Caption(), "Scan");
    EXPECT_TRUE(ScanButtonClick(context).ok());  // refused: no question, no new scan
  });

  ASSERT_TRUE(ScanButtonClick(context).ok());

  EXPECT_THAT(Boxes(), ElementsAre(kAbortQuestion, "Scan Process Aborted!", "Your system is clean!"));
  EXPECT_TRUE(state.abortRequested);
  // Seven lines: four header lines, the start line, the abort line and the clean-system line.
  EXPECT_EQ(state.scanLog.Count(), 7);  // one header, one outcome
  EXPECT_THAT(fake.shell.OpenedDocuments(), ElementsAre(kLogPath));
  EXPECT_FALSE(state.scanActive);

  // Once the aborted click has returned, a plain click starts a new scan, clears abortRequested
  // and opens the log a second time.
  window.pump.SetHook(nullptr);
  ASSERT_TRUE(ScanButtonClick(context).ok());  // once it has returned, a scan starts again
  EXPECT_FALSE(state.abortRequested);
  EXPECT_EQ(fake.shell.OpenedDocuments().size(), 2u);
}

TEST_F(ScanRunTest, AScanClickIsRefusedWhileACleanRuns) {
  // A refused click shows no box, writes no log and never sets the button caption.
  state.cleanRunning = true;

  ASSERT_TRUE(ScanButtonClick(context).ok());

  EXPECT_THAT(Boxes(), IsEmpty());
  EXPECT_THAT(state.scanLog.Lines(), IsEmpty());
  EXPECT_FALSE(state.scanRunning);
  EXPECT_EQ(window.scanButton.Caption(), "");
}

TEST_F(ScanRunTest, AFailureToSaveTheLogIsReturnedAndTheWindowComesToRest) {
  // The failing write is reported in the error, and the log is not opened; the window still
  // returns to rest.
  fake.files.FailWrites(kLogPath);

  const ScanResult status = ScanButtonClick(context);

  EXPECT_FALSE(status.ok());
  EXPECT_THAT(status.error(), ::testing::HasSubstr("log.txt"));
  EXPECT_THAT(fake.shell.OpenedDocuments(), IsEmpty());
  EXPECT_EQ(window.scanButton.Caption(), "Scan");
  EXPECT_FALSE(state.scanRunning);
  EXPECT_FALSE(state.scanActive);
}

}  // namespace
}  // namespace veltrane
