// Runs calls on the user-interface thread for other threads: the completion
// and progress of HTTP transfers reach the program this way. The Win32
// dispatcher is a hidden message-only window that receives the calls as
// window messages, so they run wherever the window's messages run (the
// message loop, and the long loops' ProcessPendingMessages); the fake keeps
// a queue that tests drain.
// Failure contract: nothing throws. A dispatcher outlives every transfer
// that was started with it (it is made at start-up and lives until the
// program ends); calls posted after it has shut down are dropped.
#pragma once

#include <functional>

namespace veltrane {

class UiDispatcher {
 public:
  virtual ~UiDispatcher() = default;
  // From any thread: runs call later on the user-interface thread, calls in
  // the order they were posted.
  virtual void Post(std::function<void()> call) = 0;
  // From a worker thread: runs call on the user-interface thread and returns
  // when it has returned (the worker is blocked meanwhile). Returns without
  // running it when the dispatcher has shut down. A sent call may run before
  // calls posted earlier (Windows delivers sent messages first).
  virtual void Send(std::function<void()> call) = 0;
  // On the user-interface thread: runs the calls (and window messages) that
  // are waiting, then returns.
  virtual void ProcessPending() = 0;
  // On the user-interface thread: waits up to timeoutMilliseconds for a call
  // or window message and runs what is waiting then. False when nothing came.
  virtual bool WaitAndProcess(int timeoutMilliseconds) = 0;
  // On the user-interface thread: a one-shot timer that runs call there
  // once, milliseconds from now.
  virtual void PostAfter(int milliseconds, std::function<void()> call) = 0;
};

}  // namespace veltrane
