#pragma once
// Timed input scripts for tests, demos and soak runs. One event per line:
//   <seconds> key <Key> down|up
//   <seconds> axis <Axis> <value>          (held until changed)
//   <seconds> button <Button> down|up
//   <seconds> touch <id> down|move|up <x> <y>
//   <seconds> ui <ObjectName> press|release
//   # comment
// Names may contain spaces ("Mouse X", "left shift"). Times are seconds of unscaled time.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Keys.h"
#include "engine/math/Math.h"

namespace engine {

class InputState;

struct ScriptEvent {
  enum class Kind { Key, Axis, Button, Touch, Ui };
  double time = 0;
  Kind kind = Kind::Key;
  std::string name;  // axis, button or UI object
  Key key = Key::None;
  bool down = true;  // key/button down, ui press, touch down
  float value = 0;   // axis value
  int touchId = 0;
  int touchPhase = 0;  // 0 down, 1 move, 2 up
  Vec2 position{0};
  int line = 0;
};

struct ScriptParseResult {
  std::vector<ScriptEvent> events;
  // "line N: reason" for the first bad line; empty when the script is good.
  std::string error;
};

ScriptParseResult parseInputScript(const std::string& text);

// Feeds script events into the input state as unscaled time passes.
class ScriptedInput : public FrameSystem {
 public:
  ScriptedInput(InputState& input, std::vector<ScriptEvent> events);
  void pollDevices() override;
  bool finished() const { return next_ >= events_.size(); }

 private:
  InputState& input_;
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
};

}  // namespace engine
