/*
 * Reads and writes the line-based text form of input events and plays parsed events back into an
 * InputState. Each line holds a time, a kind and its arguments; parseInputScript sorts them into
 * events, frame times and state hashes, or stops at the first bad line with an error. The format
 * functions produce lines in the same grammar, sharing the phase words and number rules with the
 * parser. ScriptedInput then walks the time-ordered events, applying those that the runtime's
 * unscaled clock has reached.
 */
#include "engine/input/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// A frame line's frame time: a stall may be long, but not longer than an hour.
constexpr double kMaxFrameTime = 3600;
// Screen sizes in pixels.
constexpr int kMaxScreenSide = 16384;

struct PhaseName {
  TouchPhase phase;
  const char* name;
};
// Used in both directions: the parser looks up the word, formatScriptLine the phase. A new
// TouchPhase needs an entry here, because the formatter dereferences its search result without
// checking for the end.
constexpr PhaseName kPhases[] = {{TouchPhase::Began, "down"},
                                 {TouchPhase::Moved, "move"},
                                 {TouchPhase::Stationary, "stay"},
                                 {TouchPhase::Ended, "up"},
                                 {TouchPhase::Canceled, "cancel"}};

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// Checked conversions: the whole token, a finite value in the type's range.
bool toDouble(const std::string& s, double& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", so finiteness is tested separately; comparing r.ptr
  // with the end refuses tokens such as "1.5s".
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool toFloat(const std::string& s, float& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// A whole number in [lo, hi]; "3", "3.0" and "3e0" all read 3.
bool toWhole(const std::string& s, int lo, int hi, int& v) {
  double d;
  // The range is tested before the cast because converting an out-of-range double to int is
  // undefined.
  if (!toDouble(s, d) || d != std::floor(d) || d < lo || d > hi) return false;
  v = static_cast<int>(d);
  return true;
}

bool toHash(const std::string& s, uint64_t& v) {
  // Sixteen hex digits are exactly 64 bits. Base 16 parsing here takes bare digits, so a "0x"
  // prefix is refused.
  if (s.empty() || s.size() > 16) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Rebuilds a name from tokens [from, to). Runs of blanks inside a name come back as one space, and
// an empty range gives an empty string.
std::string join(const std::vector<std::string>& t, size_t from, size_t to) {
  std::string o;
  for (size_t i = from; i < to; ++i) {
    if (!o.empty()) o += ' ';
    o += t[i];
  }
  return o;
}

// Without a precision argument, to_chars writes the shortest text that reads back to the same
// value of that type, so numbers survive a trip through a script line unchanged.
template <class T>
std::string num(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

ScriptParseResult parseInputScript(const std::string& text) {
  ScriptParseResult r;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  int frames = 0;
  // Drops whatever was collected so far, so a failed parse returns its error and no partial
  // script. The line number counts blank and comment lines too.
  auto fail = [&](const std::string& why) {
    r.error = "line " + std::to_string(n) + ": " + why;
    r.events.clear();
    r.frames.clear();
    r.hashes.clear();
    return r;
  };
  while (std::getline(in, line)) {
    ++n;
    auto hash = line.find('#');
    // Comments are cut before splitting, so a '#' ends the line even in the middle of a name.
    if (hash != std::string::npos) line = line.substr(0, hash);
    auto t = tokens(line);
    if (t.empty()) continue;
    ScriptEvent e;
    e.line = n;
    // Index of the latest frame line above this event, or -1 when none has come yet.
    e.frame = frames - 1;
    if (!toDouble(t[0], e.time) || e.time < 0 || e.time > kMaxScriptTime)
      return fail("expected a time in seconds from 0 to " + std::to_string(static_cast<long>(kMaxScriptTime)) +
                  ", got \"" + t[0] + "\"");
    // From here on t[2] exists, which the branches below rely on.
    if (t.size() < 3) return fail("incomplete event");
    const std::string& kind = t[1];
    const std::string& last = t.back();
    // Hides the stream of the same name inside the loop body; getline in the loop condition still
    // reads the stream.
    InputEvent& in = e.input;
    if (kind == "frame") {
      double dt;
      if (t.size() != 3 || !toDouble(t[2], dt) || dt < 0 || dt > kMaxFrameTime)
        return fail("frame lines are: frame <seconds from 0 to " + std::to_string(static_cast<long>(kMaxFrameTime)) +
                    ">");
      r.frames.push_back({e.time, dt, n});
      ++frames;
      continue;
    }
    if (kind == "hash") {
      uint64_t h;
      if (t.size() != 3 || !toHash(t[2], h)) return fail("hash lines are: hash <up to 16 hex digits>");
      if (frames == 0) return fail("a hash line follows a frame line");
      // The hash belongs to the frame line last read: after the first one, frames is 1 and the
      // index stored is 0.
      r.hashes.push_back({e.time, h, frames - 1, n});
      continue;
    }
    if (kind == "key") {
      in.kind = InputEvent::Kind::Key;
      if (last != "down" && last != "up") return fail("key events end with down or up");
      in.down = last == "down";
      // The name is what lies between the kind and the final word, so it may contain spaces: "1.5
      // key left shift down" has five tokens and joins tokens 2 and 3 into "left shift". For "1.5
      // key down" the range is empty and the lookup below fails.
      std::string name = join(t, 2, t.size() - 1);
      in.key = keyFromName(name);
      if (in.key == Key::None) return fail("unknown key \"" + name + "\"");
    } else if (kind == "axis") {
      in.kind = InputEvent::Kind::Axis;
      if (t.size() < 4 || !toFloat(last, in.value)) return fail("axis events end with a value");
      in.name = join(t, 2, t.size() - 1);
    } else if (kind == "button") {
      in.kind = InputEvent::Kind::Button;
      if (last != "down" && last != "up") return fail("button events end with down or up");
      in.down = last == "down";
      in.name = join(t, 2, t.size() - 1);
    } else if (kind == "touch") {
      in.kind = InputEvent::Kind::Touch;
      if (t.size() != 6) return fail("touch events are: touch <id> down|move|up <x> <y>");
      if (!toWhole(t[2], 0, kMaxFingerId, in.index))
        return fail("touch id must be a whole number from 0 to " + std::to_string(kMaxFingerId));
      auto phase = std::find_if(std::begin(kPhases), std::end(kPhases), [&](auto& p) { return t[3] == p.name; });
      if (phase == std::end(kPhases)) return fail("touch phase must be down, move or up");
      in.phase = phase->phase;
      if (!toFloat(t[4], in.position.x) || !toFloat(t[5], in.position.y))
        return fail("touch position must be two numbers");
    } else if (kind == "ui") {
      in.kind = InputEvent::Kind::Ui;
      if (last != "press" && last != "release") return fail("ui events end with press or release");
      in.down = last == "press";
      in.name = join(t, 2, t.size() - 1);
    } else if (kind == "mouse") {
      const std::string& what = t[2];
      bool pair = what == "position" || what == "delta";
      if (pair) {
        in.kind = what == "position" ? InputEvent::Kind::MousePosition : InputEvent::Kind::MouseDelta;
        if (t.size() != 5 || !toFloat(t[3], in.position.x) || !toFloat(t[4], in.position.y))
          return fail("mouse " + what + " events end with two numbers");
      } else if (what == "scroll") {
        in.kind = InputEvent::Kind::Scroll;
        if (t.size() != 4 || !toFloat(t[3], in.value)) return fail("mouse scroll events end with a number");
      } else {
        return fail("mouse events are: mouse position|delta <x> <y> or mouse scroll <value>");
      }
    } else if (kind == "gamepad") {
      in.kind = InputEvent::Kind::Gamepad;
      if (t.size() != 4 || !toWhole(t[2], 0, kGamepadAxes - 1, in.index) || !toFloat(t[3], in.value))
        return fail("gamepad events are: gamepad <axis 0-" + std::to_string(kGamepadAxes - 1) + "> <value>");
    } else if (kind == "screen") {
      in.kind = InputEvent::Kind::Screen;
      int w, h;
      if (t.size() != 4 || !toWhole(t[2], 1, kMaxScreenSide, w) || !toWhole(t[3], 1, kMaxScreenSide, h))
        return fail("screen events are: screen <width> <height>, whole pixels from 1 to " +
                    std::to_string(kMaxScreenSide));
      in.position = Vec2(static_cast<float>(w), static_cast<float>(h));
    } else {
      return fail("unknown event kind \"" + kind + "\"");
    }
    bool named =
        in.kind == InputEvent::Kind::Axis || in.kind == InputEvent::Kind::Button || in.kind == InputEvent::Kind::Ui;
    // Catches lines such as "2 button down", where the only token after the kind was taken as the
    // state.
    if (named && in.name.empty()) return fail("missing name");
    r.events.push_back(std::move(e));
  }
  // Playback stops at the first event not yet due, so order by time is required. Stability keeps
  // events with equal times in file order, for instance a press before its release. Frames and
  // hashes stay in file order.
  std::stable_sort(r.events.begin(), r.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return r;
}

// Writes one event as a line parseInputScript understands. Keys use their canonical names, which
// keyFromName accepts.
std::string formatScriptLine(double time, const InputEvent& e) {
  std::string o = num(time) + " ";
  auto pair = [](Vec2 p) { return num(p.x) + " " + num(p.y); };
  switch (e.kind) {
    case InputEvent::Kind::Key:
      return o + "key " + std::string(keyName(e.key)) + (e.down ? " down" : " up");
    case InputEvent::Kind::Axis:
      return o + "axis " + e.name + " " + num(e.value);
    case InputEvent::Kind::Button:
      return o + "button " + e.name + (e.down ? " down" : " up");
    case InputEvent::Kind::Touch: {
      auto phase = std::find_if(std::begin(kPhases), std::end(kPhases), [&](auto& p) { return p.phase == e.phase; });
      return o + "touch " + std::to_string(e.index) + " " + phase->name + " " + pair(e.position);
    }
    case InputEvent::Kind::Ui:
      return o + "ui " + e.name + (e.down ? " press" : " release");
    case InputEvent::Kind::MousePosition:
      return o + "mouse position " + pair(e.position);
    case InputEvent::Kind::MouseDelta:
      return o + "mouse delta " + pair(e.position);
    case InputEvent::Kind::Scroll:
      return o + "mouse scroll " + num(e.value);
    case InputEvent::Kind::Gamepad:
      return o + "gamepad " + std::to_string(e.index) + " " + num(e.value);
    case InputEvent::Kind::Screen:
      return o + "screen " + pair(e.position);
  }
  return o;
}

std::string formatFrameLine(double time, double dt) { return num(time) + " frame " + num(dt); }

std::string formatHashLine(double time, uint64_t hash) {
  char buf[17];
  auto r = std::to_chars(buf, buf + sizeof buf, hash, 16);
  std::string hex(buf, r.ptr);
  // Pads to a fixed 16 digits: 0xff becomes fourteen zeros followed by "ff".
  return num(time) + " hash " + std::string(16 - hex.size(), '0') + hex;
}

ScriptedInput::ScriptedInput(InputState& input, std::vector<ScriptEvent> events)
    : input_(input), events_(std::move(events)) {}

// Applies each due event once, in order, with next_ remembering the position between calls. After
// a long frame several events land together in one call.
void ScriptedInput::pollDevices() {
  // The 1e-9 second tolerance absorbs rounding in the clock: an event at 0.5 still fires when the
  // clock reads 0.4999999999, instead of slipping to a later poll.
  double now = Runtime::current().clock().unscaledTimeExact();
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9) input_.apply(events_[next_++].input);
}

}  // namespace engine
