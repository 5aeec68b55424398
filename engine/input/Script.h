#pragma once
// Timed input scripts for tests, demos and soak runs. One event per line:
//   <seconds> key <Key> down|up
//   <seconds> axis <Axis> <value>              (held until changed)
//   <seconds> button <Button> down|up
//   <seconds> touch <id> down|move|up|cancel <x> <y>
//   <seconds> ui <ObjectName> press|release
//   <seconds> mouse position|delta <x> <y>
//   <seconds> mouse scroll <value>
//   <seconds> gamepad <axis 0-5> <value>
//   <seconds> screen <width> <height>
//   # comment
// Names may contain spaces ("Mouse X", "left shift"). Times are seconds of unscaled time.
// Recordings add "<seconds> frame <dt>" before each frame's input and "<seconds> hash <hex>"
// after a frame; a plain script run ignores both.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/InputEvent.h"

namespace engine {

class InputState;

// Script times run from 0 to this many seconds.
inline constexpr double kMaxScriptTime = 1e6;

struct ScriptEvent {
  double time = 0;
  InputEvent input;
  int line = 0;
  int frame = -1;  // recordings: the frame (from 0) whose frame line came last before it
};

// A recorded frame: it brought unscaled time to `time` and took `dt` seconds.
struct ScriptFrame {
  double time = 0;
  double dt = 0;
  int line = 0;
};

// The world's state hash after a recorded frame.
struct ScriptHash {
  double time = 0;
  uint64_t hash = 0;
  int frame = -1;
  int line = 0;
};

struct ScriptParseResult {
  std::vector<ScriptEvent> events;  // sorted by time, file order kept within a time
  std::vector<ScriptFrame> frames;
  std::vector<ScriptHash> hashes;
  // "line N: reason" for the first bad line; empty when the script is good.
  std::string error;
};

ScriptParseResult parseInputScript(const std::string& text);

// One line of a script, without its newline; parsing it gives back the same time and event.
std::string formatScriptLine(double time, const InputEvent& e);
std::string formatFrameLine(double time, double dt);
std::string formatHashLine(double time, uint64_t hash);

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
