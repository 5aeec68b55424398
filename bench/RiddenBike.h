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
    if (std::string p = ridingProblem(bike_); !p.empty()) return p;
    for (game::BikeControl* other : rt_.scene().findObjectsOfType<game::BikeControl>())
      if (other != &bike_ && other->enabled()) return "parked bike " + other->name() + " is still switched on";
    return {};
  }

  // Why a bike is not under way on both wheels at speed, or empty when it is.
  static std::string ridingProblem(const game::BikeControl& bike) {
    const std::string who = "ridden bike " + bike.name();
    if (!bike.enabled() || !bike.activeControl) return who + " is switched off";
    if (bike.crash) return who + " crashed";
    for (const auto& w : bike.wheels)
      if (!w.collider || !w.collider->isGrounded()) return "a wheel of " + who + " is off the ground";
    if (bike.speed < kRiddenSpeed) return who + " runs at speed " + std::to_string(bike.speed);
    if (bike.transform().up().y < 0.9f) return who + " leans over";
    if (bike.myRigidbody && bike.myRigidbody->isSleeping()) return who + " sleeps";
    return {};
  }

 private:
  engine::Runtime& rt_;
  game::BikeControl& bike_;
  Treadmill treadmill_;
};

}  // namespace bench
