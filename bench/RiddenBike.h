#pragma once
// A motorbike ridden at full throttle down a level straight that never ends (a treadmill carries
// it back along the straight), and the checks that a benchmark times what it claims: the ridden
// bike is on both wheels, upright, awake and at speed, and the parked ones are switched off.

#include <string>

#include "bench/Treadmill.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/motorbike/BikeControl.h"

namespace bench {

// Speed units (m/s × 2.7) the ridden bike must hold: near its top speed, in its top gears.
inline constexpr float kRiddenSpeed = 100;
// Frames at 50 a second from a standstill to the speed held (untimed).
inline constexpr int kRideUpFrames = 1500;

class RiddenBike {
 public:
  RiddenBike(engine::Runtime& rt, game::BikeControl& bike, Treadmill treadmill)
      : rt_(rt), bike_(bike), treadmill_(treadmill) {}

  game::BikeControl& bike() { return bike_; }
  const Treadmill& treadmill() const { return treadmill_; }

  // One frame of the game, the bike kept on its straight.
  void frame(double dt) {
    treadmill_.keep(bike_.transform());
    rt_.frame(dt);
  }
  // For benchmarks that run parts of frames: carries the bike back when it is due.
  void keepOnStretch() { treadmill_.keep(bike_.transform()); }
  void rideUp() {
    for (int i = 0; i < kRideUpFrames; ++i) frame(0.02);
  }

  // Why the scene is not what a riding benchmark should time, or empty when it is.
  std::string problem() const {
    if (!bike_.enabled() || !bike_.activeControl) return "the ridden bike is switched off";
    if (bike_.crash) return "the ridden bike crashed";
    for (const auto& w : bike_.wheels)
      if (!w.collider || !w.collider->isGrounded()) return "a wheel of the ridden bike is off the ground";
    if (bike_.speed < kRiddenSpeed) return "the ridden bike runs at speed " + std::to_string(bike_.speed);
    engine::Vec3 up = bike_.transform().up();
    if (up.y < 0.9f) return "the ridden bike leans over";
    if (bike_.myRigidbody && bike_.myRigidbody->isSleeping()) return "the ridden bike sleeps";
    for (game::BikeControl* other : rt_.scene().findObjectsOfType<game::BikeControl>())
      if (other != &bike_ && other->enabled()) return "parked bike " + other->name() + " is still switched on";
    return {};
  }

 private:
  engine::Runtime& rt_;
  game::BikeControl& bike_;
  Treadmill treadmill_;
};

}  // namespace bench
