/*
 * Tests SplitUrl, and HttpGet driven by a fake internet, a fake UI dispatcher and a fake file
 * system. HttpGet runs a transfer on a worker thread. It reports progress and one completion
 * (onDoneString, onDoneFile or onError) through the dispatcher on the UI thread. Make wires every
 * callback into an Events record. RunToEnd pumps the dispatcher until IsRunning turns false, then
 * checks that no response stayed open and no call ran off the UI thread. The cases cover chunked
 * reads, failure statuses and broken bodies, partial reads, file output, restarts, cancelling,
 * destruction mid-transfer and waiting mode.
 */
#include "platform/http_get.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fake/file_system_fake.h"
#include "platform/fake/http_fake.h"
#include "platform/fake/ui_dispatcher_fake.h"

namespace veltrane {
namespace {

constexpr const char* kHost = "files.example.invalid";

TEST(SplitUrlTest, HostAndPath) {
  const struct {
    const char* url;
    UrlParts expected;
  } cases[] = {
      {"http://files.example.invalid/maltag.dat", {"files.example.invalid", "/maltag.dat"}},
      {"HTTP://Files.Example.invalid/updr2/infoT.txt", {"Files.Example.invalid", "/updr2/infoT.txt"}},
      {"hTtP://h/", {"h", "/"}},
      // Only plain HTTP is recognised: the scheme stays in the host.
      {"https://files.example.invalid/x", {"https:", "//files.example.invalid/x"}},
      // A port stays in the host; the connection is made on port 80.
      {"http://files.example.invalid:8080/x", {"files.example.invalid:8080", "/x"}},
      {"files.example.invalid/x", {"files.example.invalid", "/x"}},
      {"http://files.example.invalid", {"", "files.example.invalid"}},
      {"", {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitUrl(c.url), c.expected) << c.url;
}

// Counts each kind of completion and keeps the last values passed to the callbacks. fileSize
// starts at -1 so an unset size differs from a real 0.
struct Events {
  int doneString = 0;
  int doneFile = 0;
  int errors = 0;
  std::string text;
  std::string fileName;
  int64_t fileSize = -1;
  std::vector<std::pair<int64_t, int64_t>> progress;
  int progressOffUiThread = 0;
  // Every finished transfer must make this exactly 1.
  int Completions() const { return doneString + doneFile + errors; }
};

class HttpGetTest : public ::testing::Test {
 protected:
  HttpGetTest() { files_.AddFolder("C:\\Downloads"); }

  // The callbacks capture this, so a component made here must not outlive the fixture.
  std::unique_ptr<HttpGet> Make(const std::string& path) {
    auto get = std::make_unique<HttpGet>(internet_, dispatcher_, files_);
    get->url = std::string("http://") + kHost + path;
    get->onDoneString = [this](const std::string& text) {
      ++events_.doneString;
      events_.text = text;
    };
    get->onDoneFile = [this](const std::string& name, int64_t size) {
      ++events_.doneFile;
      events_.fileName = name;
      events_.fileSize = size;
    };
    get->onError = [this] { ++events_.errors; };
    get->onProgress = [this](int64_t total, int64_t read) {
      if (std::this_thread::get_id() != dispatcher_.UiThread()) ++events_.progressOffUiThread;
      events_.progress.emplace_back(total, read);
    };
    return get;
  }

  void RunToEnd(HttpGet& get) {
    // If the dispatcher stops before IsRunning turns false, the test ends here with that message.
    ASSERT_TRUE(dispatcher_.RunUntil([&get] { return !get.IsRunning(); })) << "the transfer never completed";
    EXPECT_EQ(internet_.OpenResponses(), 0);
    EXPECT_EQ(dispatcher_.CallsOffUiThread(), 0);
    EXPECT_EQ(events_.progressOffUiThread, 0);
  }

  // Returns a copy of events_; tests that loop reset events_ before each call.
  Events Text(const std::string& path) {
    auto get = Make(path);
    get->GetString();
    RunToEnd(*get);
    return events_;
  }

  FakeInternet internet_;
  FakeUiDispatcher dispatcher_;
  FakeFileSystem files_;
  Events events_;
};

TEST_F(HttpGetTest, TextTransferSendsTheRequestAndDeliversTheBodyInChunks) {
  std::string body(10000, 'a');
  body[0] = 'b';
  internet_.Serve(kHost, "/maltag.dat", body);
  const Events events = Text("/maltag.dat");
  EXPECT_EQ(events.doneString, 1);
  EXPECT_EQ(events.errors, 0);
  EXPECT_EQ(events.text, body);
  // Each read asks for kHttpChunkSize bytes. Progress gives (total, bytes so far): two full reads
  // reach 4097 and 8194, and the last read brings the remaining 1806 to reach 10000.
  const std::vector<std::pair<int64_t, int64_t>> progress = {{10000, 4097}, {10000, 8194}, {10000, 10000}};
  EXPECT_EQ(events.progress, progress);
  for (size_t size : internet_.ReadSizes()) EXPECT_EQ(size, kHttpChunkSize);

  const std::vector<HttpRequest> requests = internet_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].host, kHost);
  EXPECT_EQ(requests[0].path, "/maltag.dat");
  // Fixed request settings: a set agent string, any content type, no post data and no cache.
  EXPECT_EQ(requests[0].agent, "Orlenvik HTTPGet");
  EXPECT_EQ(requests[0].acceptTypes, "*/*");
  EXPECT_EQ(requests[0].postQuery, "");
  EXPECT_FALSE(requests[0].useCache);
}

// Each broken response must end in one onError and no other completion. This covers error statuses
// including a redirect, an absent resource, and an empty body with or without a length. It also
// covers a body closed early, a non-numeric Content-Length and failing reads. An empty text body
// counts as failure here.
TEST_F(HttpGetTest, FailedTransfersEndInOnErrorOnly) {
  FakeResource notFound;
  notFound.status = 404;
  notFound.body = "<html>Not Found</html>";
  FakeResource serverError = notFound;
  serverError.status = 500;
  FakeResource redirect = notFound;
  redirect.status = 302;
  FakeResource empty;
  FakeResource emptyWithoutLength;
  emptyWithoutLength.sendLength = false;
  FakeResource cutShort;
  cutShort.body = "toolbar\r\nsearch\r\n";
  // The 17-byte body is closed after 9 bytes, short of the length it announces.
  cutShort.closeAfter = 9;
  FakeResource badLength;
  badLength.body = "toolbar";
  badLength.contentLength = "seven";
  FakeResource failingReads;
  failingReads.body = "toolbar";
  failingReads.failReads = true;
  internet_.Serve(kHost, "/404", notFound);
  internet_.Serve(kHost, "/500", serverError);
  internet_.Serve(kHost, "/302", redirect);
  internet_.Serve(kHost, "/empty", empty);
  internet_.Serve(kHost, "/empty-no-length", emptyWithoutLength);
  internet_.Serve(kHost, "/cut", cutShort);
  internet_.Serve(kHost, "/bad-length", badLength);
  internet_.Serve(kHost, "/failing", failingReads);
  for (const char* path :
       {"/404", "/500", "/302", "/missing", "/empty", "/empty-no-length", "/cut", "/bad-length", "/failing"}) {
    events_ = Events{};
    const Events events = Text(path);
    EXPECT_EQ(events.errors, 1) << path;
    EXPECT_EQ(events.Completions(), 1) << path;
  }
  // An unknown host, a scheme that isn't plain HTTP, a host with a port.
  for (const char* url : {"http://nowhere.invalid/maltag.dat", "https://files.example.invalid/maltag.dat",
                          "http://files.example.invalid:8080/maltag.dat"}) {
    events_ = Events{};
    // The full URL replaces the path given to Make. The port URL fails because SplitUrl keeps the
    // port in the host name.
    auto get = Make("");
    get->url = url;
    get->GetString();
    RunToEnd(*get);
    EXPECT_EQ(events_.errors, 1) << url;
    EXPECT_EQ(events_.Completions(), 1) << url;
  }
}

TEST_F(HttpGetTest, TextWithoutContentLengthIsTakenWhole) {
  FakeResource resource;
  resource.body = "toolbar\r\n";
  resource.sendLength = false;
  internet_.Serve(kHost, "/maltag.dat", resource);
  const Events events = Text("/maltag.dat");
  EXPECT_EQ(events.doneString, 1);
  EXPECT_EQ(events.text, "toolbar\r\n");
  // Without a length, progress reports a total of 0 beside the 9 bytes read, and the body is taken
  // as it came.
  EXPECT_EQ(events.progress, (std::vector<std::pair<int64_t, int64_t>>{{0, 9}}));
}

TEST_F(HttpGetTest, PosIndexReadsOneThird) {
  internet_.Serve(kHost, "/ten", "0123456789");
  const struct {
    int posIndex;
    const char* text;
    std::vector<std::pair<int64_t, int64_t>> progress;
  } cases[] = {
      {1, "012", {{10, 3}, {3, 3}}},
      {2, "345", {{10, 3}, {3, 3}}},
      {3, "6789", {{10, 4}, {4, 4}}},
      {4, "0123456789", {{10, 10}}},
  };
  for (const auto& c : cases) {
    events_ = Events{};
    auto get = Make("/ten");
    get->posIndex = c.posIndex;
    get->GetString();
    RunToEnd(*get);
    EXPECT_EQ(events_.doneString, 1) << c.posIndex;
    EXPECT_EQ(events_.text, c.text) << c.posIndex;
    EXPECT_EQ(events_.progress, c.progress) << c.posIndex;
  }
  // A file transfer of the third third reports the part's length as its size.
  events_ = Events{};
  auto get = Make("/ten");
  get->posIndex = 3;
  get->fileName = "C:\\Downloads\\part";
  get->GetFile();
  RunToEnd(*get);
  EXPECT_EQ(events_.doneFile, 1);
  // The size is the part's 4 bytes, not the resource's 10.
  EXPECT_EQ(events_.fileSize, 4);
  EXPECT_EQ(files_.ReadFile("C:\\Downloads\\part"), "6789");
}

TEST_F(HttpGetTest, FileTransferWritesTheFileAndReportsItsSize) {
  const std::string body(5000, 'x');
  internet_.Serve(kHost, "/setup.exe", body);
  auto get = Make("/setup.exe");
  get->binaryData = true;
  get->fileName = "C:\\Downloads\\setup.exe";
  get->GetFile();
  RunToEnd(*get);
  EXPECT_EQ(events_.doneFile, 1);
  EXPECT_EQ(events_.Completions(), 1);
  EXPECT_EQ(events_.fileName, "C:\\Downloads\\setup.exe");
  EXPECT_EQ(events_.fileSize, 5000);
  EXPECT_EQ(files_.ReadFile("C:\\Downloads\\setup.exe"), body);
}

TEST_F(HttpGetTest, FileTransferWithoutContentLength) {
  FakeResource withData;
  withData.body = "MZ...";
  withData.sendLength = false;
  FakeResource empty;
  empty.sendLength = false;
  internet_.Serve(kHost, "/data", withData);
  internet_.Serve(kHost, "/empty", empty);
  const struct {
    const char* path;
    bool binaryData;
    int doneFile;
    size_t reads;
  } cases[] = {
      // BinaryData asks for the length: nothing is read without it.
      {"/data", true, 0, 0},
      // Without BinaryData the data is read, but its count can't match.
      {"/data", false, 0, 2},
      {"/empty", false, 1, 1},
  };
  for (const auto& c : cases) {
    events_ = Events{};
    const size_t readsBefore = internet_.ReadSizes().size();
    auto get = Make(c.path);
    get->binaryData = c.binaryData;
    get->fileName = "C:\\Downloads\\file";
    get->GetFile();
    RunToEnd(*get);
    EXPECT_EQ(events_.doneFile, c.doneFile) << c.path << c.binaryData;
    // Exactly one of the two completions arrives.
    EXPECT_EQ(events_.errors, 1 - c.doneFile) << c.path << c.binaryData;
    EXPECT_EQ(internet_.ReadSizes().size() - readsBefore, c.reads) << c.path << c.binaryData;
  }
}

// After a failure status, and after a body cut at 5000 of 9000 bytes, the target file must keep
// its old content.
TEST_F(HttpGetTest, FailedFileTransferLeavesTheOldFile) {
  files_.AddFile("C:\\Downloads\\setup.exe", "old");
  FakeResource notFound;
  notFound.status = 404;
  notFound.body = "Not Found";
  FakeResource cutShort;
  cutShort.body = std::string(9000, 'n');
  cutShort.closeAfter = 5000;
  internet_.Serve(kHost, "/404", notFound);
  internet_.Serve(kHost, "/cut", cutShort);
  for (const char* path : {"/404", "/cut"}) {
    events_ = Events{};
    auto get = Make(path);
    get->binaryData = true;
    get->fileName = "C:\\Downloads\\setup.exe";
    get->GetFile();
    RunToEnd(*get);
    EXPECT_EQ(events_.errors, 1) << path;
    EXPECT_EQ(files_.ReadFile("C:\\Downloads\\setup.exe"), "old") << path;
  }
}

TEST_F(HttpGetTest, FileThatCannotBeWrittenIsAnError) {
  internet_.Serve(kHost, "/setup.exe", "MZ");
  auto get = Make("/setup.exe");
  // A target in a folder that doesn't exist ends in onError, not onDoneFile.
  get->fileName = "C:\\No such folder\\setup.exe";
  get->GetFile();
  RunToEnd(*get);
  EXPECT_EQ(events_.errors, 1);
  EXPECT_EQ(events_.doneFile, 0);
}

TEST_F(HttpGetTest, SecondStartWhileRunningIsIgnored) {
  internet_.Serve(kHost, "/maltag.dat", "toolbar");
  // HoldReads keeps the worker inside its first read. WaitForHeldRead ensures the transfer is
  // under way before the second GetString and the GetFile, which must be ignored: one request, one
  // completion.
  internet_.HoldReads();
  auto get = Make("/maltag.dat");
  get->GetString();
  internet_.WaitForHeldRead();
  get->GetString();
  get->GetFile();
  internet_.ReleaseReads();
  RunToEnd(*get);
  EXPECT_EQ(internet_.Requests().size(), 1u);
  EXPECT_EQ(events_.doneString, 1);
  EXPECT_EQ(events_.Completions(), 1);
  // Once it has completed, the component starts again.
  get->GetString();
  RunToEnd(*get);
  EXPECT_EQ(internet_.Requests().size(), 2u);
  EXPECT_EQ(events_.doneString, 2);
}

TEST_F(HttpGetTest, CancelEndsInOnError) {
  internet_.Serve(kHost, "/maltag.dat", std::string(20000, 't'));
  internet_.HoldReads();
  auto get = Make("/maltag.dat");
  get->GetString();
  internet_.WaitForHeldRead();
  // LastSucceeded is already false right after CancelTransfer, before the held read is released.
  get->CancelTransfer();
  EXPECT_FALSE(get->LastSucceeded());
  internet_.ReleaseReads();
  RunToEnd(*get);
  EXPECT_EQ(events_.errors, 1);
  EXPECT_EQ(events_.Completions(), 1);
  // The worker stopped at its next check: no read after the one it was in.
  EXPECT_EQ(internet_.ReadSizes().size(), 1u);
}

TEST_F(HttpGetTest, DestroyedComponentGetsNoEvents) {
  internet_.Serve(kHost, "/maltag.dat", "toolbar");
  internet_.HoldReads();
  auto get = Make("/maltag.dat");
  get->onProgress = nullptr;  // the completion is then the one call that comes
  get->GetString();
  internet_.WaitForHeldRead();
  get.reset();
  internet_.ReleaseReads();
  // The worker's completion still arrives, and finds nobody.
  ASSERT_TRUE(dispatcher_.WaitAndProcess(60000));
  EXPECT_EQ(events_.Completions(), 0);
}

TEST_F(HttpGetTest, WaitingFileTransferReturnsAfterItsCompletion) {
  internet_.Serve(kHost, "/setup.exe", "MZ");
  auto get = Make("/setup.exe");
  // With waitThread set, GetFile returns only after the transfer. onDoneFile has then already run
  // without the test pumping the dispatcher.
  get->waitThread = true;
  get->fileName = "C:\\Downloads\\setup.exe";
  get->GetFile();
  EXPECT_FALSE(get->IsRunning());
  EXPECT_EQ(events_.doneFile, 1);
}

}  // namespace
}  // namespace veltrane
