// The main window's controls as the console front-end has them: lists and
// labels in memory, the status line and message boxes on standard error.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "cli/console_controls.h"
#include "cli/console_list_view.h"
#include "cli/console_message_box.h"
#include "cli/console_message_pump.h"
#include "cli/console_output.h"
#include "cli/console_status_line.h"
#include "engine/main_view.h"

namespace veltrane {

struct ConsoleView {
  ConsoleView(ConsoleOutput& out, std::atomic<bool>& interrupted, std::function<int64_t()> milliseconds)
      : statusBar(out, std::move(milliseconds)), messageBox(out), pump(interrupted) {}
  ConsoleView(const ConsoleView&) = delete;
  ConsoleView& operator=(const ConsoleView&) = delete;

  ConsoleListView foundList;
  ConsoleLabel checkedCountLabel;
  ConsoleLabel foundCountLabel;
  ConsoleLabel scanStateLabel;
  ConsoleLabel latestScanLabel;
  ConsoleButton scanButton;
  ConsoleButton uninstallButton;
  ConsoleStatusLine statusBar;
  ConsoleListView programsList;
  ConsoleLabel programsTitleLabel;
  ConsoleListView addonsList;
  ConsoleLabel addonsTitleLabel;
  ConsoleMessageBox messageBox;
  ConsoleMessagePump pump;
  ConsoleListView taskList;
  ConsoleLabel taskCountLabel;
  ConsoleListView startupList;
  ConsoleLabel startupCountLabel;

  MainView view{foundList,    checkedCountLabel,  foundCountLabel, scanStateLabel,   latestScanLabel,
                scanButton,   uninstallButton,    statusBar,       programsList,     programsTitleLabel,
                addonsList,   addonsTitleLabel,   messageBox,      pump,
                taskList,     taskCountLabel,     startupList,     startupCountLabel};
};

}  // namespace veltrane
