/*
 * Runs calls on the user-interface thread through a hidden message-only window. Post copies the
 * call to the heap and posts its pointer, which the window procedure takes over and frees after
 * running; Send passes a pointer to the caller's own call, kept alive because SendMessageW blocks
 * until it has run. PostAfter keeps one-shot calls in the window's timers map keyed by timer id.
 * The destructor clears the handle first, so later posts and sends do nothing, then frees queued
 * posts unrun.
 */
#include "platform/win32/ui_dispatcher_win32.h"

#include "platform/win32/windows_win32.h"

#include <atomic>
#include <utility>

namespace veltrane {
namespace {

// Both ids are in the WM_APP range, private to this window class.
constexpr UINT kPostedCall = WM_APP + 1;
constexpr UINT kSentCall = WM_APP + 2;
constexpr wchar_t kClassName[] = L"VeltraneUiDispatcher";

}  // namespace

struct UiDispatcherWin32::Window {
  // Read by worker threads: the window's handle, or nullptr once it is gone.
  std::atomic<HWND> handle{nullptr};
  std::map<UINT_PTR, std::function<void()>> timers;
  UINT_PTR nextTimer = 1;

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case kPostedCall: {
        // The unique_ptr frees the heap copy made by Post even if the call throws.
        std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lParam));
        (*call)();
        return 0;
      }
      case kSentCall:
        (*reinterpret_cast<std::function<void()>*>(lParam))();
        return 0;
      case WM_TIMER: {
        auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // After the destructor clears GWLP_USERDATA, late timer messages are ignored.
        if (self == nullptr) return 0;
        // Killed first so each timer fires once; the call is moved out and its entry erased before
        // it runs, so the call may itself add timers through PostAfter.
        KillTimer(hwnd, wParam);
        const auto found = self->timers.find(wParam);
        if (found == self->timers.end()) return 0;
        std::function<void()> call = std::move(found->second);
        self->timers.erase(found);
        call();
        return 0;
      }
      default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
  }
};

UiDispatcherWin32::UiDispatcherWin32() : window_(std::make_unique<Window>()) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &Window::Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);  // fails harmlessly when already registered
  HWND hwnd = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  // Procedure finds this Window through GWLP_USERDATA, which only the WM_TIMER case reads.
  if (hwnd != nullptr) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window_.get()));
  window_->handle = hwnd;
}

UiDispatcherWin32::~UiDispatcherWin32() {
  // exchange makes later Post, Send and PostAfter calls on other threads see nullptr.
  HWND hwnd = window_->handle.exchange(nullptr);
  if (hwnd == nullptr) return;
  // Calls still waiting in the queue are freed, not run.
  MSG message;
  while (PeekMessageW(&message, hwnd, kPostedCall, kPostedCall, PM_REMOVE)) {
    delete reinterpret_cast<std::function<void()>*>(message.lParam);
  }
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  DestroyWindow(hwnd);
}

bool UiDispatcherWin32::IsValid() const { return window_->handle.load() != nullptr; }

void UiDispatcherWin32::Post(std::function<void()> call) {
  HWND hwnd = window_->handle.load();
  if (hwnd == nullptr) return;
  auto* heapCall = new std::function<void()>(std::move(call));
  // A failed post would leave the heap copy with no owner, so it is deleted here.
  if (!PostMessageW(hwnd, kPostedCall, 0, reinterpret_cast<LPARAM>(heapCall))) delete heapCall;
}

void UiDispatcherWin32::Send(std::function<void()> call) {
  HWND hwnd = window_->handle.load();
  if (hwnd == nullptr) return;
  // Returns at once, without running the call, once the window is gone.
  SendMessageW(hwnd, kSentCall, 0, reinterpret_cast<LPARAM>(&call));
}

void UiDispatcherWin32::ProcessPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Re-posted so the outer message loop still sees the quit request; this loop stops there.
      PostQuitMessage(static_cast<int>(message.wParam));  // left for the message loop
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool UiDispatcherWin32::WaitAndProcess(int timeoutMilliseconds) {
  // Sent calls are run inside the wait; posted ones are taken afterwards.
  const DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMilliseconds), QS_ALLINPUT,
                                                 MWMO_INPUTAVAILABLE);
  // Only a timeout or a failed wait gives false; any other wake runs the queue and gives true.
  if (woke == WAIT_TIMEOUT || woke == WAIT_FAILED) return false;
  ProcessPending();
  return true;
}

void UiDispatcherWin32::PostAfter(int milliseconds, std::function<void()> call) {
  HWND hwnd = window_->handle.load();
  if (hwnd == nullptr) return;
  // Ids start at 1 and only grow, so each pending timer has its own entry.
  const UINT_PTR id = window_->nextTimer++;
  window_->timers[id] = std::move(call);
  // A timer that could not be set would never run its call, so the entry is removed.
  if (SetTimer(hwnd, id, static_cast<UINT>(milliseconds), nullptr) == 0) window_->timers.erase(id);
}

}  // namespace veltrane
