#include "engine/input/Script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

bool toDouble(const std::string& s, double& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool toFloat(const std::string& s, float& v) {
  double d;
  if (!toDouble(s, d)) return false;
  v = static_cast<float>(d);
  return true;
}

std::string join(const std::vector<std::string>& t, size_t from, size_t to) {
  std::string o;
  for (size_t i = from; i < to; ++i) {
    if (!o.empty()) o += ' ';
    o += t[i];
  }
  return o;
}

}  // namespace

ScriptParseResult parseInputScript(const std::string& text) {
  ScriptParseResult r;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  auto fail = [&](const std::string& why) {
    r.error = "line " + std::to_string(n) + ": " + why;
    r.events.clear();
    return r;
  };
  while (std::getline(in, line)) {
    ++n;
    auto hash = line.find('#');
    if (hash != std::string::npos) line = line.substr(0, hash);
    auto t = tokens(line);
    if (t.empty()) continue;
    ScriptEvent e;
    e.line = n;
    if (!toDouble(t[0], e.time) || e.time < 0) return fail("expected a time in seconds, got \"" + t[0] + "\"");
    if (t.size() < 3) return fail("incomplete event");
    const std::string& kind = t[1];
    const std::string& last = t.back();
    if (kind == "key") {
      e.kind = ScriptEvent::Kind::Key;
      if (last != "down" && last != "up") return fail("key events end with down or up");
      e.down = last == "down";
      e.name = join(t, 2, t.size() - 1);
      e.key = keyFromName(e.name);
      if (e.key == Key::None) return fail("unknown key \"" + e.name + "\"");
    } else if (kind == "axis") {
      e.kind = ScriptEvent::Kind::Axis;
      if (t.size() < 4 || !toFloat(last, e.value)) return fail("axis events end with a value");
      e.name = join(t, 2, t.size() - 1);
    } else if (kind == "button") {
      e.kind = ScriptEvent::Kind::Button;
      if (last != "down" && last != "up") return fail("button events end with down or up");
      e.down = last == "down";
      e.name = join(t, 2, t.size() - 1);
    } else if (kind == "touch") {
      e.kind = ScriptEvent::Kind::Touch;
      if (t.size() != 6) return fail("touch events are: touch <id> down|move|up <x> <y>");
      double id;
      if (!toDouble(t[2], id) || id < 0 || id != static_cast<int>(id)) return fail("touch id must be a whole number");
      e.touchId = static_cast<int>(id);
      if (t[3] == "down")
        e.touchPhase = 0;
      else if (t[3] == "move")
        e.touchPhase = 1;
      else if (t[3] == "up")
        e.touchPhase = 2;
      else
        return fail("touch phase must be down, move or up");
      if (!toFloat(t[4], e.position.x) || !toFloat(t[5], e.position.y))
        return fail("touch position must be two numbers");
    } else if (kind == "ui") {
      e.kind = ScriptEvent::Kind::Ui;
      if (last != "press" && last != "release") return fail("ui events end with press or release");
      e.down = last == "press";
      e.name = join(t, 2, t.size() - 1);
    } else {
      return fail("unknown event kind \"" + kind + "\"");
    }
    if (e.name.empty() && e.kind != ScriptEvent::Kind::Touch) return fail("missing name");
    r.events.push_back(std::move(e));
  }
  std::stable_sort(r.events.begin(), r.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return r;
}

ScriptedInput::ScriptedInput(InputState& input, std::vector<ScriptEvent> events)
    : input_(input), events_(std::move(events)) {}

void ScriptedInput::pollDevices() {
  double now = Runtime::current().clock().unscaledTimeExact();
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
    const ScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case ScriptEvent::Kind::Key:
        input_.setKey(e.key, e.down);
        break;
      case ScriptEvent::Kind::Axis:
        input_.setScriptAxis(e.name, e.value);
        break;
      case ScriptEvent::Kind::Button:
        input_.setScriptButton(e.name, e.down);
        break;
      case ScriptEvent::Kind::Touch:
        input_.touch(
            e.touchId,
            e.touchPhase == 0 ? TouchPhase::Began : (e.touchPhase == 1 ? TouchPhase::Moved : TouchPhase::Ended),
            e.position);
        break;
      case ScriptEvent::Kind::Ui:
        input_.queueUiPress({e.name, e.down});
        break;
    }
  }
}

}  // namespace engine
