/*
 * Turns SDL events into calls on the engine's input state and pushes the cursor settings back to
 * SDL. pollDevices drains the event queue through handle, which maps SDL codes with the static
 * lookup functions and passes on keys, axes, scroll and touches; applyCursor then compares the
 * wanted cursor with the one last applied. Real fingers and a mouse acting as a finger share one
 * index map, so their touch numbers cannot clash. Escape can suspend the game's cursor lock until
 * the next mouse button press.
 */
#include "engine/input/SdlDevices.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// The gap between the two thresholds stops a trigger resting near half travel from flickering: at
// 0.45 a pressed trigger stays pressed and a released one stays released.
constexpr float kTriggerPress = 0.5f;    // trigger travel that counts as a button press
constexpr float kTriggerRelease = 0.4f;  // below this it is released again
constexpr float kWheelStep = 1.0f;       // scroll units per wheel notch

struct ScanKey {
  SDL_Scancode sc;
  Key key;
};

// Scanned in order by keyFromScancode for keys outside the letter, digit and function key ranges.
// Return and keypad Enter both map to Key::Return.
constexpr ScanKey kScanKeys[] = {
    {SDL_SCANCODE_SPACE, Key::Space},       {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},   {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab},           {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},     {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_HOME, Key::Home},         {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},     {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_UP, Key::UpArrow},        {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},  {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl}, {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},      {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_MINUS, Key::Minus},       {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_COMMA, Key::Comma},       {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},       {SDL_SCANCODE_GRAVE, Key::Backquote},
};

}  // namespace

SdlDevices::SdlDevices(Runtime& rt) : rt_(rt), input_(rt.input()) {
  // Touches and the mouse stay apart: --mobile decides when the mouse is a finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL counts subsystem starts, so the matching quit in the destructor leaves them running for
  // other users.
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

SdlDevices::~SdlDevices() {
  // Controllers must be closed while their subsystem is still up.
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// Letters, 1 to 9 and F1 to F12 are mapped by offset, which relies on Key listing those runs in
// SDL's order without gaps: C is two past A in both. Unlisted scancodes give Key::None.
Key SdlDevices::keyFromScancode(int scancode) {
  auto sc = static_cast<SDL_Scancode>(scancode);
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  // SDL's number row runs 1..9 then 0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc == SDL_SCANCODE_0) return Key::Alpha0;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  for (const ScanKey& k : kScanKeys)
    if (k.sc == sc) return k.key;
  return Key::None;
}

Key SdlDevices::mouseButtonKey(int b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return Key::Mouse0;
    // SDL numbers the middle button before the right one, while Key puts right first, so an offset
    // would swap them.
    case SDL_BUTTON_RIGHT:
      return Key::Mouse1;
    case SDL_BUTTON_MIDDLE:
      return Key::Mouse2;
    case SDL_BUTTON_X1:
      return Key::Mouse3;
    case SDL_BUTTON_X2:
      return Key::Mouse4;
    default:
      return Key::None;
  }
}

int SdlDevices::gamepadAxis(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return 0;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return 1;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return 2;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return 3;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return 4;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return 5;
    // handle drops the event on -1, so an unlisted axis never reaches the input state.
    default:
      return -1;
  }
}

Key SdlDevices::gamepadButton(int b) {
  // The input settings number buttons in SDL's standard controller order (0 A ... 14 d-pad right).
  if (b < 0 || b > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) return Key::None;
  // Stopping at 14 keeps these numbers clear of 15 and 16, which the triggers use as buttons.
  return joystickKey(b);
}

// Flips SDL's downward y: on a screen 720 high, y 20 becomes 700.
Vec2 SdlDevices::toScreen(float x, float y) const {
  // Screen positions count from the lower-left corner.
  return Vec2(x, input_.screenSize().y - y);
}

// Returns the touch number of an SDL finger. An unknown finger gets -1, or a new number if
// allocate is set: with 0 and 2 taken, the next finger gets 1. Callers erase the entry when the
// finger lifts, which frees its number.
int SdlDevices::fingerIndex(int64_t sdlFinger, bool allocate) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest free index, so a finger keeps its number while down and numbers stay small.
  int idx = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [idx](const auto& f) { return f.second == idx; })) ++idx;
  fingers_[sdlFinger] = idx;
  return idx;
}

// Phase 0 is press, 1 move, 2 release. Moves and releases count only while mouseFingerDown_ is
// set, so plain hovering makes no touch. The flag and the map entry are set and cleared together,
// which is why the later lookups need not allocate.
void SdlDevices::mouseTouch(int phase, float x, float y) {
  // The mouse plays finger "-1" in the SDL id space, sharing the index allocator with real fingers.
  constexpr int64_t kMouseFinger = -1;
  Vec2 p = toScreen(x, y);
  if (phase == 0) {
    input_.touch(fingerIndex(kMouseFinger, true), TouchPhase::Began, p);
    mouseFingerDown_ = true;
  } else if (phase == 1 && mouseFingerDown_) {
    input_.touch(fingerIndex(kMouseFinger, false), TouchPhase::Moved, p);
  } else if (phase == 2 && mouseFingerDown_) {
    input_.touch(fingerIndex(kMouseFinger, false), TouchPhase::Ended, p);
    fingers_.erase(kMouseFinger);
    mouseFingerDown_ = false;
  }
}

void SdlDevices::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      rt_.quit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is not a new press, so held keys report down once.
      if (e.key.repeat) break;
      input_.setKey(keyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      // Only a cursor the game has locked or hidden needs releasing. The Escape key itself still
      // reaches the input state above.
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE &&
          (input_.cursorLock != CursorLock::None || !input_.cursorVisible))
        cursorReleased_ = true;
      break;
    case SDL_MOUSEMOTION:
      // Skips mouse events SDL makes from touches; the finger cases below already handle those.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input_.setMousePosition(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      // Moving up is positive, as on screen.
      input_.addMouseDelta(Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)));
      if (input_.mouseAsTouch) mouseTouch(1, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A press of any mouse button ends the release, and applyCursor restores the game's wish in
      // the same poll.
      if (down) cursorReleased_ = false;
      input_.setMousePosition(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      input_.setKey(mouseButtonKey(e.button.button), down);
      if (input_.mouseAsTouch && e.button.button == SDL_BUTTON_LEFT)
        mouseTouch(down ? 0 : 2, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      float y = static_cast<float>(e.wheel.y);
      // SDL marks reversed scrolling as flipped; negating brings back the usual sign.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      input_.addScroll(y * kWheelStep);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index, but in the removal event it is an instance id, so
      // the map is keyed by the instance id read from the opened controller.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // Opening a controller twice only adds a reference in SDL. Closing the extra one leaves a
        // single reference per map entry for the later close.
        if (controllers_.count(id))
          SDL_GameControllerClose(c);
        else
          controllers_[id] = c;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // A stick held over while unplugged would otherwise keep its last value.
        for (int a = 0; a < kGamepadAxes; ++a) input_.setGamepadAxis(a, 0);
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      int axis = gamepadAxis(e.caxis.axis);
      if (axis < 0) break;
      // The raw range is lopsided, -32768 to 32767, so each side has its own divisor and both ends
      // land exactly on -1 and 1.
      float v = static_cast<float>(e.caxis.value) / (e.caxis.value < 0 ? 32768.0f : 32767.0f);
      input_.setGamepadAxis(axis, v);
      // Triggers press their buttons past half travel, with a little hysteresis.
      bool* state = axis == 4 ? &leftTrigger_ : axis == 5 ? &rightTrigger_ : nullptr;
      if (state) {
        // The threshold depends on the current state, and setKey is called only when that state
        // changes, not for each small movement.
        bool now = *state ? v > kTriggerRelease : v > kTriggerPress;
        if (now != *state) {
          *state = now;
          input_.setKey(joystickKey(axis == 4 ? kLeftTriggerButton : kRightTriggerButton), now);
        }
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input_.setKey(gamepadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 size = input_.screenSize();
      // SDL gives finger positions as fractions from the top left: y 0.25 on a screen 600 high
      // becomes 450 from the bottom.
      Vec2 p(e.tfinger.x * size.x, (1 - e.tfinger.y) * size.y);
      if (e.type == SDL_FINGERDOWN) {
        input_.touch(fingerIndex(e.tfinger.fingerId, true), TouchPhase::Began, p);
      } else {
        int idx = fingerIndex(e.tfinger.fingerId, false);
        // A move or lift of a finger whose press was not seen is dropped.
        if (idx < 0) break;
        input_.touch(idx, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, p);
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    default:
      break;
  }
}

// Sends SDL only what changed since the last call. The applied values start at -1, which matches
// no wanted value here, so the first call sends both settings.
void SdlDevices::applyCursor() {
  CursorLock wanted = cursorReleased_ ? CursorLock::None : input_.cursorLock;
  int lock = static_cast<int>(wanted);
  int visible = cursorReleased_ || input_.cursorVisible ? 1 : 0;
  if (lock != appliedLock_) {
    // Locked: the cursor stays put and only deltas arrive; confined: it cannot leave the window.
    SDL_SetRelativeMouseMode(wanted == CursorLock::Locked ? SDL_TRUE : SDL_FALSE);
    // No window may have mouse focus, for example when events are fed without a window.
    if (SDL_Window* w = SDL_GetMouseFocus())
      SDL_SetWindowGrab(w, wanted == CursorLock::Confined ? SDL_TRUE : SDL_FALSE);
    appliedLock_ = lock;
  }
  if (visible != appliedVisible_) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    appliedVisible_ = visible;
  }
}

void SdlDevices::pollDevices() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  // Runs after the queue is empty, so an Escape or click read in this poll takes effect at once.
  applyCursor();
}

}  // namespace engine
