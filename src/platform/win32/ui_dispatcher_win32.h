// The user-interface dispatcher: a hidden message-only window, made on the
// user-interface thread, that receives posted calls as window messages.
// Send uses SendMessage, which blocks the worker until the user-interface
// thread has run the call (it runs whenever that thread takes messages).
// Free of Windows headers, so front-ends stay platform-free.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/ui_dispatcher.h"

namespace veltrane {

class UiDispatcherWin32 final : public UiDispatcher {
 public:
  // Makes the window on the calling thread, which becomes the
  // user-interface thread. When the window cannot be made, calls are run
  // nowhere: posts are dropped and sends return at once.
  UiDispatcherWin32();
  ~UiDispatcherWin32() override;
  UiDispatcherWin32(const UiDispatcherWin32&) = delete;
  UiDispatcherWin32& operator=(const UiDispatcherWin32&) = delete;

  bool IsValid() const;

  void Post(std::function<void()> call) override;
  void Send(std::function<void()> call) override;
  void ProcessPending() override;
  bool WaitAndProcess(int timeoutMilliseconds) override;
  void PostAfter(int milliseconds, std::function<void()> call) override;

 private:
  struct Window;
  std::unique_ptr<Window> window_;
};

}  // namespace veltrane
