/*
 * Serves scripted HTTP responses for tests. Send records every request under the mutex and returns
 * nullptr for an unknown host. Otherwise it copies the matching FakeResource, or a 404 page, into
 * a Response object. Each Response reads through FakeInternet::Read, which logs the requested
 * size, may park the calling thread at the hold gate, and copies bytes from the response's own
 * body at its own position. One mutex guards all shared state, and changed_ wakes both readers
 * waiting for ReleaseReads and tests waiting in WaitForHeldRead. Send raises openResponses_ and
 * each Response destructor lowers it, so FakeInternet must outlive every response it hands out.
 */
#include "platform/fake/http_fake.h"

#include <algorithm>
#include <cstring>

namespace veltrane {

class FakeInternet::Response : public HttpResponse {
 public:
  // Each response holds its own copy of the resource, so a later Serve or Remove for the same path
  // leaves a response already sent unchanged.
  Response(FakeInternet& owner, FakeResource resource) : owner_(owner), resource_(std::move(resource)) {}
  ~Response() override {
    std::lock_guard<std::mutex> lock(owner_.mutex_);
    // Balances the increment in Send, under the shared mutex because OpenResponses may be read on
    // another thread.
    --owner_.openResponses_;
  }
  std::optional<int> StatusCode() override { return resource_.status; }
  std::optional<std::string> ContentLength() override {
    if (!resource_.sendLength) return std::nullopt;
    // An explicit header text wins even when it disagrees with the body, for example "100" for a
    // 10-byte body.
    if (resource_.contentLength) return resource_.contentLength;
    return std::to_string(resource_.body.size());
  }
  bool SetReadPosition(uint64_t offset) override {
    // An offset equal to the body size is accepted and makes the next read return 0.
    if (offset > resource_.body.size()) return false;
    position_ = static_cast<size_t>(offset);
    return true;
  }
  std::optional<size_t> Read(char* buffer, size_t size) override {
    return owner_.Read(resource_, position_, buffer, size);
  }

 private:
  FakeInternet& owner_;
  FakeResource resource_;
  size_t position_ = 0;
};

void FakeInternet::AddHost(const std::string& host) {
  std::lock_guard<std::mutex> lock(mutex_);
  hosts_.insert(host);
}

void FakeInternet::Serve(const std::string& host, const std::string& path, FakeResource resource) {
  std::lock_guard<std::mutex> lock(mutex_);
  hosts_.insert(host);
  resources_[{host, path}] = std::move(resource);
}

void FakeInternet::Serve(const std::string& host, const std::string& path, std::string body) {
  FakeResource resource;
  resource.body = std::move(body);
  Serve(host, path, std::move(resource));
}

void FakeInternet::Remove(const std::string& host, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  resources_.erase({host, path});
}

void FakeInternet::HoldReads() {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = true;
}

void FakeInternet::ReleaseReads() {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = false;
  changed_.notify_all();
}

void FakeInternet::WaitForHeldRead() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns at once if a read is already parked; otherwise the predicate is rechecked on each
  // notify from Read.
  changed_.wait(lock, [this] { return waitingAtGate_ > 0; });
}

std::vector<HttpRequest> FakeInternet::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<size_t> FakeInternet::ReadSizes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readSizes_;
}

int FakeInternet::OpenResponses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return openResponses_;
}

std::unique_ptr<HttpResponse> FakeInternet::Send(const HttpRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(request);
  // The request is logged before the host check, so Requests() also lists requests to unreachable
  // hosts.
  if (hosts_.count(request.host) == 0) return nullptr;
  FakeResource resource;
  const auto found = resources_.find({request.host, request.path});
  if (found != resources_.end()) {
    resource = found->second;
  } else {
    resource.status = 404;
    resource.body = "<html><body>Not Found</body></html>";
  }
  ++openResponses_;
  return std::make_unique<Response>(*this, std::move(resource));
}

std::optional<size_t> FakeInternet::Read(const FakeResource& resource, size_t& position, char* buffer,
                                         size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  readSizes_.push_back(size);
  if (held_) {
    // Counting the waiter and notifying lets WaitForHeldRead return while this thread stays
    // blocked until ReleaseReads clears held_.
    ++waitingAtGate_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !held_; });
    --waitingAtGate_;
  }
  // Checked after the gate, so a held failing read still waits before it fails.
  if (resource.failReads) return std::nullopt;
  // closeAfter caps the readable end. With a 10-byte body, closeAfter 4, position 0 and size 8,
  // count is 4 and the next read gives 0, as when a server closes early.
  const size_t end = std::min(resource.body.size(), resource.closeAfter.value_or(resource.body.size()));
  const size_t count = position < end ? std::min(size, end - position) : 0;
  if (count > 0) std::memcpy(buffer, resource.body.data() + position, count);
  position += count;
  return count;
}

}  // namespace veltrane
