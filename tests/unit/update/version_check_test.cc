/*
 * Tests the update check. VersionCheck fetches a version file from the update host and shows its
 * version and news on the home page. When the version text differs, it asks whether to update. On
 * yes it downloads the setup into the settings folder and verifies its signature against the
 * expected signer. Only then does it open the setup and call the close callback. Timer2Timer
 * starts a run, ScheduleAtStart arms the one-second timer that calls it, and the work completes
 * through the UI dispatcher, which tests pump until IsRunning is false.
 */
#include "update/version_check.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/code_signature_fake.h"
#include "platform/fake/file_system_fake.h"
#include "platform/fake/http_fake.h"
#include "platform/fake/progress_bar_fake.h"
#include "platform/fake/shell_fake.h"
#include "platform/fake/ui_dispatcher_fake.h"
#include "platform/fake/ui_fake.h"

namespace veltrane {
namespace {

constexpr const char* kHost = "update.example.invalid";
constexpr const char* kSettings = "C:\\Settings\\";
constexpr const char* kSetupPath = "C:\\Settings\\VeltraneSetup.exe";
constexpr const char* kMaker = "Orlenvik Test Signer";
constexpr const char* kSetupBytes = "MZ setup of a newer version";

// The comparison is of exact text, so letter case, spacing or any other difference counts as
// another version.
TEST(IsBuildVersionTest, ExactTextsOnly) {
  EXPECT_TRUE(IsBuildVersion("19.6.2015", "19.6.2015"));
  EXPECT_FALSE(IsBuildVersion("19.Jun.2015", "19.jun.2015"));  // letter case
  EXPECT_FALSE(IsBuildVersion("19.6.2015 ", "19.6.2015"));     // trailing space
  EXPECT_FALSE(IsBuildVersion("1.0.2014", "19.6.2015"));       // older
}

class VersionCheckTest : public ::testing::Test {
 protected:
  VersionCheckTest() {
    files_.AddFolder("C:\\Settings");
    // These are the starting texts that a failed check must leave unchanged.
    versionLabel_.SetText("1.0.2014");
    notesMemo_.SetText("Top Uninstall(s):");
    // Registers exactly these bytes as signed by the maker, so any other bytes fail verification.
    signature_.Sign(kSetupBytes, kMaker);
  }

  void ServeVersionFile(const std::string& text) { internet_.Serve(kHost, "/updr2/infoT.txt", text); }

  void RunCheck() {
    // Calls the timer handler directly, skipping the one-second wait.
    check_.Timer2Timer();
    ASSERT_TRUE(dispatcher_.RunUntil([this] { return !check_.IsRunning(); }));
  }

  // The state of the home page as it is at rest (no transfer shown).
  void ExpectAtRest() {
    EXPECT_FALSE(progressBar_.IsVisible());
    EXPECT_FALSE(progressBar_.IsMarquee());
    EXPECT_TRUE(versionLabelVisibility_.IsVisible());
    EXPECT_TRUE(latestScanVisibility_.IsVisible());
  }

  FakeInternet internet_;
  FakeUiDispatcher dispatcher_;
  FakeFileSystem files_;
  FakeShell shell_{files_};
  FakeCodeSignature signature_{files_};
  FakeLabel versionLabel_;
  FakeVisibility versionLabelVisibility_;
  FakeLabel notesMemo_;
  FakeVisibility latestScanVisibility_;
  FakeProgressBar progressBar_;
  FakeMessageBox messageBox_;
  UpdateView view_{versionLabel_, versionLabelVisibility_, notesMemo_, latestScanVisibility_, progressBar_,
                   messageBox_};
  // Counts calls of the close callback that follows a started setup.
  int closes_ = 0;
  VersionCheck check_{UpdateServices{internet_, dispatcher_, files_, shell_, signature_},
                      view_,
                      kHost,
                      kMaker,
                      kSettings,
                      [this] { ++closes_; }};
};

TEST_F(VersionCheckTest, StartsOneSecondAfterStartWithTheMarquee) {
  ServeVersionFile("Veltrane\r\n19.6.2015\r\n");
  // Holding the read keeps the transfer open, so the page can be checked mid-transfer.
  internet_.HoldReads();
  check_.ScheduleAtStart();
  // One timer of 1000 ms is armed, and no request is made until it fires.
  EXPECT_EQ(dispatcher_.TimerDelays(), std::vector<int>{1000});
  EXPECT_TRUE(internet_.Requests().empty());
  dispatcher_.FireTimers();
  internet_.WaitForHeldRead();
  EXPECT_TRUE(progressBar_.IsVisible());
  EXPECT_TRUE(progressBar_.IsMarquee());
  EXPECT_FALSE(versionLabelVisibility_.IsVisible());
  internet_.ReleaseReads();
  ASSERT_TRUE(dispatcher_.RunUntil([this] { return !check_.IsRunning(); }));
  ASSERT_EQ(internet_.Requests().size(), 1u);
  EXPECT_EQ(internet_.Requests()[0].path, "/updr2/infoT.txt");
  ExpectAtRest();
  // The timer runs once per start.
  check_.Timer2Timer();
  EXPECT_EQ(internet_.Requests().size(), 1u);
}

TEST_F(VersionCheckTest, SameVersionShowsItAndTheNewsWithoutAsking) {
  // Each line-break style gives the same result. The version is the second line, and the news are
  // the lines after it, joined with CRLF and without a trailing break.
  for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
    const std::string b = lineBreak;
    FakeInternet internet;
    FakeUiDispatcher dispatcher;
    FakeLabel label, memo;
    FakeVisibility labelShown, scanShown;
    FakeProgressBar bar;
    FakeMessageBox box;
    UpdateView view{label, labelShown, memo, scanShown, bar, box};
    internet.Serve(kHost, "/updr2/infoT.txt", "Veltrane" + b + "19.6.2015" + b + "News one" + b + "News two" + b);
    VersionCheck check(UpdateServices{internet, dispatcher, files_, shell_, signature_}, view, kHost, kMaker,
                       kSettings, [this] { ++closes_; });
    check.Timer2Timer();
    ASSERT_TRUE(dispatcher.RunUntil([&check] { return !check.IsRunning(); }));
    EXPECT_EQ(label.Text(), "19.6.2015");
    EXPECT_EQ(memo.Text(), "News one\r\nNews two");
    EXPECT_TRUE(box.Boxes().empty());
    EXPECT_TRUE(labelShown.IsVisible());
    EXPECT_FALSE(bar.IsVisible());
  }
}

TEST_F(VersionCheckTest, VersionFileOfTwoLinesEmptiesTheNews) {
  // With no line after the version, the news memo is emptied rather than left as it was.
  ServeVersionFile("Veltrane\r\n19.6.2015\r\n");
  RunCheck();
  EXPECT_EQ(versionLabel_.Text(), "19.6.2015");
  EXPECT_EQ(notesMemo_.Text(), "");
  EXPECT_TRUE(messageBox_.Boxes().empty());
}

TEST_F(VersionCheckTest, VersionFileWithoutAVersionLineIsAFailedCheck) {
  // Neither a one-line file nor a text without any line break yields a version line. Each pass
  // uses a new check on the shared view, and the page keeps its old texts.
  for (const char* text : {"Veltrane only\r\n", "x"}) {
    ServeVersionFile(text);
    VersionCheck check(UpdateServices{internet_, dispatcher_, files_, shell_, signature_}, view_, kHost, kMaker,
                       kSettings, [this] { ++closes_; });
    check.Timer2Timer();
    ASSERT_TRUE(dispatcher_.RunUntil([&check] { return !check.IsRunning(); }));
    EXPECT_EQ(versionLabel_.Text(), "1.0.2014") << text;
    EXPECT_EQ(notesMemo_.Text(), "Top Uninstall(s):") << text;
    EXPECT_TRUE(messageBox_.Boxes().empty()) << text;
    ExpectAtRest();
  }
}

TEST_F(VersionCheckTest, NoServerEndsQuietly) {
  RunCheck();
  EXPECT_EQ(versionLabel_.Text(), "1.0.2014");
  EXPECT_TRUE(messageBox_.Boxes().empty());
  ExpectAtRest();
}

TEST_F(VersionCheckTest, AnotherVersionAsksAndNoLeavesEverything) {
  // The trailing space makes this another version text, so the question is asked. Answering No
  // fetches nothing more, yet the label shows the text as received.
  ServeVersionFile("Veltrane\r\n19.6.2015 \r\nNews\r\n");
  messageBox_.QueueAnswer(MessageBoxAnswer::kNo);
  RunCheck();
  ASSERT_EQ(messageBox_.Boxes().size(), 1u);
  EXPECT_EQ(messageBox_.Boxes()[0].text, kUpdateQuestion);
  EXPECT_EQ(messageBox_.Boxes()[0].buttons, MessageBoxButtons::kYesNo);
  EXPECT_EQ(messageBox_.Boxes()[0].icon, MessageBoxIcon::kQuestion);
  EXPECT_EQ(versionLabel_.Text(), "19.6.2015 ");
  EXPECT_EQ(internet_.Requests().size(), 1u);
  EXPECT_FALSE(files_.FileExists(kSetupPath));
  ExpectAtRest();
}

TEST_F(VersionCheckTest, SignedSetupIsStartedAndTheProgramCloses) {
  ServeVersionFile("Veltrane\r\n20.1.2016\r\n");
  // The setup is fetched from this path and saved as VeltraneSetup.exe in the settings folder.
  internet_.Serve(kHost, "/updr2/ver/TessalySetup.exe", kSetupBytes);
  messageBox_.QueueAnswer(MessageBoxAnswer::kYes);
  RunCheck();
  EXPECT_EQ(files_.ReadFile(kSetupPath), kSetupBytes);
  EXPECT_EQ(shell_.OpenedDocuments(), std::vector<std::string>{kSetupPath});
  EXPECT_EQ(closes_, 1);
  // The bar ends at the setup's byte count, 27 for these bytes.
  EXPECT_EQ(progressBar_.Position(), static_cast<int64_t>(std::string(kSetupBytes).size()));
  ExpectAtRest();
}

TEST_F(VersionCheckTest, SetupThatDoesNotVerifyIsDeletedAndNeverStarted) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"unsigned", "MZ unsigned setup"},
      {"changed after signing", std::string(kSetupBytes) + "!"},
  };
  // Bytes signed by another signer show that a signature alone is not enough: the signer must be
  // the maker.
  signature_.Sign("MZ signed by someone else", "Someone Else");
  for (const auto& c : cases) {
    ServeVersionFile("Veltrane\r\n20.1.2016\r\n");
    internet_.Serve(kHost, "/updr2/ver/TessalySetup.exe", c.bytes);
    FakeMessageBox box;
    box.QueueAnswer(MessageBoxAnswer::kYes);
    UpdateView view{versionLabel_, versionLabelVisibility_, notesMemo_, latestScanVisibility_, progressBar_, box};
    VersionCheck check(UpdateServices{internet_, dispatcher_, files_, shell_, signature_}, view, kHost, kMaker,
                       kSettings, [this] { ++closes_; });
    check.Timer2Timer();
    ASSERT_TRUE(dispatcher_.RunUntil([&check] { return !check.IsRunning(); }));
    EXPECT_FALSE(files_.FileExists(kSetupPath)) << c.name;
    EXPECT_TRUE(shell_.OpenedDocuments().empty()) << c.name;
    EXPECT_EQ(closes_, 0) << c.name;
    // The question comes first, then the not-verified notice.
    ASSERT_EQ(box.Boxes().size(), 2u) << c.name;
    EXPECT_EQ(box.Boxes()[1].text, kUpdateNotVerified) << c.name;
    ExpectAtRest();
  }
  // Signed, but not by the maker.
  ServeVersionFile("Veltrane\r\n20.1.2016\r\n");
  internet_.Serve(kHost, "/updr2/ver/TessalySetup.exe", "MZ signed by someone else");
  messageBox_.QueueAnswer(MessageBoxAnswer::kYes);
  RunCheck();
  EXPECT_FALSE(files_.FileExists(kSetupPath));
  EXPECT_TRUE(shell_.OpenedDocuments().empty());
  EXPECT_EQ(closes_, 0);
}

TEST_F(VersionCheckTest, FailedSetupDownloadEndsQuietly) {
  ServeVersionFile("Veltrane\r\n20.1.2016\r\n");
  FakeResource notFound;
  notFound.status = 404;
  notFound.body = "<html>Not Found</html>";
  internet_.Serve(kHost, "/updr2/ver/TessalySetup.exe", notFound);
  messageBox_.QueueAnswer(MessageBoxAnswer::kYes);
  RunCheck();
  EXPECT_FALSE(files_.FileExists(kSetupPath));
  // A failed download never reaches verification, and no second box appears.
  EXPECT_EQ(signature_.Checks(), 0);
  EXPECT_TRUE(shell_.OpenedDocuments().empty());
  EXPECT_EQ(messageBox_.Boxes().size(), 1u);  // the question only
  ExpectAtRest();
}

}  // namespace
}  // namespace veltrane
