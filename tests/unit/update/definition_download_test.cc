/*
 * Tests the download of two definition lists, tags and exclusions, from the update host into the
 * settings folder. Start launches both transfers, each on its own worker, and their results come
 * back through the UI dispatcher, which the test pumps until Finished. Each list ends in a state:
 * replaced, failed or rejected. Only a replaced list overwrites its file and the matching list in
 * Definitions. The fixture seeds old files and lists so that untouched ones can be checked.
 */
#include "update/definition_download.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/fake/file_system_fake.h"
#include "platform/fake/http_fake.h"
#include "platform/fake/ui_dispatcher_fake.h"

namespace veltrane {
namespace {

constexpr const char* kHost = "update.example.invalid";
constexpr const char* kSettings = "C:\\Settings\\";
constexpr const char* kTagsFile = "C:\\Settings\\maltag.dat";
constexpr const char* kExclusionsFile = "C:\\Settings\\maltagEx.dat";

class DefinitionDownloadTest : public ::testing::Test {
 protected:
  DefinitionDownloadTest() {
    files_.AddFolder("C:\\Settings");
    files_.AddFile(kTagsFile, "oldtag\r\n");
    files_.AddFile(kExclusionsFile, "oldexclusion\r\n");
    // The in-memory lists start equal to the files, so a failed or rejected download must leave
    // both sides at these values.
    definitions_.ReplaceTags({"oldtag"});
    definitions_.ReplaceExclusions({"oldexclusion"});
  }

  void Download() {
    download_.Start(kSettings);
    // The transfers complete only through dispatched callbacks, and the assertion fails if
    // Finished never turns true.
    ASSERT_TRUE(dispatcher_.RunUntil([this] { return download_.Finished(); }));
  }

  FakeInternet internet_;
  FakeUiDispatcher dispatcher_;
  FakeFileSystem files_;
  Definitions definitions_;
  DefinitionDownload download_{internet_, dispatcher_, files_, definitions_, kHost};
};

TEST_F(DefinitionDownloadTest, ReplacesBothListsSortedOnceWithCrLf) {
  // All three kinds of line break are accepted. Entries are sorted ignoring case, and a repeat
  // that differs only in case is dropped with the first spelling kept. So zeta, Alpha, beta,
  // alpha, zeta becomes Alpha, beta, zeta.
  internet_.Serve(kHost, "/maltag.dat", "zeta\nAlpha\r\nbeta\ralpha\nzeta\n");
  internet_.Serve(kHost, "/maltagEx.dat", "microsoft\r\nadobe\r\nMicrosoft\r\n");
  Download();
  EXPECT_EQ(download_.TagsState(), DefinitionDownloadState::kReplaced);
  EXPECT_EQ(download_.ExclusionsState(), DefinitionDownloadState::kReplaced);
  EXPECT_EQ(files_.ReadFile(kTagsFile), "Alpha\r\nbeta\r\nzeta\r\n");
  // Likewise microsoft, adobe, Microsoft becomes adobe, microsoft, and each file line ends in
  // CRLF.
  EXPECT_EQ(files_.ReadFile(kExclusionsFile), "adobe\r\nmicrosoft\r\n");
  EXPECT_EQ(definitions_.Tags().Lines(), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
  // MatchTag finds a tag inside longer text and returns that tag, and the replaced old tag no
  // longer matches.
  EXPECT_EQ(definitions_.MatchTag("my zeta toolbar"), "zeta");
  EXPECT_EQ(definitions_.MatchTag("oldtag"), "");
  // An exclusion matches inside a path, ignoring case.
  EXPECT_TRUE(definitions_.IsExcluded("C:\\Program Files\\Adobe"));

  std::vector<std::string> urls;
  for (const HttpRequest& request : internet_.Requests()) {
    EXPECT_EQ(request.host, kHost);
    EXPECT_EQ(request.agent, "Orlenvik HTTPGet");
    // Every request goes to the given host with this agent and with the cache off.
    EXPECT_FALSE(request.useCache);
    urls.push_back(request.path);
  }
  // Both run at once, each on its own worker: either may reach the server first.
  EXPECT_THAT(urls, ::testing::UnorderedElementsAre("/maltag.dat", "/maltagEx.dat"));
}

TEST_F(DefinitionDownloadTest, OneFailedDownloadDoesNotStopTheOther) {
  // Each pass builds fresh fakes and fails one list with a 404. Its HTML body is a single text
  // line, so the status, not the body, must decide.
  for (const bool tagsFail : {true, false}) {
    FakeInternet internet;
    FakeUiDispatcher dispatcher;
    FakeFileSystem files;
    files.AddFolder("C:\\Settings");
    files.AddFile(kTagsFile, "oldtag\r\n");
    files.AddFile(kExclusionsFile, "oldexclusion\r\n");
    Definitions definitions;
    definitions.ReplaceTags({"oldtag"});
    definitions.ReplaceExclusions({"oldexclusion"});
    FakeResource notFound;
    notFound.status = 404;
    notFound.body = "<html>Not Found</html>";
    internet.Serve(kHost, tagsFail ? "/maltag.dat" : "/maltagEx.dat", notFound);
    internet.Serve(kHost, tagsFail ? "/maltagEx.dat" : "/maltag.dat", "newline\r\n");
    DefinitionDownload download(internet, dispatcher, files, definitions, kHost);
    download.Start(kSettings);
    ASSERT_TRUE(dispatcher.RunUntil([&download] { return download.Finished(); }));
    const DefinitionDownloadState failed = tagsFail ? download.TagsState() : download.ExclusionsState();
    const DefinitionDownloadState replaced = tagsFail ? download.ExclusionsState() : download.TagsState();
    EXPECT_EQ(failed, DefinitionDownloadState::kFailed);
    EXPECT_EQ(replaced, DefinitionDownloadState::kReplaced);
    EXPECT_EQ(files.ReadFile(tagsFail ? kTagsFile : kExclusionsFile), tagsFail ? "oldtag\r\n" : "oldexclusion\r\n");
    EXPECT_EQ(files.ReadFile(tagsFail ? kExclusionsFile : kTagsFile), "newline\r\n");
    EXPECT_EQ(tagsFail ? definitions.Tags().Lines() : definitions.Exclusions().Lines(),
              std::vector<std::string>{tagsFail ? "oldtag" : "oldexclusion"});
  }
}

TEST_F(DefinitionDownloadTest, BodiesThatAreNoTagListChangeNothing) {
  // The explicit length keeps the embedded NUL inside the string, and a NUL byte makes the body no
  // list.
  internet_.Serve(kHost, "/maltag.dat", std::string("tool\0bar\r\n", 10));
  // A body one byte over the limit is refused too. kRejected means a body arrived but was refused,
  // unlike kFailed.
  internet_.Serve(kHost, "/maltagEx.dat", std::string(kMaxDefinitionBytes + 1, 'a'));
  Download();
  EXPECT_EQ(download_.TagsState(), DefinitionDownloadState::kRejected);
  EXPECT_EQ(download_.ExclusionsState(), DefinitionDownloadState::kRejected);
  EXPECT_EQ(files_.ReadFile(kTagsFile), "oldtag\r\n");
  EXPECT_EQ(files_.ReadFile(kExclusionsFile), "oldexclusion\r\n");
  EXPECT_EQ(definitions_.Tags().Lines(), std::vector<std::string>{"oldtag"});
  EXPECT_EQ(definitions_.Exclusions().Lines(), std::vector<std::string>{"oldexclusion"});
}

TEST_F(DefinitionDownloadTest, NoServerLeavesEverythingAsLoaded) {
  Download();  // the host is unknown: no connection
  EXPECT_EQ(download_.TagsState(), DefinitionDownloadState::kFailed);
  EXPECT_EQ(download_.ExclusionsState(), DefinitionDownloadState::kFailed);
  EXPECT_EQ(files_.ReadFile(kTagsFile), "oldtag\r\n");
  EXPECT_EQ(definitions_.Tags().Lines(), std::vector<std::string>{"oldtag"});
}

}  // namespace
}  // namespace veltrane
