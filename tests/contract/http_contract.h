// The HTTP contract: what the transfer logic relies on from an HttpService,
// run against the scripted fake and against WinInet with the loopback test
// server (tests/e2e/http_test_server.py), which serve the same resources:
//   "/text"      200, "first line\r\nsecond line\r\n" with its Content-Length
//   "/nolength"  200, "no length here\r\n" without a Content-Length
//   "/missing"   404 with a page
//   "/short"     200, Content-Length 1000, but only "0123456789" before the end
// and a host at which nothing answers ("127.0.0.2").
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/http.h"

namespace veltrane {

struct HttpContractFactory {
  std::string name;  // test-name suffix: letters, digits and '_' only
  // The service, or nullptr when no server is there (the cases are skipped).
  std::function<std::shared_ptr<HttpService>()> make;
  // The host that serves the resources above.
  std::function<std::string()> host;
};

inline std::ostream& operator<<(std::ostream& out, const HttpContractFactory& factory) {
  return out << factory.name;
}

inline std::string HttpContractName(const ::testing::TestParamInfo<HttpContractFactory>& info) {
  return info.param.name;
}

class HttpContractTest : public ::testing::TestWithParam<HttpContractFactory> {
 protected:
  void SetUp() override;
  std::unique_ptr<HttpResponse> Get(const std::string& path);

  std::shared_ptr<HttpService> http_;
  std::string host_;
};

}  // namespace veltrane
