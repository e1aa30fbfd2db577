/*
 * Sends one HTTP request through WinInet and returns a response object that keeps the session,
 * connection and request handles alive while the caller reads. Send opens the three handles in
 * turn, each from the one before, and returns nullptr at the first failure. The InternetHandle
 * wrappers then close whatever was already opened. On success the handles move into ResponseWin32,
 * which answers status, length, seek and read calls on the request handle and closes request,
 * connection and session in that order.
 */
#include "platform/win32/http_win32.h"

#include "platform/win32/windows_win32.h"

#include <wininet.h>

#include <iterator>
#include <string>
#include <utility>

#include "platform/win32/wide_text_win32.h"

namespace veltrane {
namespace {

// A WinInet handle, closed once.
class InternetHandle {
 public:
  InternetHandle() = default;
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  ~InternetHandle() { Reset(); }
  // The moved-from wrapper is left null, so only one wrapper ever closes a given handle.
  InternetHandle(InternetHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  InternetHandle& operator=(InternetHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset() {
    if (handle_ != nullptr) InternetCloseHandle(std::exchange(handle_, nullptr));
  }

 private:
  HINTERNET handle_ = nullptr;
};

// An empty string becomes nullptr, so WinInet uses its own default instead of an empty agent, user
// name, password or referer.
const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

class ResponseWin32 final : public HttpResponse {
 public:
  ResponseWin32(InternetHandle session, InternetHandle connection, InternetHandle request)
      : session_(std::move(session)), connection_(std::move(connection)), request_(std::move(request)) {}
  // The request, the connection and the session, in that order.
  ~ResponseWin32() override {
    request_.Reset();
    connection_.Reset();
    session_.Reset();
  }

  std::optional<int> StatusCode() override {
    DWORD status = 0;
    DWORD size = sizeof(status);
    // With HTTP_QUERY_FLAG_NUMBER the status arrives as a DWORD in status. Returns nullopt when
    // the query fails, for example if no response was received.
    if (!HttpQueryInfoW(request_.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
      return std::nullopt;
    }
    return static_cast<int>(status);
  }

  std::optional<std::string> ContentLength() override {
    wchar_t buffer[32] = {};  // 64 bytes
    DWORD size = sizeof(buffer);
    if (!HttpQueryInfoW(request_.Get(), HTTP_QUERY_CONTENT_LENGTH, buffer, &size, nullptr)) return std::nullopt;
    // On success size holds the bytes written without the terminator, so dividing by
    // sizeof(wchar_t) gives the character count.
    return FromWide(std::wstring_view(buffer, size / sizeof(wchar_t)));
  }

  bool SetReadPosition(uint64_t offset) override {
    // InternetSetFilePointer takes a signed LONG, and 0x7FFFFFFF is its largest positive value.
    // Larger offsets are refused rather than truncated by the cast.
    if (offset > 0x7FFFFFFF) return false;
    return InternetSetFilePointer(request_.Get(), static_cast<LONG>(offset), nullptr, FILE_BEGIN, 0) !=
           INVALID_SET_FILE_POINTER;
  }

  std::optional<size_t> Read(char* buffer, size_t size) override {
    DWORD read = 0;
    // A true result with read == 0 marks the end of the body, and the caller sees 0.
    if (!InternetReadFile(request_.Get(), buffer, static_cast<DWORD>(size), &read)) return std::nullopt;
    return static_cast<size_t>(read);
  }

 private:
  InternetHandle session_;
  InternetHandle connection_;
  InternetHandle request_;
};

}  // namespace

std::unique_ptr<HttpResponse> HttpServiceWin32::Send(const HttpRequest& request) {
  const std::wstring agent = ToWide(request.agent);
  // INTERNET_OPEN_TYPE_PRECONFIG takes the proxy setup from the system configuration.
  InternetHandle session(InternetOpenW(OrNull(agent), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return nullptr;
  const std::wstring host = ToWide(request.host);
  const std::wstring userName = ToWide(request.userName);
  const std::wstring password = ToWide(request.password);
  InternetHandle connection(InternetConnectW(session.Get(), host.c_str(), INTERNET_DEFAULT_HTTP_PORT,
                                             OrNull(userName), OrNull(password), INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return nullptr;

  // A non-empty postQuery alone selects POST. An empty one gives GET with no body.
  const bool post = !request.postQuery.empty();
  const std::wstring path = ToWide(request.path);
  const std::wstring referer = ToWide(request.referer);
  // The list of accepted types holds one entry.
  const std::wstring accept = L"Accept: " + ToWide(request.acceptTypes);
  const wchar_t* acceptTypes[] = {accept.c_str(), nullptr};
  InternetHandle httpRequest(HttpOpenRequestW(connection.Get(), post ? L"POST" : L"GET", path.c_str(), L"HTTP/1.0",
                                              OrNull(referer), acceptTypes,
                                              request.useCache ? 0 : INTERNET_FLAG_RELOAD, 0));
  if (!httpRequest) return nullptr;

  BOOL sent = FALSE;
  if (post) {
    static constexpr wchar_t kFormHeader[] = L"Content-Type: application/x-www-form-urlencoded";
    // The send call takes a non-const pointer for the body, so a mutable copy is passed.
    std::string body = request.postQuery;
    sent = HttpSendRequestW(httpRequest.Get(), kFormHeader, static_cast<DWORD>(std::size(kFormHeader) - 1),
                            body.data(), static_cast<DWORD>(body.size()));
  } else {
    sent = HttpSendRequestW(httpRequest.Get(), nullptr, 0, nullptr, 0);
  }
  if (!sent) return nullptr;
  // Ownership of all three handles passes to the response. Every earlier return lets the locals
  // close whatever was opened.
  return std::make_unique<ResponseWin32>(std::move(session), std::move(connection), std::move(httpRequest));
}

}  // namespace veltrane
