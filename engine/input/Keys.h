#pragma once
// Raw keys, mouse buttons and gamepad buttons, with the names scripts and settings use.

#include <cstdint>
#include <string_view>

namespace engine {

enum class Key : uint16_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash, Backquote,
  Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Canonical name of a key ("LeftShift", "PageUp", "G", "Mouse0", "JoystickButton3").
std::string_view keyName(Key key);
// Accepts canonical names and the spaced lower-case ones ("left shift", "page up", "g"),
// ignoring case, spaces and underscores; digits name the number row. Key::None when unknown.
Key keyFromName(std::string_view name);

inline Key mouseKey(int button) { return static_cast<Key>(static_cast<int>(Key::Mouse0) + button); }
inline Key joystickKey(int button) { return static_cast<Key>(static_cast<int>(Key::JoystickButton0) + button); }

}  // namespace engine
