#pragma once
// A wheel with its own suspension and tyre, pushing the rigid body it belongs to.
//
// Model, once per fixed step, before the body is integrated:
// - A ray is cast along the object's down axis from the wheel centre at full compression (the
//   object's position + center) to a radius below full extension, against every collider but the
//   wheel's own body and triggers (it starts a radius higher, so a wheel pressed into the ground
//   still finds it; a bump stop then pushes the body out).
// - Suspension (along the object's up axis, never pulling): the wheel's share of the body's weight
//   (from the wheels' positions about the centre of mass) + spring x (compression - target x
//   distance) - damper x extension speed. Spring and damper are integrated implicitly, so the
//   body settles at the target position whatever its mass, without ringing at 50 steps/s.
// - Tyre: forward slip = (ground speed - wheel surface speed) / max of both (negative when driving,
//   positive when braking); sideways slip = atan(sideways speed / forward speed) (radians). Each
//   friction curve (a spline rising to the extremum, settling at the asymptote) times stiffness
//   times the normal load gives the tyre force. The force is solved implicitly together with the
//   wheel spin and the body's velocity (the impulse that lands on the curve), so any stiffness is
//   stable; below 0.3 m/s the tyre grips statically (up to its extremum) and pulls its contact
//   back to where it first gripped, so a body at rest neither creeps nor jitters. Forward and
//   sideways forces share one friction ellipse. Tyre forces act at the contact point raised by
//   forceAppPointDistance; a wheel pushed past full compression meets a bump stop.
// - Spin: motor torque, brake torque (holds the wheel locked up to its capacity), damping rate and
//   the tyre's reaction, with inertia mass x radius^2 / 2.
// All wheels of one body are solved together (a few Gauss-Seidel passes) with gravity and the
// forces already applied this step.

#include "engine/physics/Collider.h"

namespace engine {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;
  // Force coefficient (times the normal load) at a slip magnitude.
  float evaluate(float slip) const;
  static void describe(Describer<WheelFrictionCurve>& d);
};

struct SuspensionSpring {
  float spring = 35000;         // N/m
  float damper = 4500;          // N s/m
  float targetPosition = 0.5f;  // rest point along the travel: 0 fully extended, 1 fully compressed
  static void describe(Describer<SuspensionSpring>& d);
};

struct WheelHit {
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 forwardDir{0};
  Vec3 sidewaysDir{0};
  float force = 0;  // suspension force, N
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Collider* collider = nullptr;
};

class WheelCollider : public Collider {
 public:
  float mass = 20;                  // kg, for the wheel's spin inertia
  float radius = 0.5f;              // m
  float wheelDampingRate = 0.25f;   // N m s, resists free spin
  float suspensionDistance = 0.3f;  // m of travel
  float forceAppPointDistance = 0;  // m above the contact where tyre forces act
  SuspensionSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
  float motorTorque = 0;  // N m, positive drives forward
  float brakeTorque = 0;  // N m, >= 0
  float steerAngle = 0;   // degrees about the object's up axis, positive turns right

  // Outputs of the last step.
  bool isGrounded() const { return grounded_; }
  float rpm() const { return rpm_; }
  // Stops the wheel turning (the body it belongs to was put to rest).
  void stopSpin() {
    omega_ = 0;
    rpm_ = 0;
  }
  bool getGroundHit(WheelHit& hit) const;
  // Wheel centre and rotation (steer, then spin) in world space.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  // The body's weight this wheel carries at rest, kg.
  float sprungMass() const { return sprungMass_; }

  ShapeDesc shapeDesc() const override { return {}; }
  static void describe(Describer<WheelCollider>& d);

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  friend struct WheelSolver;
  friend void detail::solveWheels(detail::WorldImpl&, float);
  bool grounded_ = false;
  float rpm_ = 0;
  float omega_ = 0;        // rad/s
  float spinAngle_ = 0;    // degrees
  float compression_ = 0;  // m, 0 fully extended
  float sprungMass_ = 0;
  float forwardSlip_ = 0, sidewaysSlip_ = 0;  // mirrors of the hit for reports
  float lastPn_ = 0, lastPx_ = 0, lastPy_ = 0;
  float driftX_ = 0, driftY_ = 0;  // m the gripping contact slid since it first gripped  // last step's impulses: the
                                   // solve starts from them
  WheelHit hit_;
};

}  // namespace engine
