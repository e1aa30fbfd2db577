/*
 * Queues calls from worker threads under one mutex until the test's thread drains them with
 * ProcessPending, WaitAndProcess or RunUntil. Send also blocks its caller on the shared condition
 * variable until its item has run. PostAfter only stores a call with its delay, and the call runs
 * when the test calls FireTimers.
 */
#include "platform/fake/ui_dispatcher_fake.h"

#include <chrono>
#include <utility>

namespace veltrane {

FakeUiDispatcher::FakeUiDispatcher() : uiThread_(std::this_thread::get_id()) {}

FakeUiDispatcher::~FakeUiDispatcher() {
  std::lock_guard<std::mutex> lock(mutex_);
  shutDown_ = true;
  // Each waiting Send is marked done and woken, so a blocked sender returns instead of waiting for
  // an item that will never run.
  for (Item& item : queue_) {
    if (item.done != nullptr) *item.done = true;
  }
  queue_.clear();
  changed_.notify_all();
}

void FakeUiDispatcher::Post(std::function<void()> call) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (shutDown_) return;
  queue_.push_back(Item{std::move(call), nullptr});
  changed_.notify_all();  // under the lock: the dispatcher may be gone right after
}

void FakeUiDispatcher::Send(std::function<void()> call) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (shutDown_) return;
  bool done = false;
  queue_.push_back(Item{std::move(call), &done});
  changed_.notify_all();
  // Send reads done only under the mutex, and RunItem takes that mutex to set it, so the wakeup
  // cannot be missed.
  changed_.wait(lock, [&done] { return done; });
}

void FakeUiDispatcher::RunItem(Item& item) {
  if (std::this_thread::get_id() != uiThread_) ++callsOffUiThread_;
  item.call();
  if (item.done != nullptr) {
    std::lock_guard<std::mutex> lock(mutex_);
    *item.done = true;
    changed_.notify_all();
  }
}

void FakeUiDispatcher::ProcessPending() {
  std::deque<Item> waiting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping the queue out lets the calls run without the lock held. A call that posts again
    // lands in queue_ and waits for the next drain.
    waiting.swap(queue_);
  }
  for (Item& item : waiting) RunItem(item);
}

bool FakeUiDispatcher::WaitAndProcess(int timeoutMilliseconds) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // This returns false only when the queue stays empty for the whole timeout. Items already
    // waiting return at once.
    if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [this] { return !queue_.empty(); })) {
      return false;
    }
  }
  ProcessPending();
  return true;
}

void FakeUiDispatcher::PostAfter(int milliseconds, std::function<void()> call) {
  std::lock_guard<std::mutex> lock(mutex_);
  timers_.emplace_back(milliseconds, std::move(call));
}

bool FakeUiDispatcher::RunUntil(const std::function<bool()>& done) {
  constexpr int kHangMilliseconds = 60000;
  while (!done()) {
    if (!WaitAndProcess(kHangMilliseconds)) return false;
  }
  return true;
}

std::vector<int> FakeUiDispatcher::TimerDelays() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> delays;
  for (const auto& timer : timers_) delays.push_back(timer.first);
  return delays;
}

void FakeUiDispatcher::FireTimers() {
  std::vector<std::pair<int, std::function<void()>>> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Timers set by the fired calls wait for the next FireTimers.
    due.swap(timers_);
  }
  for (auto& timer : due) timer.second();
}

}  // namespace veltrane
