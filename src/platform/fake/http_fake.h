// FakeInternet: a scripted web. Each resource is served by host and path
// with a status, a body, and a Content-Length that may be left out, be
// wrong, or promise more than the server sends before it closes. An unknown
// host cannot be reached (Send gives nullptr); an unknown path on a known
// host answers 404. Reads can be held at a gate, so that a test can act
// while a worker thread waits inside a transfer. Thread-safe.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/http.h"

namespace veltrane {

struct FakeResource {
  int status = 200;
  std::string body;
  // The Content-Length header: the body's size when unset and sendLength.
  std::optional<std::string> contentLength;
  bool sendLength = true;
  // The server closes after this many bytes of the body.
  std::optional<size_t> closeAfter;
  bool failReads = false;  // every read fails
};

class FakeInternet : public HttpService {
 public:
  void AddHost(const std::string& host);
  // Adds the host too.
  void Serve(const std::string& host, const std::string& path, FakeResource resource);
  void Serve(const std::string& host, const std::string& path, std::string body);
  void Remove(const std::string& host, const std::string& path);

  // While held, every read waits at the gate; ReleaseReads lets them go on.
  void HoldReads();
  void ReleaseReads();
  // Blocks until a read waits at the held gate.
  void WaitForHeldRead();

  std::vector<HttpRequest> Requests() const;
  // The sizes that reads asked for, in order.
  std::vector<size_t> ReadSizes() const;
  int OpenResponses() const;  // responses not yet closed

  std::unique_ptr<HttpResponse> Send(const HttpRequest& request) override;

 private:
  class Response;
  std::optional<size_t> Read(const FakeResource& resource, size_t& position, char* buffer, size_t size);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> hosts_;
  std::map<std::pair<std::string, std::string>, FakeResource> resources_;
  std::vector<HttpRequest> requests_;
  std::vector<size_t> readSizes_;
  bool held_ = false;
  int waitingAtGate_ = 0;
  int openResponses_ = 0;
};

}  // namespace veltrane
