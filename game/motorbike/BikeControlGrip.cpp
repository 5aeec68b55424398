// What the tyres can pass to the road, which the brakes and the drive keep within, and the bike
// put back on its wheels after a crash.

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {

constexpr float kGripUse = 0.95f;  // share of a tyre's peak grip the brakes and drive use
// Recovery: how far above and below the bike the ground is looked for (m).
constexpr float kGroundProbeAbove = 2;
constexpr float kGroundProbeBelow = 4;

}  // namespace

float BikeControl::gripTorque(const WheelCollider& c) {
  // What the tyre can pass to the road at its peak under its present load: braking or driving
  // harder only locks or spins the wheel, so the bike's brakes and engine hold short of that.
  WheelHit hit;
  if (!c.getGroundHit(hit)) return 0;
  const WheelFrictionCurve& f = c.forwardFriction;
  return hit.force * f.extremumValue * f.stiffness * c.radius * kGripUse * forwardShare(c, hit);
}

float BikeControl::forwardShare(const WheelCollider& c, const WheelHit& hit) {
  // Grip is one budget: what the tyre spends holding the bike in a turn is not there to drive or
  // brake with, and spending it there would slide the bike out of the turn.
  const WheelFrictionCurve& s = c.sidewaysFriction;
  const float sideways = s.extremumValue > 0 ? s.evaluate(hit.sidewaysSlip) / s.extremumValue : 0;
  return std::sqrt(std::max(0.0f, 1 - sideways * sideways));
}

float BikeControl::tractionTorque(const WheelCollider& c) {
  // A driven tyre already past its peak slip gets only what it holds there, so it comes back to it.
  WheelHit hit;
  if (!c.getGroundHit(hit)) return 0;
  const WheelFrictionCurve& f = c.forwardFriction;
  const float held = std::fabs(hit.forwardSlip) > f.extremumSlip ? f.evaluate(hit.forwardSlip) : f.extremumValue;
  return hit.force * held * f.stiffness * c.radius * kGripUse * forwardShare(c, hit);
}

void BikeControl::recoverAfterCrash() {
  // Back on the wheels in first gear, the engine at idle and no spin left from the tumble.
  currentGear = 1;
  NeutralGear = false;
  motorRPM = bikeSetting.idleRPM;
  wantedRPM = 0;
  for (WheelComponent& w : wheels) {
    if (!w.collider) continue;
    w.collider->motorTorque = 0;
    w.collider->stopSpin();
  }
  // A bike that tumbled through the ground or off the world is put back where it last rode.
  RigidBody& body = *myRigidbody;
  const Vec3 at = body.position();
  bool groundBelow = false;
  for (const RaycastHit& hit :
       Physics::raycastAll(at + Vec3(0, kGroundProbeAbove, 0), Vec3(0, -1, 0), kGroundProbeAbove + kGroundProbeBelow,
                           kDefaultRaycastLayers, QueryTriggers::Ignore))
    groundBelow |= &hit.collider->transform().root() != &transform().root();
  if (!groundBelow && hasLastGroundedPosition) {
    body.setPosition(lastGroundedPosition);
    body.setVelocity(Vec3(0));
    body.setAngularVelocity(Vec3(0));
    transform().setPosition(lastGroundedPosition);
  }
}

}  // namespace game
