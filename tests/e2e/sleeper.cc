// A stand-in for a running adware program in the clean's end-to-end test:
// it only waits, so that the clean has a process to end.
#include <chrono>
#include <thread>

int main() {
  std::this_thread::sleep_for(std::chrono::minutes(10));
  return 0;
}
