#pragma once
// Placeholder until the character camera lands: the type of the character's camera-rig
// reference, with no behaviour. Replace with the real class (delete this file).

#include "engine/core/Component.h"

namespace game {

class CamPivotController : public engine::Behaviour {
 public:
  // What the character's punches kick: the view's pitch, by the shake settings.
  bool CameraShakeWhenShooting = true;
  float CameraShakeSensibility = 0.5f;  // degrees of pitch per unit of shake
  float rotX = 0;                       // current pitch, degrees
  static void describe(engine::Describer<CamPivotController>& d) {
    d.field("CameraShakeWhenShooting", &CamPivotController::CameraShakeWhenShooting);
    d.field("CameraShakeSensibility", &CamPivotController::CameraShakeSensibility);
    d.field("rotX", &CamPivotController::rotX);
  }
};

}  // namespace game
