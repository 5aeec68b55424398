#pragma once
// The showroom camera: circles its target at a fixed distance, turns slowly by itself while the
// player leaves it alone, and orbits when the player drags on the screen area bound to it.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Events.h"

namespace game {

class Tarn_CameraCarSelection : public engine::Behaviour, public engine::DragHandler {
 public:
  engine::Handle<engine::Transform> target;  // the orbit centre
  float distance = 10;                       // orbit radius, m
  float xSpeed = 250;                        // yaw per pixel of drag × 50; the idle turn is half this per second
  float ySpeed = 120;                        // pitch per pixel of drag × 50
  float yMinLimit = -20;                     // lowest pitch, degrees
  float yMaxLimit = 80;                      // highest pitch, degrees

  float x = 0;             // yaw, degrees; taken from the camera at set-up
  float y = 0;             // pitch, degrees; taken from the camera at set-up
  bool selfTurn = true;    // the idle turn is on
  float selfTurnTime = 0;  // seconds since the last drag, counted up to 1

  void Start() override;
  void LateUpdate() override;
  // Drags of the bound screen area (delta in pixels) turn the view and pause the idle turn.
  void OnDrag(const engine::PointerEventData& e) override;

  // Brings the angle once into [-360, 360], then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);

  static void describe(engine::Describer<Tarn_CameraCarSelection>& d);

 private:
  void place();
};

}  // namespace game
