// The HTTP seam: one request to a web server, sent and read in the steps
// that the transfer logic (platform/http_get.h) takes on its worker thread.
// The Win32 implementation goes through WinInet (session, connection,
// request; port 80, plain HTTP); the fake serves scripted responses.
// Failure contract: nothing throws; a request that cannot be opened or sent
// is nullptr, queries give nullopt, reads give nullopt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace veltrane {

struct HttpRequest {
  std::string host;         // handed to the connection unchanged ("name" or "name:port"); port 80 is used
  std::string path;         // the object, from its "/" on
  std::string agent;        // user agent; "" sends none
  std::string userName;     // "" for none
  std::string password;     // "" for none
  std::string referer;      // "" for none
  std::string acceptTypes;  // the one entry of the accepted types
  std::string postQuery;    // non-empty: POST with this form body; otherwise GET
  bool useCache = false;    // false: a fresh download (INTERNET_FLAG_RELOAD)
};

// A request that was sent and whose response can be read. Used by one
// thread at a time.
class HttpResponse {
 public:
  virtual ~HttpResponse() = default;
  // The status code of the response; nullopt when unknown.
  virtual std::optional<int> StatusCode() = 0;
  // The Content-Length header as the server sent it; nullopt when absent.
  virtual std::optional<std::string> ContentLength() = 0;
  // Moves the read position to offset bytes from the start of the body.
  virtual bool SetReadPosition(uint64_t offset) = 0;
  // Reads up to size bytes into buffer: the count read, 0 at the end of the
  // body, nullopt when the read failed.
  virtual std::optional<size_t> Read(char* buffer, size_t size) = 0;
};

// Thread-safe: each transfer's worker thread opens its own requests.
class HttpService {
 public:
  virtual ~HttpService() = default;
  // Opens a session and a connection to request.host, opens the request and
  // sends it. nullptr when any step fails (unknown host, no connection).
  virtual std::unique_ptr<HttpResponse> Send(const HttpRequest& request) = 0;
};

}  // namespace veltrane
