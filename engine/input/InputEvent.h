#pragma once
// One write to the input state: what devices, scripts and the monkey feed it, and what a
// recording keeps. Replaying the same events in the same frames gives the same input state.

#include <string>

#include "engine/input/Keys.h"
#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Gamepad axes: 0 left x, 1 left y, 2 right x, 3 right y, 4 left trigger, 5 right trigger.
inline constexpr int kGamepadAxes = 6;
// Finger ids stay below the pointer ids the UI gives scripted presses.
inline constexpr int kMaxFingerId = 999;

struct InputEvent {
  enum class Kind { Key, Axis, Button, Touch, Ui, MousePosition, MouseDelta, Scroll, Gamepad, Screen };
  Kind kind = Kind::Key;
  Key key = Key::None;
  std::string name;                      // axis, button or UI object
  bool down = true;                      // key or button held, UI press
  float value = 0;                       // axis, scroll or gamepad axis value
  int index = 0;                         // touch finger id, gamepad axis
  TouchPhase phase = TouchPhase::Began;  // touch: Began, Moved, Ended or Canceled
  Vec2 position{0};                      // pixels: touch or mouse position, mouse movement, screen size
  bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
