#pragma once
// Keyboard, mouse, game controllers and touch screens through SDL, written into the input
// state each frame; cursor lock and visibility applied back to SDL. Needs SDL's events (and
// game controller) subsystems; the window is optional (tests push events without one).

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Keys.h"
#include "engine/math/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputState;
class Runtime;

// Gamepad triggers also act as buttons past half travel.
inline constexpr int kLeftTriggerButton = 15;
inline constexpr int kRightTriggerButton = 16;

class SdlDevices : public FrameSystem {
 public:
  explicit SdlDevices(Runtime& rt);
  ~SdlDevices() override;

  // Reads every pending SDL event into the input state.
  void pollDevices() override;
  // One event (tests feed events directly).
  void handle(const SDL_Event& e);

  // Mapping tables, exposed for tests.
  static Key keyFromScancode(int scancode);
  static Key mouseButtonKey(int sdlButton);
  // SDL game controller axis and button to our gamepad axis index and joystick key.
  static int gamepadAxis(int sdlAxis);
  static Key gamepadButton(int sdlButton);
  int openControllers() const { return static_cast<int>(controllers_.size()); }
  // Escape hands a locked or hidden cursor back to the player; a click in the window takes it
  // again. The game's wish (InputState's cursor lock and visibility) is left as it is.
  bool cursorReleased() const { return cursorReleased_; }

 private:
  void applyCursor();
  int fingerIndex(int64_t sdlFinger, bool allocate);
  void mouseTouch(int phase, float x, float y);
  Vec2 toScreen(float x, float y) const;

  Runtime& rt_;
  InputState& input_;
  std::map<int32_t, _SDL_GameController*> controllers_;
  std::map<int64_t, int> fingers_;
  bool leftTrigger_ = false, rightTrigger_ = false;
  bool mouseFingerDown_ = false;
  bool cursorReleased_ = false;
  int appliedLock_ = -1;
  int appliedVisible_ = -1;
};

}  // namespace engine
