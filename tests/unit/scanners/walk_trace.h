// What a walk shows, in the order it shows it: each pending-messages call
// ("pump"), then what came after it and before the next one: the checked
// count, new list1 rows, log lines and status-line texts. Pins down the order
// of a walk's visits and results.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "platform/fake/ui_fake.h"
#include "support/fake_main_view.h"

namespace veltrane {

class WalkTrace {
 public:
  // Takes over the pump's hook and traces from here on; onPump, when given,
  // runs after each call is traced with the call's 1-based number in the
  // trace (for example to click Abort).
  WalkTrace(FakeMainView& window, EngineState& state, std::function<void(int call)> onPump = {})
      : window_(window),
        state_(state),
        checkedSeen_(window.label2.History().size()),
        rowsSeen_(static_cast<size_t>(window.list1.RowCount())),
        logSeen_(static_cast<size_t>(state.scanLog.Count())),
        statusSeen_(window.sb1.History().size()) {
    window_.pump.SetHook([this, onPump = std::move(onPump)](int) {
      Flush();
      events_.push_back("pump");
      if (onPump) onPump(++calls_);
    });
  }

  std::vector<std::string> Events() {
    Flush();
    return events_;
  }

 private:
  void Flush() {
    const auto& checked = window_.label2.History();
    for (; checkedSeen_ < checked.size(); ++checkedSeen_) events_.push_back("checked " + checked[checkedSeen_]);
    for (; rowsSeen_ < static_cast<size_t>(window_.list1.RowCount()); ++rowsSeen_) {
      const int row = static_cast<int>(rowsSeen_);
      events_.push_back("row " + window_.list1.Caption(row) + " | " + window_.list1.SubItem(row, 1));
    }
    for (; logSeen_ < static_cast<size_t>(state_.scanLog.Count()); ++logSeen_) {
      const std::string& line = state_.scanLog[static_cast<int>(logSeen_)];
      const size_t text = line.find(": ");
      events_.push_back("log" + line.substr(text == std::string::npos ? 0 : text + 1));
    }
    const auto& status = window_.sb1.History();
    for (; statusSeen_ < status.size(); ++statusSeen_) events_.push_back("status " + status[statusSeen_]);
  }

  FakeMainView& window_;
  EngineState& state_;
  std::vector<std::string> events_;
  size_t checkedSeen_;
  size_t rowsSeen_;
  size_t logSeen_;
  size_t statusSeen_;
  int calls_ = 0;
};

}  // namespace veltrane
