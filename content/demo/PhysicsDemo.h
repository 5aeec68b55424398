#pragma once
// A small proving ground for the physics module: flat ground, a slope, a two-wheel bike rig and
// a four-wheel car rig, both driven by the "Vertical" and "Horizontal" axes with "Jump" as brake.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace content {

// Turns the standard axes into wheel torques and steering for one rig.
class DemoDriver : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::WheelCollider>> driven;
  std::vector<engine::Handle<engine::WheelCollider>> steered;
  std::vector<engine::Handle<engine::WheelCollider>> braked;
  float maxMotorTorque = 1000;  // N m per driven wheel at full throttle
  float maxBrakeTorque = 6000;  // N m per wheel while "Jump" is held
  float maxSteerAngle = 25;     // degrees at full lock
  float rollingBrake = 50;      // N m per wheel with no throttle

  // State for reports.
  float throttle = 0;
  float steering = 0;
  bool braking = false;
  float speed = 0;  // m/s

  void FixedUpdate() override;
  static void describe(engine::Describer<DemoDriver>& d);
};

void buildPhysicsDemo(engine::Scene& scene);

}  // namespace content
