/*
 * Runs the HTTP contract cases against each parameterised service. SetUp makes the service and
 * host from the factory, Get sends a plain GET for a path on that host, and ReadAll drains a
 * response into a Body. Each case checks the status, the Content-Length as text, and what the
 * reads deliver, including a body cut short and a host where nothing answers.
 */
#include "contract/http_contract.h"

#include <optional>
#include <string>

namespace veltrane {
namespace {

// The whole body as the reads give it: the bytes, and whether the reads
// ended cleanly (0) rather than with a failed read.
struct Body {
  std::string bytes;
  bool endedCleanly = false;
};

Body ReadAll(HttpResponse& response) {
  Body body;
  char buffer[4097];
  // The cap of 10000 reads ends the loop even if a response never returns 0 or a failure; the body
  // is then returned with endedCleanly still false.
  for (int reads = 0; reads < 10000; ++reads) {
    const std::optional<size_t> read = response.Read(buffer, sizeof(buffer));
    // A failed read (no value) ends the body without marking it clean; a read of 0 bytes is the
    // only clean end.
    if (!read) return body;
    if (*read == 0) {
      body.endedCleanly = true;
      return body;
    }
    body.bytes.append(buffer, *read);
  }
  return body;
}

}  // namespace

void HttpContractTest::SetUp() {
  http_ = GetParam().make();
  // A null service from the factory skips the case instead of failing it.
  if (!http_) GTEST_SKIP() << "no test server (tests/e2e/http_e2e.sh starts one)";
  host_ = GetParam().host();
}

std::unique_ptr<HttpResponse> HttpContractTest::Get(const std::string& path) {
  HttpRequest request;
  request.host = host_;
  request.path = path;
  request.agent = "Orlenvik HTTPGet";
  request.acceptTypes = "*/*";
  return http_->Send(request);
}

TEST_P(HttpContractTest, ResponseWithLengthIsReadWhole) {
  auto response = Get("/text");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->StatusCode(), 200);
  // ContentLength gives the header as text, not a number, so it is compared with a string.
  EXPECT_EQ(response->ContentLength(), "25");
  const Body body = ReadAll(*response);
  EXPECT_EQ(body.bytes, "first line\r\nsecond line\r\n");
  EXPECT_TRUE(body.endedCleanly);
}

TEST_P(HttpContractTest, ResponseWithoutLengthHasNone) {
  auto response = Get("/nolength");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->StatusCode(), 200);
  EXPECT_EQ(response->ContentLength(), std::nullopt);
  EXPECT_EQ(ReadAll(*response).bytes, "no length here\r\n");
}

TEST_P(HttpContractTest, ErrorStatusIsReported) {
  auto response = Get("/missing");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->StatusCode(), 404);
}

TEST_P(HttpContractTest, ResponseCutShortEndsTheReads) {
  auto response = Get("/short");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->ContentLength(), "1000");
  // The reads end (cleanly or not) after the bytes that came.
  EXPECT_EQ(ReadAll(*response).bytes, "0123456789");
}

TEST_P(HttpContractTest, HostThatDoesNotAnswerGivesNoResponse) {
  HttpRequest request;
  request.host = "127.0.0.2";
  request.path = "/text";
  EXPECT_EQ(http_->Send(request), nullptr);
}

}  // namespace veltrane
