// HttpGet: downloads one HTTP resource on a worker thread, into a text kept
// in memory (GetString) or into a file (GetFile), and reports progress,
// completion and failure through handlers that run on the user-interface
// thread (through the UiDispatcher). One transfer at a time per component.
//
// Failure contract: nothing throws, also not out of the worker; every
// failure of a started transfer ends in onError. Exactly one of onDoneFile,
// onDoneString and onError follows every transfer that was started (none
// when that handler is empty). A transfer fails on: no connection or unknown
// host; a status that is not 2xx (an error page is never a result); a
// Content-Length that is missing while binaryData is set, or that is not a
// number; fewer or more bytes than the Content-Length (for text as for
// files); an empty text; a body over kMaxHttpBodyBytes; a file that cannot
// be written; cancellation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/ui_dispatcher.h"

namespace veltrane {

// Bytes asked for by one read.
inline constexpr size_t kHttpChunkSize = 4097;
// A body larger than this fails the transfer rather than filling memory.
inline constexpr int64_t kMaxHttpBodyBytes = int64_t{256} * 1024 * 1024;

struct UrlParts {
  std::string host;
  std::string path;
  friend bool operator==(const UrlParts&, const UrlParts&) = default;
};

// "http://" (in any letter case, found anywhere in the URL) drops the URL's
// first seven characters; the host is the text up to the first "/", the path
// the rest from that "/" on. A URL without "/" gives an empty host and the
// whole text as path. Other schemes are not recognised ("https://a/b" gives
// the host "https:").
UrlParts SplitUrl(std::string_view url);

class HttpGet {
 public:
  // total size (from the Content-Length, or the length of the part read),
  // bytes read so far.
  using ProgressHandler = std::function<void(int64_t totalSize, int64_t bytesRead)>;
  using DoneFileHandler = std::function<void(const std::string& fileName, int64_t fileSize)>;
  using DoneStringHandler = std::function<void(const std::string& result)>;
  using ErrorHandler = std::function<void()>;

  // The services are used until every transfer of this component has ended
  // (they live as long as the program). files takes the downloaded file on
  // the user-interface thread.
  HttpGet(HttpService& http, UiDispatcher& dispatcher, FileSystem& files);
  // Cancels a running transfer; its handlers are not called any more.
  ~HttpGet();
  HttpGet(const HttpGet&) = delete;
  HttpGet& operator=(const HttpGet&) = delete;

  // Properties, copied by the transfer when it starts.
  std::string acceptTypes = "*/*";
  std::string agent = "Orlenvik HTTPGet";  // "" sends none
  bool binaryData = false;  // the response must state its length
  std::string url;          // "http://" host "/" path
  bool useCache = false;    // false forces a fresh download
  std::string fileName;     // target of GetFile
  std::string userName;
  std::string password;
  std::string postQuery;  // non-empty: sent as a form body with POST
  std::string referer;
  int posIndex = 0;         // 1, 2, 3: only that third of the resource; otherwise all of it
  bool waitThread = false;  // GetFile waits for the end; GetString runs the waiting messages once

  ProgressHandler onProgress;  // after every chunk
  DoneFileHandler onDoneFile;
  DoneStringHandler onDoneString;
  ErrorHandler onError;

  // Start a transfer; do nothing while one of this component runs.
  void GetFile();
  void GetString();
  // Asks the running transfer to stop; it ends with onError.
  void CancelTransfer();

  bool IsRunning() const { return running_ != nullptr; }
  // The outcome of the last completed transfer.
  bool LastSucceeded() const { return lastSucceeded_; }

 private:
  struct Transfer;
  void Start(bool toFile);
  void Complete(Transfer& transfer);
  static void Run(const std::shared_ptr<Transfer>& transfer, HttpService& http, UiDispatcher& dispatcher);

  HttpService& http_;
  UiDispatcher& dispatcher_;
  FileSystem& files_;
  std::shared_ptr<Transfer> running_;
  bool lastSucceeded_ = false;
};

}  // namespace veltrane
