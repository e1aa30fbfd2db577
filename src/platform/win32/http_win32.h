// The HTTP service over WinInet: a session (preconfigured proxy settings),
// a connection on port 80 and an HTTP/1.0 request per Send. Keeps no state
// of its own, so transfers on several worker threads don't meet here.
#pragma once

#include "platform/http.h"

namespace veltrane {

class HttpServiceWin32 final : public HttpService {
 public:
  std::unique_ptr<HttpResponse> Send(const HttpRequest& request) override;
};

}  // namespace veltrane
