// FakeMainView: one in-memory control for every member of MainView, for the
// tests and benchmarks that drive the logic through the window's ports.
#pragma once

#include "engine/main_view.h"
#include "platform/fake/ui_fake.h"

namespace veltrane {

// One fake control per MainView member, with the same names.
class FakeMainView {
 public:
  FakeMainView()
      : view_{foundList,  checkedCountLabel, foundCountLabel, scanStateLabel,   latestScanLabel,
              scanButton, uninstallButton,   statusBar,       programsList,     programsTitleLabel,
              addonsList, addonsTitleLabel,  messageBox,      pump,
              taskList,     taskCountLabel,     startupList,     startupCountLabel} {}
  FakeMainView(const FakeMainView&) = delete;
  FakeMainView& operator=(const FakeMainView&) = delete;

  MainView& view() { return view_; }

  FakeListView foundList;
  FakeLabel checkedCountLabel;
  FakeLabel foundCountLabel;
  FakeLabel scanStateLabel;
  FakeLabel latestScanLabel;
  FakeButton scanButton;
  FakeButton uninstallButton;
  FakeLabel statusBar;
  FakeListView programsList;
  FakeLabel programsTitleLabel;
  FakeListView addonsList;
  FakeLabel addonsTitleLabel;
  FakeMessageBox messageBox;
  FakeMessagePump pump;
  FakeListView taskList;
  FakeLabel taskCountLabel;
  FakeListView startupList;
  FakeLabel startupCountLabel;

 private:
  MainView view_;
};

}  // namespace veltrane
