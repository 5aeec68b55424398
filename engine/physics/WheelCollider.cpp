/*
 * Evaluates tyre friction curves and turns a wheel's stored step results into a ground hit and a
 * world pose. Nothing here advances the wheel: grounded_, hit_, compression_ and spinAngle_ are
 * only read.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/SceneObject.h"

namespace engine {

float WheelFrictionCurve::evaluate(float slip) const {
  float s = std::abs(slip);
  // Both slips are kept positive and at least 1e-4 apart, so neither division below can hit zero.
  float xe = std::max(extremumSlip, 1e-4f);
  float xa = std::max(asymptoteSlip, xe + 1e-4f);
  if (s <= xe) {
    // Rises with slope 1.5 x value / slip and arrives flat at the extremum.
    float t = s / xe;
    // With an extremum of 1 at slip 0.4, a slip of 0.2 gives t = 0.5 and 0.6875. Stiffness is not
    // applied here.
    return extremumValue * (1.5f * t - 0.5f * t * t * t);
  }
  if (s < xa) {
    float t = (s - xe) / (xa - xe);
    // Smooth blend, flat at both ends: between (0.4, 1) and (0.8, 0.5), slip 0.6 gives 0.75.
    return extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
  }
  return asymptoteValue;
}

void WheelFrictionCurve::describe(Describer<WheelFrictionCurve>& d) {
  d.field("extremumSlip", &WheelFrictionCurve::extremumSlip);
  d.field("extremumValue", &WheelFrictionCurve::extremumValue);
  d.field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
  d.field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
  d.field("stiffness", &WheelFrictionCurve::stiffness);
}

void SuspensionSpring::describe(Describer<SuspensionSpring>& d) {
  d.field("spring", &SuspensionSpring::spring);
  d.field("damper", &SuspensionSpring::damper);
  d.field("targetPosition", &SuspensionSpring::targetPosition);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  // When airborne, the caller's hit is left untouched.
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  Vec3 top = t.transformPoint(center);
  // Compression past full travel gives zero extension; 0.1 m of a 0.3 m travel leaves 0.2 m. The
  // inner max keeps the clamp's bounds in order if the distance is negative.
  float extension = std::clamp(suspensionDistance - compression_, 0.0f, std::max(suspensionDistance, 0.0f));
  position = top - t.up() * extension;
  // Spin applies first, about the axle, then steering turns that axle. Swapping them would make
  // the steering axis roll with the wheel.
  rotation = t.rotation() * angleAxis(steerAngle, axis::up) * angleAxis(spinAngle_, axis::right);
}

void WheelCollider::describe(Describer<WheelCollider>& d) {
  d.base<Collider>();
  d.field("mass", &WheelCollider::mass);
  d.field("radius", &WheelCollider::radius);
  d.field("wheelDampingRate", &WheelCollider::wheelDampingRate);
  d.field("suspensionDistance", &WheelCollider::suspensionDistance);
  d.field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
  d.field("suspensionSpring", &WheelCollider::suspensionSpring);
  d.field("forwardFriction", &WheelCollider::forwardFriction);
  d.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  d.field("motorTorque", &WheelCollider::motorTorque);
  d.field("brakeTorque", &WheelCollider::brakeTorque);
  d.field("steerAngle", &WheelCollider::steerAngle);
  d.field("isGrounded", &WheelCollider::grounded_);
  d.field("rpm", &WheelCollider::rpm_);
  d.field("compression", &WheelCollider::compression_);
  d.field("sprungMass", &WheelCollider::sprungMass_);
  d.field("forwardSlip", &WheelCollider::forwardSlip_);
  d.field("sidewaysSlip", &WheelCollider::sidewaysSlip_);
}

}  // namespace engine
