#include "platform/http_get.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace veltrane {
namespace {

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The Content-Length as a number; nullopt when it is not a plain decimal.
std::optional<int64_t> ParseLength(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

UrlParts SplitUrl(std::string_view url) {
  std::string_view rest = url;
  if (AsciiLower(url).find("http://") != std::string::npos) rest.remove_prefix(std::min<size_t>(7, rest.size()));
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return UrlParts{"", std::string(rest)};
  return UrlParts{std::string(rest.substr(0, slash)), std::string(rest.substr(slash))};
}

// What one transfer shares between the component (user-interface thread)
// and its worker. The worker writes the results; the component reads them
// in the completion, which the worker posts as its last act.
struct HttpGet::Transfer {
  // Copies of the properties, taken at the start.
  HttpRequest request;
  std::string fileName;
  bool binaryData = false;
  int posIndex = 0;
  bool toFile = false;
  ProgressHandler onProgress;

  std::atomic<bool> terminate{false};
  // User-interface thread only: the component, or nullptr once it is gone.
  HttpGet* owner = nullptr;

  // Written by the worker.
  bool success = false;
  std::string data;
  int64_t totalSize = 0;
  int64_t bytesRead = 0;
};

HttpGet::HttpGet(HttpService& http, UiDispatcher& dispatcher, FileSystem& files)
    : http_(http), dispatcher_(dispatcher), files_(files) {}

HttpGet::~HttpGet() {
  if (running_) {
    running_->owner = nullptr;
    running_->terminate = true;
  }
}

void HttpGet::GetFile() {
  if (running_) return;
  Start(true);
  if (waitThread) {
    while (running_) dispatcher_.WaitAndProcess(100);
  }
}

void HttpGet::GetString() {
  if (running_) return;
  Start(false);
  if (waitThread) dispatcher_.ProcessPending();
}

void HttpGet::CancelTransfer() {
  if (!running_) return;
  running_->terminate = true;
  lastSucceeded_ = false;
}

void HttpGet::Start(bool toFile) {
  auto transfer = std::make_shared<Transfer>();
  const UrlParts parts = SplitUrl(url);
  transfer->request = HttpRequest{parts.host, parts.path, agent,       userName, password,
                                  referer,    acceptTypes, postQuery, useCache};
  transfer->fileName = fileName;
  transfer->binaryData = binaryData;
  transfer->posIndex = posIndex;
  transfer->toFile = toFile;
  transfer->onProgress = onProgress;
  transfer->owner = this;
  running_ = transfer;

  HttpService* http = &http_;
  UiDispatcher* dispatcher = &dispatcher_;
  const auto postCompletion = [transfer, dispatcher] {
    dispatcher->Post([transfer] {
      if (transfer->owner != nullptr) transfer->owner->Complete(*transfer);
    });
  };
  // The worker is detached only once it runs: MinGW's threads can lose the
  // start of a thread that is detached before it has begun.
  struct StartSignal {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
  };
  auto startSignal = std::make_shared<StartSignal>();
  try {
    std::thread worker([transfer, http, dispatcher, postCompletion, startSignal]() noexcept {
      {
        std::lock_guard<std::mutex> lock(startSignal->mutex);
        startSignal->started = true;
        startSignal->changed.notify_all();
      }
      try {
        Run(transfer, *http, *dispatcher);
      } catch (...) {
        transfer->success = false;
      }
      // The last act: the completion runs on the user-interface thread once
      // everything the worker opened is closed.
      postCompletion();
    });
    {
      std::unique_lock<std::mutex> lock(startSignal->mutex);
      startSignal->changed.wait(lock, [&startSignal] { return startSignal->started; });
    }
    worker.detach();
  } catch (...) {
    // No thread to be had: the transfer fails like any other.
    transfer->success = false;
    postCompletion();
  }
}

void HttpGet::Complete(Transfer& transfer) {
  if (running_.get() != &transfer) return;
  running_ = nullptr;
  bool success = transfer.success && !transfer.terminate;
  // The file is written whole once the transfer is complete, so a failed
  // download never leaves a part of a file behind.
  if (success && transfer.toFile) success = files_.WriteFile(transfer.fileName, transfer.data);
  lastSucceeded_ = success;
  if (!success) {
    if (onError) onError();
  } else if (transfer.toFile) {
    if (onDoneFile) onDoneFile(transfer.fileName, transfer.totalSize);
  } else {
    if (onDoneString) onDoneString(transfer.data);
  }
}

// The worker's body: every step first looks at the terminate request;
// t.success is set only where the transfer has really succeeded.
void HttpGet::Run(const std::shared_ptr<Transfer>& shared, HttpService& http, UiDispatcher& dispatcher) {
  Transfer& t = *shared;
  const auto terminated = [&t] { return t.terminate.load(); };
  if (terminated()) return;
  std::unique_ptr<HttpResponse> response = http.Send(t.request);
  if (!response || terminated()) return;

  const std::optional<int> status = response->StatusCode();
  if (!status || *status < 200 || *status > 299) return;
  if (terminated()) return;

  const std::optional<std::string> lengthText = response->ContentLength();
  if (!lengthText && t.binaryData) return;
  std::optional<int64_t> contentLength;
  if (lengthText) {
    contentLength = ParseLength(*lengthText);
    if (!contentLength) return;
    t.totalSize = *contentLength;
  }

  const bool partial = t.posIndex >= 1 && t.posIndex <= 3;
  int64_t partLength = 0;
  if (partial) {
    const int64_t third = t.totalSize / 3;
    const int64_t partStart = third * (t.posIndex - 1);
    partLength = t.posIndex == 3 ? t.totalSize - 2 * third : third;
    if (partStart > 0 && !response->SetReadPosition(static_cast<uint64_t>(partStart))) return;
  }
  if (contentLength && *contentLength > kMaxHttpBodyBytes) return;

  t.data.clear();
  t.bytesRead = 0;
  char buffer[kHttpChunkSize];
  for (;;) {
    if (terminated()) return;
    if (partial && t.bytesRead == partLength) break;
    size_t chunk = kHttpChunkSize;
    if (partial && partLength - t.bytesRead < static_cast<int64_t>(chunk)) {
      chunk = static_cast<size_t>(partLength - t.bytesRead);
    }
    const std::optional<size_t> read = response->Read(buffer, chunk);
    if (!read || *read == 0) break;
    t.data.append(buffer, *read);
    t.bytesRead += static_cast<int64_t>(*read);
    if (t.bytesRead > kMaxHttpBodyBytes) return;
    const auto report = [&] {
      if (!t.onProgress) return;
      const int64_t total = t.totalSize;
      const int64_t bytesRead = t.bytesRead;
      dispatcher.Send([shared, total, bytesRead] {
        if (shared->owner != nullptr && shared->onProgress) shared->onProgress(total, bytesRead);
      });
    };
    report();
    if (partial && t.bytesRead == partLength) {
      t.totalSize = t.bytesRead;
      report();
      break;
    }
  }
  if (terminated()) return;
  // A stated length that the body does not fill is a cut-off transfer, for
  // text as for files (a text cut short would pass for a whole list).
  if (t.toFile) {
    t.success = t.totalSize == t.bytesRead;
  } else {
    t.success = t.bytesRead > 0 && (!contentLength || t.totalSize == t.bytesRead);
  }
}

}  // namespace veltrane
