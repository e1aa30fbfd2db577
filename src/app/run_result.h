// What a scan run or a clean run did, for the caller that reports it (the
// console front-end takes its exit code from these, never from the texts
// shown to the user).
#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace veltrane {

struct [[nodiscard]] CleanResult {
  Status status;          // a failure to save the log (it is then not opened)
  int cleaned = 0;        // ticked objects removed
  int failed = 0;         // ticked objects that could not be removed
  int notReached = 0;     // ticked objects left when the clean was stopped
  std::string logPath;    // the saved log; "" when it was not saved

  bool ok() const { return status.ok(); }
  const std::string& error() const { return status.error(); }
};

struct [[nodiscard]] ScanResult {
  Status status;          // a failure to save the log; the run ended there
  bool started = false;   // false: the click answered an abort question or was refused
  bool aborted = false;
  int found = 0;          // objects found
  std::optional<CleanResult> clean;  // the clean the removal offer started
  std::string logPath;    // the saved log (the clean's when it ran); "" when none was saved

  bool ok() const { return status.ok(); }
  const std::string& error() const { return status.error(); }
};

}  // namespace veltrane
