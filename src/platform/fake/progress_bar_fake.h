// In-memory progress bar and visibility, for tests.
#pragma once

#include <cstdint>

#include "platform/progress_bar.h"

namespace veltrane {

// Keeps only the last visibility set; it starts visible unless the constructor says otherwise.
class FakeVisibility : public VisibilityPort {
 public:
  explicit FakeVisibility(bool visible = true) : visible_(visible) {}
  void SetVisible(bool visible) override { visible_ = visible; }
  bool IsVisible() override { return visible_; }

 private:
  bool visible_;
};

// Stores each setting as given with no range check, so a position above the maximum is kept
// unchanged. The extra getters let tests read back what the code under test set.
class FakeProgressBar : public ProgressBarPort {
 public:
  void SetVisible(bool visible) override { visible_ = visible; }
  bool IsVisible() override { return visible_; }
  void SetMarquee(bool marquee) override { marquee_ = marquee; }
  void SetMaximum(int64_t maximum) override { maximum_ = maximum; }
  void SetPosition(int64_t position) override { position_ = position; }
  bool IsMarquee() const { return marquee_; }
  int64_t Maximum() const { return maximum_; }
  int64_t Position() const { return position_; }

 private:
  bool visible_ = false;  // hidden at design time
  bool marquee_ = false;
  int64_t maximum_ = 100;
  int64_t position_ = 0;
};

}  // namespace veltrane
