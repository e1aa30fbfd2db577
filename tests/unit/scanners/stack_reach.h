// How far down the stack a walk reaches: the spread of the frame addresses
// seen at its pending-messages calls. A walk that recurses once per level
// spreads by a frame or more per level, and a deep enough tree overflows
// the stack; a walk with its own stack stays within a few frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/fake/ui_fake.h"

namespace veltrane {

// Far more than a few frames, far less than the frames of a tree a few
// thousand levels deep.
inline constexpr uintptr_t kFlatWalkStackBytes = 64 * 1024;

class StackReach {
 public:
  // Takes over the pump's hook.
  explicit StackReach(FakeMessagePump& pump) {
    pump.SetHook([this](int) { Note(reinterpret_cast<uintptr_t>(__builtin_frame_address(0))); });
  }

  uintptr_t Spread() const { return highest_ >= lowest_ ? highest_ - lowest_ : 0; }

 private:
  void Note(uintptr_t frame) {
    lowest_ = std::min(lowest_, frame);
    highest_ = std::max(highest_, frame);
  }

  uintptr_t lowest_ = std::numeric_limits<uintptr_t>::max();
  uintptr_t highest_ = 0;
};

}  // namespace veltrane
