// The real WinInet path, the message-only window dispatcher and the
// Authenticode check, against the loopback test server that
// tests/e2e/http_e2e.sh starts (tests/e2e/http_test_server.py). Without
// that server (VELTRANE_TEST_HTTP_HOST unset) the network tests are skipped.
#include <gtest/gtest.h>

#include "platform/win32/windows_win32.h"

#include <wincrypt.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http_get.h"
#include "platform/win32/code_signature_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/http_win32.h"
#include "platform/win32/ui_dispatcher_win32.h"
#include "win32/scratch_win32.h"
#include "update/definition_download.h"
#include "update/version_check.h"

namespace veltrane {
namespace {

// An unset variable reads as an empty string, so callers treat empty as unset.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

// Runs window messages until done() holds; false after a minute of nothing.
bool RunUntil(UiDispatcher& dispatcher, const std::function<bool()>& done) {
  // Counts consecutive waits that process nothing; any processed message resets it, so only 61
  // idle waits in a row give up.
  int idle = 0;
  while (!done()) {
    if (dispatcher.WaitAndProcess(1000)) {
      idle = 0;
    } else if (++idle > 60) {
      return false;
    }
  }
  return true;
}

TEST(UiDispatcherWin32Test, PostedAndSentCallsRunOnTheWindowThreadInOrder) {
  UiDispatcherWin32 dispatcher;
  ASSERT_TRUE(dispatcher.IsValid());
  // The dispatcher was created on this thread, which also pumps it in RunUntil; offThread counts
  // calls that ran anywhere else.
  const std::thread::id uiThread = std::this_thread::get_id();
  std::vector<int> order;
  int offThread = 0;
  bool workerDone = false;
  bool sentHadRun = false;
  // Atomic because the sent call writes it on the window thread while the worker reads it after
  // Send returns; order, offThread and workerDone need no lock since the test expects them touched
  // only on the window thread.
  std::atomic<bool> sentRunning{false};
  std::thread worker([&] {
    dispatcher.Post([&] { order.push_back(1); offThread += std::this_thread::get_id() != uiThread; });
    dispatcher.Post([&] { order.push_back(2); offThread += std::this_thread::get_id() != uiThread; });
    // Send blocks the worker until the window thread, pumping in RunUntil below, has run the call.
    dispatcher.Send([&] {
      order.push_back(3);
      offThread += std::this_thread::get_id() != uiThread;
      sentRunning = true;
    });
    // Send returned: its call has run (sent calls may overtake posted ones).
    const bool sent = sentRunning.load();
    // The final posted call carries the worker's observation back to the window thread and ends
    // the pump loop.
    dispatcher.Post([&, sent] {
      sentHadRun = sent;
      workerDone = true;
    });
  });
  ASSERT_TRUE(RunUntil(dispatcher, [&] { return workerDone; }));
  worker.join();
  EXPECT_TRUE(sentHadRun);
  // All three calls ran once; the sent call's position among them is left unchecked.
  ASSERT_EQ(order.size(), 3u);
  // Posted calls keep their order.
  EXPECT_LT(std::find(order.begin(), order.end(), 1), std::find(order.begin(), order.end(), 2));
  EXPECT_EQ(offThread, 0);

  bool fired = false;
  // Delayed posting is checked last, on its own.
  dispatcher.PostAfter(10, [&] { fired = true; });
  ASSERT_TRUE(RunUntil(dispatcher, [&] { return fired; }));
}

class HttpWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = Environment("VELTRANE_TEST_HTTP_HOST");
    // Skipping in SetUp stops the test before its body runs.
    if (host_.empty()) GTEST_SKIP() << "no test server (tests/e2e/http_e2e.sh starts one)";
    ASSERT_TRUE(dispatcher_.IsValid());
  }

  // Per-transfer record: the counters show how many completion callbacks fired, fileSize stays -1
  // unless onDoneFile ran, and progress holds each (total, read) report.
  struct Outcome {
    int doneString = 0;
    int doneFile = 0;
    int errors = 0;
    std::string text;
    int64_t fileSize = -1;
    std::vector<std::pair<int64_t, int64_t>> progress;
    int progressOffUiThread = 0;
  };

  // Every transfer writes to the same download.bin in the scratch folder; callbacks capture
  // outcome by reference, which holds because the pump loop waits until the request stops running
  // before returning.
  Outcome Transfer(const std::string& path, bool toFile, bool binaryData = false) {
    Outcome outcome;
    const std::thread::id uiThread = std::this_thread::get_id();
    HttpGet get(http_, dispatcher_, files_);
    get.url = "http://" + host_ + path;
    get.binaryData = binaryData;
    get.fileName = scratch_ / "download.bin";
    get.onDoneString = [&](const std::string& text) {
      ++outcome.doneString;
      outcome.text = text;
    };
    get.onDoneFile = [&](const std::string&, int64_t size) {
      ++outcome.doneFile;
      outcome.fileSize = size;
    };
    get.onError = [&] { ++outcome.errors; };
    get.onProgress = [&](int64_t total, int64_t read) {
      // Progress must arrive on the thread that pumps the dispatcher, which is the test thread.
      outcome.progressOffUiThread += std::this_thread::get_id() != uiThread;
      outcome.progress.emplace_back(total, read);
    };
    if (toFile) {
      get.GetFile();
    } else {
      get.GetString();
    }
    EXPECT_TRUE(RunUntil(dispatcher_, [&get] { return !get.IsRunning(); })) << path;
    return outcome;
  }

  std::string host_;
  HttpServiceWin32 http_;
  UiDispatcherWin32 dispatcher_;
  FileSystemWin32 files_;
  ScratchFolder scratch_;
};

TEST_F(HttpWin32Test, TextAndFileTransfersWithProgressOnTheWindowThread) {
  Outcome text = Transfer("/text", false);
  EXPECT_EQ(text.doneString, 1);
  EXPECT_EQ(text.text, "first line\r\nsecond line\r\n");

  // A binary file transfer of 100000 bytes must report progress at least twice, ending with total
  // equal to read.
  Outcome big = Transfer("/big", true, true);
  EXPECT_EQ(big.doneFile, 1);
  EXPECT_EQ(big.fileSize, 100000);
  ASSERT_GE(big.progress.size(), 2u);
  EXPECT_EQ(big.progress.back(), (std::pair<int64_t, int64_t>{100000, 100000}));
  EXPECT_EQ(big.progressOffUiThread, 0);
  const std::optional<std::string> bytes = files_.ReadFile(scratch_ / "download.bin");
  ASSERT_TRUE(bytes.has_value());
  ASSERT_EQ(bytes->size(), 100000u);
  // Samples every 997th byte, 101 of them, against the pattern i*7 mod 251; at i = 997 that is
  // 6979 mod 251 = 202.
  for (size_t i = 0; i < bytes->size(); i += 997) {
    ASSERT_EQ(static_cast<unsigned char>((*bytes)[i]), (i * 7) % 251) << i;
  }

  // A text transfer succeeds even without a length from the server.
  Outcome noLength = Transfer("/nolength", false);
  EXPECT_EQ(noLength.doneString, 1);
  EXPECT_EQ(noLength.text, "no length here\r\n");
}

TEST_F(HttpWin32Test, FailuresEndInOnError) {
  const struct {
    const char* path;
    bool toFile;
    bool binaryData;
  } cases[] = {
      {"/missing", false, false},   // 404 with a page
      {"/missing", true, true},
      {"/short", false, false},     // closes after 10 of 1000 bytes
      {"/short", true, true},
      {"/empty", false, false},     // an empty text
      {"/nolength", true, true},    // a file needs its length
      {"/nolength", true, false},   // ... and the count to match it
  };
  // Each failing case must raise onError exactly once and neither completion callback.
  for (const auto& c : cases) {
    const Outcome outcome = Transfer(c.path, c.toFile, c.binaryData);
    EXPECT_EQ(outcome.errors, 1) << c.path << " " << c.toFile;
    EXPECT_EQ(outcome.doneString + outcome.doneFile, 0) << c.path << " " << c.toFile;
  }
  // Nothing listens on another loopback port.
  HttpGet get(http_, dispatcher_, files_);
  int errors = 0;
  get.url = "http://127.0.0.2/text";
  get.onError = [&errors] { ++errors; };
  get.GetString();
  ASSERT_TRUE(RunUntil(dispatcher_, [&get] { return !get.IsRunning(); }));
  EXPECT_EQ(errors, 1);
}

TEST_F(HttpWin32Test, DefinitionDownloadReplacesTheFilesOnDisk) {
  // Definitions are downloaded into the scratch folder, given with its trailing backslash.
  const std::string settings = scratch_.Path() + "\\";
  // Pre-existing files show that the download overwrites rather than only creates.
  ASSERT_TRUE(files_.WriteFile(settings + "maltag.dat", "old\r\n"));
  ASSERT_TRUE(files_.WriteFile(settings + "maltagEx.dat", "old\r\n"));
  Definitions definitions;
  DefinitionDownload download(http_, dispatcher_, files_, definitions, host_);
  download.Start(settings);
  ASSERT_TRUE(RunUntil(dispatcher_, [&download] { return download.Finished(); }));
  EXPECT_EQ(files_.ReadFile(settings + "maltag.dat"), "Alpha\r\nbeta\r\nzebra\r\n");
  EXPECT_EQ(files_.ReadFile(settings + "maltagEx.dat"), "adobe\r\nmicrosoft\r\n");
  // The tag lookup shows the new list was also loaded into memory, not only written to disk.
  EXPECT_EQ(definitions.MatchTag("zebra toolbar"), "zebra");
}

// Ports of the home page, recorded.
class Label : public LabelPort {
 public:
  // Stores the last text set, for the assertions to read.
  void SetText(std::string_view text) override { text_ = text; }
  std::string Text() override { return text_; }

 private:
  std::string text_;
};
class Visibility : public VisibilityPort {
 public:
  void SetVisible(bool visible) override { visible_ = visible; }
  bool IsVisible() override { return visible_; }

 private:
  // Starts visible, so a hidden state can only come from the code under test.
  bool visible_ = true;
};
class ProgressBar : public ProgressBarPort {
 public:
  void SetVisible(bool visible) override { visible_ = visible; }
  bool IsVisible() override { return visible_; }
  void SetMarquee(bool) override {}
  void SetMaximum(int64_t) override {}
  void SetPosition(int64_t) override {}

 private:
  // Starts hidden and ignores marquee, maximum and position; only visibility is checked.
  bool visible_ = false;
};
class Boxes : public MessageBoxPort {
 public:
  MessageBoxAnswer Show(std::string_view text, std::string_view, MessageBoxButtons buttons,
                        MessageBoxIcon) override {
    texts.emplace_back(text);
    // Answers Yes to every yes/no question and OK otherwise, so the update is always accepted.
    return buttons == MessageBoxButtons::kYesNo ? MessageBoxAnswer::kYes : MessageBoxAnswer::kOk;
  }
  std::vector<std::string> texts;
};
class RecordingShell : public Shell {
 public:
  // Records the path and reports success without opening anything.
  bool OpenDocument(std::string_view path) override {
    opened.emplace_back(path);
    return true;
  }
  // The other shell operations report empty or failure.
  std::string ResolveShortcut(std::string_view) override { return ""; }
  bool RecycleToBin(std::string_view) override { return false; }
  PlatformError TryRecycle(std::string_view) override { return PlatformError::kOther; }
  std::vector<std::string> opened;
};

// The test signer's certificate trusted as a root in this prefix, as the
// maker's chain is on a user's machine.
bool TrustTestCertificate(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file; a missing or empty file gives an empty string and false.
  const std::string der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (der.empty()) return false;
  // The current user's Root store; replacing an existing copy lets repeated runs add the same
  // certificate.
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
  if (store == nullptr) return false;
  const BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                                      reinterpret_cast<const BYTE*>(der.data()),
                                                      static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                      nullptr);
  // The store is closed before the result is returned, whether the add succeeded or not.
  CertCloseStore(store, 0);
  return added != FALSE;
}

class SelfUpdateWin32Test : public HttpWin32Test {
 protected:
  // Makes the server serve the named setup and runs the check with Yes to
  // the question.
  void Check(const std::string& setupName) {
    HttpGet select(http_, dispatcher_, files_);
    // This request tells the server which setup it will serve next, so it must succeed before the
    // check starts.
    select.url = "http://" + host_ + "/control/setup/" + setupName;
    select.GetString();
    ASSERT_TRUE(RunUntil(dispatcher_, [&select] { return !select.IsRunning(); }));
    ASSERT_TRUE(select.LastSucceeded());

    UpdateView view{versionLabel_, versionShown_, memo_, latestScanShown_, bar_, boxes_};
    // The signer name comes from the environment, the scratch folder with its trailing backslash
    // receives the setup, and the close callback counts closes.
    VersionCheck check(UpdateServices{http_, dispatcher_, files_, shell_, signature_}, view, host_,
                       Environment("VELTRANE_TEST_SIGNER"), scratch_.Path() + "\\", [this] { ++closes_; });
    // Timer2Timer starts the check; the pump runs until it stops.
    check.Timer2Timer();
    ASSERT_TRUE(RunUntil(dispatcher_, [&check] { return !check.IsRunning(); }));
  }

  std::string SetupPath() const { return scratch_ / "VeltraneSetup.exe"; }

  Label versionLabel_, memo_;
  Visibility versionShown_, latestScanShown_;
  ProgressBar bar_;
  Boxes boxes_;
  RecordingShell shell_;
  CodeSignatureWin32 signature_;
  int closes_ = 0;
};

TEST_F(SelfUpdateWin32Test, UnverifiedSetupIsDeletedAndNeverStarted) {
  for (const char* setup : {"unsigned.exe", "tampered.exe", "other-signer.exe"}) {
    // Only the box texts are cleared each round; shell_.opened and closes_ accumulate, so the
    // checks show that none of the three setups was started.
    boxes_.texts.clear();
    Check(setup);
    EXPECT_EQ(versionLabel_.Text(), "20.1.2016");
    EXPECT_FALSE(files_.FileExists(SetupPath())) << setup;
    EXPECT_TRUE(shell_.opened.empty()) << setup;
    EXPECT_EQ(closes_, 0) << setup;
    ASSERT_EQ(boxes_.texts.size(), 2u) << setup;
    EXPECT_EQ(boxes_.texts[1], kUpdateNotVerified) << setup;
    EXPECT_FALSE(bar_.IsVisible());
    EXPECT_TRUE(latestScanShown_.IsVisible());
  }
}

TEST_F(SelfUpdateWin32Test, SetupSignedByTheMakerIsStarted) {
  // Trusting the signer's certificate first lets the signature check accept signed.exe.
  ASSERT_TRUE(TrustTestCertificate(Environment("VELTRANE_TEST_SIGNER_CERTIFICATE")));
  Check("signed.exe");
  // The downloaded setup is opened through the shell and the close callback runs once.
  EXPECT_EQ(shell_.opened, std::vector<std::string>{SetupPath()});
  EXPECT_EQ(closes_, 1);
  // The same file under another signer's name is refused.
  EXPECT_TRUE(signature_.IsSignedBy(SetupPath(), Environment("VELTRANE_TEST_SIGNER")));
  EXPECT_FALSE(signature_.IsSignedBy(SetupPath(), "Someone Else"));
}

}  // namespace
}  // namespace veltrane
