// Ports to the controls that show a download: a progress bar with a normal
// mode (maximum and position) and a marquee mode (moving, no position), and
// the showing and hiding of any control. The window's controls implement
// them; the console front-end and the fakes fill them too.
#pragma once

#include <cstdint>

namespace veltrane {

class VisibilityPort {
 public:
  virtual ~VisibilityPort() = default;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() = 0;
};

class ProgressBarPort : public VisibilityPort {
 public:
  // true: pmMarquee; false: pmNormal.
  virtual void SetMarquee(bool marquee) = 0;
  virtual void SetMaximum(int64_t maximum) = 0;
  virtual void SetPosition(int64_t position) = 0;
};

}  // namespace veltrane
