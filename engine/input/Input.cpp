/*
 * Collects raw input from devices and scripts and turns it into the named axes and buttons that
 * game code asks for. In each frame beginFrame clears what lasts one frame, the setters record
 * what happened, and updateAxes then computes axis values and button states from it; queries only
 * read those results. Setters describe their change as an InputEvent and pass it to tell before
 * applying it, and apply turns such an event back into the same setter call. The Input functions
 * at the end forward to the state of the current runtime.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateHash.h"

namespace engine {

namespace {

// Builds an axis that is pushed one way or the other by keys. Fields not set here keep the
// defaults of AxisSetting, which is why the helpers below override only what differs.
AxisSetting keys(std::string name, Key neg, Key pos, Key altNeg = Key::None, Key altPos = Key::None) {
  AxisSetting s;
  s.name = std::move(name);
  s.negative = neg;
  s.positive = pos;
  s.altNegative = altNeg;
  s.altPositive = altPos;
  return s;
}

AxisSetting button(std::string name, Key key, Key alt = Key::None) {
  // A button is a key axis with only its positive side in use.
  AxisSetting s = keys(std::move(name), Key::None, key, Key::None, alt);
  // At 60 frames a second one step may cover 1000 / 60, about 16.7, so the axis value jumps
  // between 0 and 1 within a frame instead of easing.
  s.gravity = 1000;
  s.sensitivity = 1000;
  return s;
}

AxisSetting mouse(std::string name, int axis, float sensitivity) {
  AxisSetting s;
  s.name = std::move(name);
  s.source = AxisSource::MouseMovement;
  s.axis = axis;
  s.sensitivity = sensitivity;
  // Mouse movement is a distance rather than a position, so even the smallest delta counts and
  // nothing is cut off.
  s.dead = 0;
  s.gravity = 0;
  s.snap = false;
  return s;
}

AxisSetting stick(std::string name, int axis, bool invert, float sensitivity = 1) {
  AxisSetting s;
  s.name = std::move(name);
  s.source = AxisSource::GamepadAxis;
  s.axis = axis;
  // Readings smaller than this count as rest, which hides the drift of a released stick. Larger
  // ones are not rescaled, so output begins at about 0.19 of the full range, not at 0.
  s.dead = 0.19f;
  s.sensitivity = sensitivity;
  s.invert = invert;
  s.snap = false;
  return s;
}

// The right stick turns the view like the mouse: 180 units a second at full deflection (3 a
// frame at 60 frames a second).
constexpr float kLookStickPerSecond = 180;

AxisSetting lookStick(std::string name, int axis, bool invert) {
  AxisSetting s = stick(std::move(name), axis, invert, kLookStickPerSecond);
  // Marks the value as a speed, which updateAxes multiplies by the frame time. Half deflection in
  // a frame of 1/60 s gives 0.5 * 180 / 60 = 1.5.
  s.rate = true;
  return s;
}

}  // namespace

InputSettings InputSettings::defaults() {
  // Gamepad buttons use the standard controller layout: 0 A, 1 B, 2 X, 3 Y, 4 back, 6 start,
  // 7 left stick, 8 right stick, 9 left shoulder, 10 right shoulder, 11-14 d-pad up/down/left/right.
  InputSettings s;
  auto& e = s.entries;
  // Entries may share a name: a query for the axis takes the strongest of them, and a button is
  // held if one of its key entries is.
  e.push_back(keys("Horizontal", Key::LeftArrow, Key::RightArrow, Key::A, Key::D));
  e.push_back(keys("Vertical", Key::DownArrow, Key::UpArrow, Key::S, Key::W));
  e.push_back(stick("Horizontal", 0, false));
  // Stick y grows downward on the device; up means forward.
  e.push_back(stick("Vertical", 1, true));
  e.push_back(mouse("Mouse X", 0, 0.1f));
  e.push_back(mouse("Mouse Y", 1, 0.1f));
  e.push_back(lookStick("Mouse X", 2, false));
  e.push_back(lookStick("Mouse Y", 3, true));
  e.push_back(mouse("Mouse ScrollWheel", 2, 0.1f));
  // Read as an axis, Crouch gives 1 for button 11 and -1 for button 12. Only the positive key of
  // an entry counts as a button press.
  e.push_back(keys("Crouch", joystickKey(12), joystickKey(11)));
  e.push_back(button("Fire1", Key::Mouse0, joystickKey(10)));
  e.push_back(button("Fire2", Key::Mouse1, joystickKey(9)));
  // The triggers press virtual buttons 15 (left) and 16 (right) past half travel.
  e.push_back(button("Fire1", joystickKey(16)));
  e.push_back(button("Fire2", joystickKey(15)));
  e.push_back(button("Jump", Key::Space, joystickKey(0)));
  e.push_back(button("Run", Key::LeftShift, joystickKey(7)));
  e.push_back(button("Roll", Key::LeftControl, joystickKey(1)));
  e.push_back(button("Crouch", Key::C, joystickKey(8)));
  e.push_back(button("Reload", Key::R, joystickKey(2)));
  e.push_back(button("Interact", Key::F, joystickKey(3)));
  e.push_back(button("Next", Key::E, joystickKey(14)));
  e.push_back(button("Previous", Key::Q, joystickKey(13)));
  e.push_back(button("Submit", Key::Return, joystickKey(0)));
  e.push_back(button("Cancel", Key::Escape, joystickKey(1)));
  return s;
}

InputState::InputState() { setSettings(InputSettings::defaults()); }

void InputState::setSettings(InputSettings settings) {
  settings_ = std::move(settings);
  // axes_ runs parallel to the entries, with one runtime slot under the same index, so the two
  // must be replaced together. All easing restarts from the slot's initial value.
  axes_.assign(settings_.entries.size(), {});
  byName_.clear();
  // A name collects the indexes of its entries; with the defaults, Horizontal holds 0 for the keys
  // and 2 for the stick.
  for (size_t i = 0; i < settings_.entries.size(); ++i) byName_[settings_.entries[i].name].entries.push_back(i);
}

void InputState::beginFrame() {
  devicePass_ = true;
  down_.reset();
  up_.reset();
  mouseDelta_ = Vec2(0);
  scroll_ = 0;
  // An ended touch stays in the list for the rest of its frame so that it can be seen, and is
  // removed only here.
  touches_.erase(
      std::remove_if(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      touches_.end());
  for (Touch& t : touches_) {
    // A finger that sends nothing this frame is then reported as resting. Ended and canceled
    // touches are already gone at this point.
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  // Keeping last frame's state lets getButtonDown and getButtonUp compare the two. This must
  // happen before updateAxes overwrites held.
  for (auto& [name, n] : byName_) n.prevHeld = n.held;
}

void InputState::setKey(Key key, bool isDown) {
  size_t i = idx(key);
  // Index 0 and keys outside the table are dropped before an event is made, so they neither reach
  // tell nor touch the bit sets.
  if (i == 0 || i >= static_cast<size_t>(kKeyCount)) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.down = isDown;
  tell(std::move(e));
  // Only a real change marks an edge, so repeated press messages for a held key do not count as
  // new presses. A press and release within one frame sets both edges, although the key ends up
  // not held.
  if (isDown && !held_[i]) down_[i] = true;
  if (!isDown && held_[i]) up_[i] = true;
  held_[i] = isDown;
}

void InputState::setMousePosition(Vec2 p) {
  InputEvent e;
  e.kind = InputEvent::Kind::MousePosition;
  e.position = p;
  tell(std::move(e));
  mouse_ = p;
}

void InputState::addMouseDelta(Vec2 d) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseDelta;
  e.position = d;
  tell(std::move(e));
  // Deltas add up, since several movements may arrive in one frame; beginFrame sets the sum back
  // to zero.
  mouseDelta_ += d;
}

void InputState::addScroll(float w) {
  InputEvent e;
  e.kind = InputEvent::Kind::Scroll;
  e.value = w;
  tell(std::move(e));
  scroll_ += w;
}

void InputState::setGamepadAxis(int axis, float v) {
  if (axis < 0 || axis >= kGamepadAxes) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Gamepad;
  e.index = axis;
  e.value = v;
  tell(std::move(e));
  // The event carries the value as it came in and only the stored one is limited to -1..1. Passing
  // the event through apply limits it again, with the same result.
  gamepad_[static_cast<size_t>(axis)] = clampf(v, -1, 1);
}

void InputState::setScreenSize(Vec2 size) {
  // An unchanged size makes no event, so this can be called every frame without flooding tell.
  if (size == screenSize_) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Screen;
  e.position = size;
  tell(std::move(e));
  screenSize_ = size;
}

void InputState::queueUiPress(UiPress press) {
  InputEvent e;
  e.kind = InputEvent::Kind::Ui;
  e.name = press.objectName;
  e.down = press.press;
  tell(std::move(e));
  // The event is built from copies of the fields first, because press is moved from here.
  uiPresses_.push_back(std::move(press));
}

void InputState::touch(int fingerId, TouchPhase phase, Vec2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.index = fingerId;
  e.phase = phase;
  e.position = position;
  tell(std::move(e));
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches_.end()) {
    // The end of an unknown finger is ignored. Other phases start a new touch as Began, even if
    // the first report was a move.
    if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled)
      touches_.push_back({fingerId, position, Vec2(0), TouchPhase::Began});
    return;
  }
  // Moves within a frame add up: from x = 10 to 14 and then 20, deltaPosition.x is 10. It has to
  // be computed before position is overwritten.
  it->deltaPosition += position - it->position;
  it->position = position;
  // A touch that began this frame reports Began until the next frame, even if it moved.
  if (it->phase == TouchPhase::Began && (phase == TouchPhase::Moved || phase == TouchPhase::Stationary)) return;
  // This finger is already in the list, so a new Began is treated as movement and not as a second
  // touch.
  if (phase == TouchPhase::Began) phase = TouchPhase::Moved;
  it->phase = phase;
}

void InputState::setScriptAxis(std::string_view name, float value) {
  InputEvent e;
  e.kind = InputEvent::Kind::Axis;
  e.name = std::string(name);
  e.value = value;
  tell(std::move(e));
  // The value stays until it is set again, as beginFrame does not clear it. It competes with the
  // configured entries in strongest.
  scriptAxes_[std::string(name)] = clampf(value, -1, 1);
}

void InputState::setScriptButton(std::string_view name, bool held) {
  InputEvent e;
  e.kind = InputEvent::Kind::Button;
  e.name = std::string(name);
  e.down = held;
  tell(std::move(e));
  scriptButtons_[std::string(name)] = held;
}

// Goes through the public setters, so limits and edge detection work as they do for live input,
// and tell is called again for each event. A new event kind needs a case here as well as a setter
// that builds it.
void InputState::apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Key:
      setKey(e.key, e.down);
      break;
    case InputEvent::Kind::Axis:
      setScriptAxis(e.name, e.value);
      break;
    case InputEvent::Kind::Button:
      setScriptButton(e.name, e.down);
      break;
    case InputEvent::Kind::Touch:
      touch(e.index, e.phase, e.position);
      break;
    case InputEvent::Kind::Ui:
      queueUiPress({e.name, e.down});
      break;
    case InputEvent::Kind::MousePosition:
      setMousePosition(e.position);
      break;
    case InputEvent::Kind::MouseDelta:
      addMouseDelta(e.position);
      break;
    case InputEvent::Kind::Scroll:
      addScroll(e.value);
      break;
    case InputEvent::Kind::Gamepad:
      setGamepadAxis(e.index, e.value);
      break;
    case InputEvent::Kind::Screen:
      setScreenSize(e.position);
      break;
  }
}

// Gives an entry's momentary value before any easing or frame time is applied.
float InputState::entryRaw(const AxisSetting& s) const {
  switch (s.source) {
    case AxisSource::Keys: {
      float v = 0;
      // Opposite keys held together cancel to 0, and holding a key along with its alternative
      // still counts as 1.
      if (held_[idx(s.positive)] || held_[idx(s.altPositive)]) v += 1;
      if (held_[idx(s.negative)] || held_[idx(s.altNegative)]) v -= 1;
      return s.invert ? -v : v;
    }
    case AxisSource::MouseMovement: {
      float v = s.axis == 0 ? mouseDelta_.x : (s.axis == 1 ? mouseDelta_.y : scroll_);
      v *= s.sensitivity;
      return s.invert ? -v : v;
    }
    case AxisSource::GamepadAxis: {
      float v = gamepadAxis(s.axis);
      // The dead zone is tested on the stick's own reading, before sensitivity. With a dead zone
      // of 0.19, a reading of 0.18 gives 0 even when sensitivity is 180.
      if (std::fabs(v) < s.dead) v = 0;
      v *= s.sensitivity;
      return s.invert ? -v : v;
    }
  }
  return 0;
}

// Must run after the setters and before the queries of a frame, because axis values and named
// buttons change only here. Keys asked for directly do not depend on it.
void InputState::updateAxes(float dt) {
  devicePass_ = false;
  for (size_t i = 0; i < settings_.entries.size(); ++i) {
    const AxisSetting& s = settings_.entries[i];
    AxisRuntime& a = axes_[i];
    float target = entryRaw(s);
    if (s.rate) target *= dt;
    a.raw = target;
    // Mouse and stick values are used as they are, so for them getAxis and getAxisRaw agree.
    if (s.source != AxisSource::Keys) {
      a.value = target;
      continue;
    }
    // Keys ease toward the target with sensitivity and back to rest with gravity.
    if (s.snap && target != 0 && a.value != 0 && sign(target) != sign(a.value)) a.value = 0;
    // With snap, a value of the opposite sign has just been dropped. From -0.6 toward 1 at
    // sensitivity 3 and dt 0.1 the value becomes 0.3; without snap it would be -0.3.
    if (target != 0)
      a.value = moveToward(a.value, target, s.sensitivity * dt);
    else
      a.value = moveToward(a.value, 0, s.gravity * dt);
    if (std::fabs(a.value) < s.dead) a.value = 0;
  }
  for (auto& [name, n] : byName_) {
    bool held = false;
    for (size_t i : n.entries) {
      const AxisSetting& s = settings_.entries[i];
      // Only key entries with their positive side down press a button, so by default D holds the
      // button Horizontal, while A and the stick move only the axis.
      if (s.source == AxisSource::Keys && (held_[idx(s.positive)] || held_[idx(s.altPositive)])) held = true;
    }
    if (auto it = scriptButtons_.find(name); it != scriptButtons_.end() && it->second) held = true;
    n.held = held;
  }
  // Script buttons whose name no setting knows still behave as buttons.
  for (auto& [name, held] : scriptButtons_) {
    if (!byName_.count(name)) {
      // This adds the name to byName_ with no entries, so queries stop warning about it and
      // hasAxis finds it. In later frames the loop above updates it through scriptButtons_.
      Named& n = byName_[name];
      n.held = held;
    }
  }
}

const InputState::Named* InputState::named(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) {
    warnUnknown(name);
    return nullptr;
  }
  return &it->second;
}

void InputState::warnUnknown(std::string_view name) const {
  // The name is part of the first argument, so each unknown name has a key of its own.
  Log::warningOnce("input:" + std::string(name), "Input axis or button \"" + std::string(name) + "\" is not set up");
}

bool InputState::hasAxis(std::string_view name) const { return byName_.count(std::string(name)) > 0; }

float InputState::strongest(std::string_view name, bool raw) const {
  const Named* n = named(name);
  float best = 0;
  if (n)
    for (size_t i : n->entries) {
      float v = raw ? axes_[i].raw : axes_[i].value;
      // Magnitudes are compared but the sign is kept, so 0.4 and -0.9 give -0.9. On a tie the
      // earlier entry wins.
      if (std::fabs(v) > std::fabs(best)) best = v;
    }
  // A script axis is looked up even if no setting has that name, and it replaces the entries'
  // value only when it is strictly stronger.
  if (auto it = scriptAxes_.find(std::string(name)); it != scriptAxes_.end() && std::fabs(it->second) > std::fabs(best))
    best = it->second;
  return best;
}

float InputState::getAxis(std::string_view name) const { return strongest(name, false); }
float InputState::getAxisRaw(std::string_view name) const { return strongest(name, true); }

bool InputState::getButton(std::string_view name) const {
  const Named* n = named(name);
  return n && n->held;
}
bool InputState::getButtonDown(std::string_view name) const {
  const Named* n = named(name);
  // Stays true from the updateAxes that sees the press until the next beginFrame copies held into
  // prevHeld.
  return n && n->held && !n->prevHeld;
}
bool InputState::getButtonUp(std::string_view name) const {
  const Named* n = named(name);
  return n && !n->held && n->prevHeld;
}

// Covers the eased values and last frame's button states as well as the raw input, because they
// decide what the next frame will report. A new field that affects later frames belongs here too.
void InputState::hash(StateHash& h) const {
  h.text(held_.to_string());
  h.text(down_.to_string());
  h.text(up_.to_string());
  h.value(mouse_);
  h.value(mouseDelta_);
  h.value(scroll_);
  for (float g : gamepad_) h.value(g);
  for (const Touch& t : touches_) {
    h.value(t.fingerId);
    h.value(t.position);
    h.value(t.deltaPosition);
    h.value(t.phase);
  }
  for (const AxisRuntime& a : axes_) {
    h.value(a.value);
    h.value(a.raw);
  }
  // Maps in name order, so the digest does not depend on how a hash table lays them out.
  std::map<std::string, std::pair<bool, bool>> named;
  for (auto& [name, n] : byName_) named[name] = {n.held, n.prevHeld};
  for (auto& [name, n] : named) {
    h.text(name);
    h.value(n.first);
    h.value(n.second);
  }
  std::map<std::string, float> axes(scriptAxes_.begin(), scriptAxes_.end());
  for (auto& [name, v] : axes) {
    h.text(name);
    h.value(v);
  }
  std::map<std::string, bool> buttons(scriptButtons_.begin(), scriptButtons_.end());
  for (auto& [name, v] : buttons) {
    h.text(name);
    h.value(v);
  }
  h.value(screenSize_);
  h.value(cursorLock);
  h.value(cursorVisible);
  h.value(mouseAsTouch);
}

static Key keyOrWarn(std::string_view name) {
  Key k = keyFromName(name);
  // Key::None is still returned after the warning, so the caller goes on to query with it.
  if (k == Key::None) Log::warningOnce("key:" + std::string(name), "Unknown key name \"" + std::string(name) + "\"");
  return k;
}

// The runtime is looked up on every call, so nothing here holds on to an InputState after the
// current runtime changes.
InputState& Input::state() { return Runtime::current().input(); }
bool Input::getKey(Key k) { return state().getKey(k); }
bool Input::getKeyDown(Key k) { return state().getKeyDown(k); }
bool Input::getKeyUp(Key k) { return state().getKeyUp(k); }
bool Input::getKey(std::string_view n) { return state().getKey(keyOrWarn(n)); }
bool Input::getKeyDown(std::string_view n) { return state().getKeyDown(keyOrWarn(n)); }
bool Input::getKeyUp(std::string_view n) { return state().getKeyUp(keyOrWarn(n)); }
float Input::getAxis(std::string_view n) { return state().getAxis(n); }
float Input::getAxisRaw(std::string_view n) { return state().getAxisRaw(n); }
bool Input::getButton(std::string_view n) { return state().getButton(n); }
bool Input::getButtonDown(std::string_view n) { return state().getButtonDown(n); }
bool Input::getButtonUp(std::string_view n) { return state().getButtonUp(n); }
Vec2 Input::mousePosition() { return state().mousePosition(); }
bool Input::getMouseButton(int b) { return state().getMouseButton(b); }
bool Input::getMouseButtonDown(int b) { return state().getMouseButtonDown(b); }
bool Input::getMouseButtonUp(int b) { return state().getMouseButtonUp(b); }
int Input::touchCount() { return state().touchCount(); }
const Touch& Input::getTouch(int i) { return state().getTouch(i); }

}  // namespace engine
