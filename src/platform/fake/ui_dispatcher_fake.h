// FakeUiDispatcher: the calls of worker threads wait in a queue until the
// test's thread (the user-interface thread here) runs them. Timers wait
// until the test fires them.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui_dispatcher.h"

namespace veltrane {

class FakeUiDispatcher : public UiDispatcher {
 public:
  // The thread that makes the dispatcher is its user-interface thread.
  FakeUiDispatcher();
  // Drops the waiting calls and releases blocked senders.
  ~FakeUiDispatcher() override;

  void Post(std::function<void()> call) override;
  void Send(std::function<void()> call) override;
  void ProcessPending() override;
  bool WaitAndProcess(int timeoutMilliseconds) override;
  void PostAfter(int milliseconds, std::function<void()> call) override;

  // Runs calls as they come until done() holds; false when nothing came for
  // a long time (a hang in the code under test, reported by the test).
  bool RunUntil(const std::function<bool()>& done);

  // The delays of the timers not yet fired, in the order they were set.
  std::vector<int> TimerDelays() const;
  // Fires the waiting timers, in the order they were set.
  void FireTimers();

  std::thread::id UiThread() const { return uiThread_; }
  // Calls run by a thread other than the user-interface thread (must stay 0).
  int CallsOffUiThread() const { return callsOffUiThread_; }

 private:
  struct Item {
    std::function<void()> call;
    bool* done = nullptr;  // Send: set when it has run
  };
  void RunItem(Item& item);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> queue_;
  std::vector<std::pair<int, std::function<void()>>> timers_;
  std::thread::id uiThread_;
  int callsOffUiThread_ = 0;
  bool shutDown_ = false;
};

}  // namespace veltrane
