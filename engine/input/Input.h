#pragma once
// The input state of a frame: raw keys, mouse, touches, gamepad axes, and the named axes and
// buttons of the input settings. Devices and the scripted source write it; components read it.

#include <array>
#include <bitset>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Keys.h"
#include "engine/math/Math.h"

namespace engine {

class StateHash;

enum class AxisSource { Keys, MouseMovement, GamepadAxis };

// One entry of the input settings. Several entries may share a name: the axis reads the one
// with the largest magnitude, the button is held when any entry's button is.
struct AxisSetting {
  std::string name;
  AxisSource source = AxisSource::Keys;
  Key negative = Key::None, positive = Key::None;
  Key altNegative = Key::None, altPositive = Key::None;
  float gravity = 3;      // units per second back to 0 when no key is held
  float dead = 0.001f;    // magnitudes below this read 0
  float sensitivity = 3;  // units per second toward the target (keys) or scale (mouse, stick)
  bool snap = true;       // reversing jumps to 0 first
  bool invert = false;
  // A stick that sets a rate (looking around): it reads the distance it covers this frame,
  // deflection x sensitivity (units per second) x unscaled frame time, as a mouse reads its
  // movement, so readers treat both alike whatever the frame rate.
  bool rate = false;
  // Mouse: 0 x, 1 y, 2 wheel. Gamepad: 0 left x, 1 left y, 2 right x, 3 right y, 4 left trigger, 5 right trigger.
  int axis = 0;
};

struct InputSettings {
  std::vector<AxisSetting> entries;
  // Every axis and button the game reads, with keyboard, mouse and gamepad bindings.
  static InputSettings defaults();
};

struct Touch {
  int fingerId = 0;
  Vec2 position{0};  // pixels, origin at the lower-left corner
  Vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

// A pointer press or release on a named UI element (from scripts); the UI system consumes these.
struct UiPress {
  std::string objectName;
  bool press = true;
};

enum class CursorLock { None, Locked, Confined };

class InputState {
 public:
  InputState();

  void setSettings(InputSettings settings);
  const InputSettings& settings() const { return settings_; }

  // --- writing (devices, scripts) ---
  // Starts a frame: clears this-frame transitions and ended touches.
  void beginFrame();
  // Ends the device pass: axes move toward their targets by the frame's unscaled time.
  void updateAxes(float unscaledDt);
  void setKey(Key key, bool down);
  void setMousePosition(Vec2 pixels);
  void addMouseDelta(Vec2 pixels);
  void addScroll(float wheel);
  void setGamepadAxis(int axis, float value);
  // Creates, moves or ends a touch by finger id; touch indices stay stable while a finger is down.
  void touch(int fingerId, TouchPhase phase, Vec2 position);
  void setScriptAxis(std::string_view name, float value);
  void setScriptButton(std::string_view name, bool held);
  void queueUiPress(UiPress press);
  std::vector<UiPress> takeUiPresses() { return std::move(uiPresses_); }
  void setScreenSize(Vec2 size);
  // Any of the writes above, as a script or a recording carries it.
  void apply(const InputEvent& e);
  // Sees every write made between beginFrame and updateAxes (the device pass), for recordings;
  // writes game code makes later in the frame are its own and replay by themselves.
  void setTap(std::function<void(const InputEvent&)> tap) { tap_ = std::move(tap); }

  // --- reading ---
  bool getKey(Key key) const { return held_[idx(key)]; }
  bool getKeyDown(Key key) const { return down_[idx(key)]; }
  bool getKeyUp(Key key) const { return up_[idx(key)]; }
  float getAxis(std::string_view name) const;
  float getAxisRaw(std::string_view name) const;
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  bool hasAxis(std::string_view name) const;
  Vec2 mousePosition() const { return mouse_; }
  Vec2 mouseDelta() const { return mouseDelta_; }
  float mouseScroll() const { return scroll_; }
  bool getMouseButton(int b) const { return getKey(mouseKey(b)); }
  bool getMouseButtonDown(int b) const { return getKeyDown(mouseKey(b)); }
  bool getMouseButtonUp(int b) const { return getKeyUp(mouseKey(b)); }
  float gamepadAxis(int axis) const {
    return axis >= 0 && axis < kGamepadAxes ? gamepad_[static_cast<size_t>(axis)] : 0;
  }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& getTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  Vec2 screenSize() const { return screenSize_; }
  // Everything the frame's readers see goes into the digest.
  void hash(StateHash& h) const;

  CursorLock cursorLock = CursorLock::None;
  bool cursorVisible = true;
  // The desktop plays the touch layout with the mouse as one finger.
  bool mouseAsTouch = false;

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  struct AxisRuntime {
    float value = 0;
    float raw = 0;
  };
  struct Named {
    std::vector<size_t> entries;
    bool held = false, prevHeld = false;
  };
  float entryRaw(const AxisSetting& s) const;
  // The value of largest magnitude among the entries of this name and the script's value.
  float strongest(std::string_view name, bool raw) const;
  const Named* named(std::string_view name) const;
  void warnUnknown(std::string_view name) const;

  InputSettings settings_;
  std::vector<AxisRuntime> axes_;
  std::unordered_map<std::string, Named> byName_;
  std::bitset<kKeyCount> held_, down_, up_;
  Vec2 mouse_{0}, mouseDelta_{0};
  float scroll_ = 0;
  std::array<float, kGamepadAxes> gamepad_{};
  std::vector<Touch> touches_;
  std::unordered_map<std::string, float> scriptAxes_;
  std::unordered_map<std::string, bool> scriptButtons_;
  std::vector<UiPress> uiPresses_;
  Vec2 screenSize_{1280, 720};
  std::function<void(const InputEvent&)> tap_;
  bool devicePass_ = false;  // between beginFrame and updateAxes
  void tell(InputEvent e) const {
    if (tap_ && devicePass_) tap_(e);
  }
};

// Thin accessors to the current runtime's input state.
struct Input {
  static bool getKey(Key k);
  static bool getKeyDown(Key k);
  static bool getKeyUp(Key k);
  static bool getKey(std::string_view name);
  static bool getKeyDown(std::string_view name);
  static bool getKeyUp(std::string_view name);
  static float getAxis(std::string_view name);
  static float getAxisRaw(std::string_view name);
  static bool getButton(std::string_view name);
  static bool getButtonDown(std::string_view name);
  static bool getButtonUp(std::string_view name);
  static Vec2 mousePosition();
  static bool getMouseButton(int b);
  static bool getMouseButtonDown(int b);
  static bool getMouseButtonUp(int b);
  static int touchCount();
  static const Touch& getTouch(int index);
  static InputState& state();
};

}  // namespace engine
