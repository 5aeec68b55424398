#pragma once
// A free-flying camera for exploring a world before any game camera exists, and for looking
// around behind the game's back later.
//   F1            toggle free flight (takes over the view; gives it back when turned off)
//   W A S D       fly forward, left, back, right;  Q / E  down / up;  Shift  four times faster
//   mouse         look while the right button is held;  arrow keys also turn
//   1 ... 9       jump to the scene's viewpoints (while flying)
// It uses unscaled time, so it keeps moving in slow motion. While flying, the game's HUD is put
// away (the debug overlay stays), so the view is the world alone.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Keys.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace content {

struct FlyViewpoint {
  std::string name;
  engine::Vec3 position{0};
  float yawDegrees = 0;
  float pitchDegrees = 0;  // positive looks down
};

class FreeFlyCamera : public engine::Behaviour {
 public:
  engine::Key toggleKey = engine::Key::F1;
  float moveSpeed = 15;      // metres per second
  float fastMultiplier = 4;  // with Shift held
  float mouseDegreesPerPixel = 0.15f;
  float keyTurnDegrees = 90;  // degrees per second with the arrow keys
  std::vector<FlyViewpoint> viewpoints;
  bool flying = false;  // read-only for others: toggled by the key

  float yaw = 0;    // degrees
  float pitch = 0;  // degrees, positive looks down

  void Start() override;
  void LateUpdate() override;

  // Turns flight on or off; on takes the view from every other camera, off gives it back.
  void setFlying(bool on);
  void toggleFlight() { setFlying(!flying); }
  void jumpTo(int viewpointIndex);

  static void describe(engine::Describer<FreeFlyCamera>& d);

 private:
  void applyPose();
  engine::Camera* ownCamera() const;
  // Hides every HUD canvas shown now, including one the game shows during the flight.
  void hideHud();
  std::vector<engine::Handle<engine::Camera>> suspended_;
  std::vector<engine::Handle<engine::Canvas>> hiddenHud_;
};

}  // namespace content
