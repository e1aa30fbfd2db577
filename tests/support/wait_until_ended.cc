// A helper program for the process tests: it waits until it is ended (or
// for ten minutes at most, so that a failed test leaves nothing behind).
#include <windows.h>

int main() {
  Sleep(10 * 60 * 1000);
  return 0;
}
