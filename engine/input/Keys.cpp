/*
 * Converts between Key values and their text names. keyName indexes a table laid out in enum
 * order; keyFromName searches that same table after reducing both sides to a common spelling, then
 * tries the aliases and finally numbered joystick buttons. Unrecognized input ends as Key::None or
 * "None" rather than as an error.
 */
#include "engine/input/Keys.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace engine {

namespace {

// Entry i names the Key whose numeric value is i, so the order here must match the enum: a key
// inserted in only one of the two places shifts the names after it.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Minus",
    "Equals",
    "Comma",
    "Period",
    "Slash",
    "BackQuote",
    "Mouse0",
    "Mouse1",
    "Mouse2",
    "Mouse3",
    "Mouse4",
    "Mouse5",
    "Mouse6",
    "JoystickButton0",
    "JoystickButton1",
    "JoystickButton2",
    "JoystickButton3",
    "JoystickButton4",
    "JoystickButton5",
    "JoystickButton6",
    "JoystickButton7",
    "JoystickButton8",
    "JoystickButton9",
    "JoystickButton10",
    "JoystickButton11",
    "JoystickButton12",
    "JoystickButton13",
    "JoystickButton14",
    "JoystickButton15",
    "JoystickButton16",
    "JoystickButton17",
    "JoystickButton18",
    "JoystickButton19",
};

// "Left Shift", "left_shift" and "LeftShift" all become "leftshift". The unsigned char cast is
// needed because tolower is undefined for negative char values.
std::string squash(std::string_view s) {
  std::string o;
  for (char c : s)
    if (c != ' ' && c != '_' && c != '-') o += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

struct Alias {
  std::string_view name;
  Key key;
};
// Other spellings settings and scripts use.
constexpr Alias kAliases[] = {
    {"up", Key::UpArrow},           {"down", Key::DownArrow},
    {"left", Key::LeftArrow},       {"right", Key::RightArrow},
    {"enter", Key::Return},         {"esc", Key::Escape},
    {"leftctrl", Key::LeftControl}, {"rightctrl", Key::RightControl},
    {"shift", Key::LeftShift},      {"ctrl", Key::LeftControl},
    {"alt", Key::LeftAlt},          {"pgup", Key::PageUp},
    {"pgdn", Key::PageDown},        {"mouse left", Key::Mouse0},
    {"mouse right", Key::Mouse1},
};

}  // namespace

std::string_view keyName(Key key) {
  int i = static_cast<int>(key);
  // mouseKey and joystickKey build keys by unchecked arithmetic, so a value may lie outside the
  // table.
  return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : "None";
}

Key keyFromName(std::string_view name) {
  std::string s = squash(name);
  if (s.empty()) return Key::None;
  // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
  if (s.size() == 1 && s[0] >= '0' && s[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (s[0] - '0'));
  for (int i = 1; i < kKeyCount; ++i)
    if (squash(kNames[static_cast<size_t>(i)]) == s) return static_cast<Key>(i);
  for (auto& a : kAliases)
    if (squash(a.name) == s) return a.key;
  // "joystick button 3", "joy button 12": the rest of the name is the button number.
  for (std::string_view prefix : {"joystickbutton", "joybutton"}) {
    if (s.rfind(prefix, 0) != 0) continue;
    const char* first = s.data() + prefix.size();
    const char* last = s.data() + s.size();
    int n = -1;
    auto r = std::from_chars(first, last, n);
    // The digits must reach the end of the name: "joybutton12" is read as 12, while "joybutton3x"
    // stops before the x and is refused.
    if (r.ec == std::errc() && r.ptr == last && first != last && n >= 0 && n < kJoystickButtons) return joystickKey(n);
  }
  return Key::None;
}

}  // namespace engine
