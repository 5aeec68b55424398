#pragma once
// Test helpers that write into the input state from inside the frame, where devices would.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace testsupport {

// Runs one write into the input state during the next frame's device pass.
class Feed final : public engine::FrameSystem {
 public:
  explicit Feed(engine::InputState& in) : in_(in) {}
  std::function<void(engine::InputState&)> next;
  void pollDevices() override {
    if (next) next(in_);
    next = nullptr;
  }

 private:
  engine::InputState& in_;
};

// Presses and releases the pending keys during the next frame's device pass.
class Keys final : public engine::FrameSystem {
 public:
  explicit Keys(engine::InputState& in) : in_(in) {}
  std::vector<std::pair<engine::Key, bool>> pending;
  void pollDevices() override {
    for (auto [k, down] : pending) in_.setKey(k, down);
    pending.clear();
  }

 private:
  engine::InputState& in_;
};

}  // namespace testsupport
