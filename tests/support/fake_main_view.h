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
      : view_{list1,  label2,     label6,  label7,   label17,  button1,    button2,
              sb1,    programsLV, label84, badoList, label70, messageBox, pump} {}
  FakeMainView(const FakeMainView&) = delete;
  FakeMainView& operator=(const FakeMainView&) = delete;

  MainView& view() { return view_; }

  FakeListView list1;
  FakeLabel label2;
  FakeLabel label6;
  FakeLabel label7;
  FakeLabel label17;
  FakeButton button1;
  FakeButton button2;
  FakeLabel sb1;
  FakeListView programsLV;
  FakeLabel label84;
  FakeListView badoList;
  FakeLabel label70;
  FakeMessageBox messageBox;
  FakeMessagePump pump;

 private:
  MainView view_;
};

}  // namespace veltrane
