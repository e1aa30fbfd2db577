/*
 * Prints status texts to standard error. It skips empty texts, the application title and repeats
 * of the last printed text, and throttles output to one print per interval.
 */
#include "cli/console_status_line.h"

#include <utility>

#include "engine/constants.h"

namespace veltrane {

ConsoleStatusLine::ConsoleStatusLine(ConsoleOutput& out, std::function<int64_t()> now, int64_t intervalMs)
    : out_(out), now_(std::move(now)), intervalMs_(intervalMs) {}

void ConsoleStatusLine::SetText(std::string_view text) {
  text_ = text;
  if (text_.empty() || text_ == kApplicationTitle || (hasPrinted_ && text_ == printed_)) return;
  const int64_t now = now_();
  // With an interval of 500, a text printed at 1000 blocks a new text at 1300, but one at 1500
  // prints.
  if (hasPrinted_ && now - printedAt_ < intervalMs_) return;
  out_.Err(text_ + "\n");
  printed_ = text_;
  printedAt_ = now;
  hasPrinted_ = true;
}

}  // namespace veltrane
