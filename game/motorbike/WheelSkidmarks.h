#pragma once
// A wheel's link to the scene's skid marks: sits on a wheel-collider object, which the bike
// switches on while that wheel touches the ground.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class WheelCollider;
}

namespace game {

class Skidmarks;

class WheelSkidmarks : public engine::Behaviour {
 public:
  engine::Handle<engine::SceneObject> skidCaller;  // the object it sits on
  float startSlipValue = 0.4f;
  engine::Handle<Skidmarks> skidmarks;
  engine::Handle<engine::WheelCollider> wheel_col;

  // Finds the scene's skid marks; their physics step has nothing to do until marks are built.
  void Start() override;

  static void describe(engine::Describer<WheelSkidmarks>& d);
};

}  // namespace game
