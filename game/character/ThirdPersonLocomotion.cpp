// Locomotion of the character: the speed factor, the velocity along the direction frame, slope
// sliding, air steering, the roll push, step correction (physics step), turning and footsteps
// (frame update).

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/Weapon.h"
#include "game/input/GameManagerAndUI.h"

namespace game {

using namespace engine;

namespace {

// An input beyond this size starts movement; exactly zero stops it; between, it is kept.
constexpr float kMoveDeadZone = 0.01f;
// An input within this size resets the footstep timer.
constexpr float kFootstepDeadZone = 0.02f;

// Speed-factor targets (1 is `Speed` m/s) and their slope reductions per degree.
constexpr float kUnarmedRunFactor = 1.5f;
constexpr float kUnarmedRunSlopeDivisor = 40;  // degrees per unit of factor lost
constexpr float kArmedRunFactor = 1;
constexpr float kArmedRunSlopeDivisor = 90;
constexpr float kWalkFactor = 0.5f;
constexpr float kWalkSlopeDivisor = 400;
// Easing rates, per second.
constexpr float kRunRate = 2;               // plus angle / kRunRateSlopeDivisor
constexpr float kRunRateSlopeDivisor = 40;  // degrees per unit of rate gained
constexpr float kWalkRate = 5;
constexpr float kStopRate = 5;
constexpr float kArmedWeightRate = 5;
constexpr float kArmedBlendRateDesktop = 4;
constexpr float kArmedBlendRateMobile = 8;
// "vertical" and "horizontal" reach this times the speed factor at full input.
constexpr float kStrafeParameterScale = 3;

// Roll push, metres per second along the character's forward.
constexpr float kRollPushSpeed = 4;
// Extra fall in the air, metres per second of step time.
constexpr float kAirDropSpeed = 1;
// Air steering: the velocity change per second is AirInfluenceControll / this.
constexpr float kAirInfluenceDivisor = 10;

// Slope probe: start above the origin and length, metres; steeper than this slides (degrees).
constexpr float kSlopeProbeHeight = 0.3f;
constexpr float kSlopeProbeLength = 1;
constexpr float kSlideAngle = 45;

// Step-down probe: start above the origin and ahead, length, the drop that counts, and the push.
constexpr float kStepDownProbeHeight = 1.5f;
constexpr float kStepDownProbeAhead = 0.3f;
constexpr float kStepDownProbeLength = 2;
constexpr float kStepDownMinDrop = 0.05f;  // metres below the feet
constexpr float kStepDownImpulse = 10;     // newton-seconds, downward
// Step-up: a hit this far above the feet is a step (m); lift rate per unit of speed factor (1/s).
constexpr float kStepUpMinRise = 0.03f;
constexpr float kStepLiftRate = 3;
// A stored step point this close to zero (squared metres) is no step at all.
constexpr float kNoPointSq = 1e-10f;

// Turning: lean and facing rates per second, and the yaw error under which the body squares up.
constexpr float kLeanRate = 2.5f;
constexpr float kLeanSettleRate = 2;
constexpr float kLeanRecoverRate = 8;
constexpr float kLeanSettleDegrees = 10;
constexpr float kSquareUpRate = 3;
constexpr float kArmedFacingRate = 15;
constexpr float kRollFacingRate = 8;

// Footstep ray: start above the origin and length, metres.
constexpr float kFootstepRayHeight = 0.5f;
constexpr float kFootstepRayLength = 1;

// Layer of the armed upper body in the character's animator.
constexpr int kArmedLayer = 1;

// Eases a toward b at a rate per second.
float ease(float a, float b, float rate, float dt) { return blendToward(a, b, rateFactor(rate, dt)); }

bool beyond(float v, float size) { return v > size || v < -size; }

}  // namespace

void ThirdPersonController::Movement() {
  SlopeSlide();
  const float dt = Time::deltaTime();
  Transform& t = transform();
  const Vec3 up = t.up();

  if (RootMotion && anim) anim->applyRootMotion = IsGrounded && !IsJumping && !IsRolling;

  if (beyond(VerticalY, kMoveDeadZone) || beyond(HorizontalX, kMoveDeadZone))
    IsMoving = true;
  else if (VerticalY == 0 && HorizontalX == 0)
    IsMoving = false;

  if (IsArmed && WeaponInUse && !IsDriving && !IsRolling) {
    IsArmedWeight = ease(IsArmedWeight, 1, kArmedWeightRate, dt);
    if (anim) {
      const float k = (Game && Game->IsMobile) ? kArmedBlendRateMobile : kArmedBlendRateDesktop;
      const float vertical = anim->getFloat("vertical");
      const float horizontal = anim->getFloat("horizontal");
      anim->setFloat("vertical", ease(vertical, kStrafeParameterScale * VelocityMultiplier * VerticalY, k, dt));
      anim->setFloat("horizontal", ease(horizontal, kStrafeParameterScale * VelocityMultiplier * HorizontalX, k, dt));
    }
    if (CanMove && IsGrounded && rb)
      rb->setVelocity(DirectionTransform->forward() * VelocityMultiplier * Speed + up * rb->velocity().y);
    const float angleRate = kRunRate + GroundAngle / kRunRateSlopeDivisor;
    if (IsRunning && !WallInFront && IsGrounded && IsMoving)
      VelocityMultiplier =
          ease(VelocityMultiplier, kArmedRunFactor - GroundAngle / kArmedRunSlopeDivisor, angleRate, dt);
    if (!IsRunning && !WallInFront && IsGrounded && IsMoving)
      VelocityMultiplier = ease(VelocityMultiplier, kWalkFactor - GroundAngle / kWalkSlopeDivisor, kWalkRate, dt);
    if (!IsMoving) VelocityMultiplier = ease(VelocityMultiplier, 0, kStopRate, dt);
  } else if (!IsArmed && !IsDriving) {
    IsArmedWeight = ease(IsArmedWeight, 0, kArmedWeightRate, dt);
    if (anim) anim->setFloat("velocity", VelocityMultiplier);
    if (IsGrounded && CanMove && !IsAttacking && !RootMotion && rb) {
      const Vec3 along = CurvedMovement ? t.forward() : DirectionTransform->forward();
      rb->setVelocity(along * VelocityMultiplier * Speed + up * rb->velocity().y);
    }
    if (!IsMoving || IsAttacking) {
      VelocityMultiplier = ease(VelocityMultiplier, 0, kStopRate, dt);
      IsRunning = false;
    } else if (IsRunning && !WallInFront) {
      VelocityMultiplier = ease(VelocityMultiplier, kUnarmedRunFactor - GroundAngle / kUnarmedRunSlopeDivisor,
                                kRunRate + GroundAngle / kRunRateSlopeDivisor, dt);
    } else if (!IsRunning && !WallInFront) {
      VelocityMultiplier = ease(VelocityMultiplier, kWalkFactor - GroundAngle / kWalkSlopeDivisor, kWalkRate, dt);
    }
  }

  if (anim) {
    anim->setLayerWeight(kArmedLayer, IsArmedWeight);
    anim->setBool("armed", IsArmed);
  }

  // The roll carries the character by displacement; the speed factor restarts from rest after it.
  if (IsRolling && !WallInFront) {
    t.setPosition(t.position() + t.forward() * (kRollPushSpeed * Time::fixedDeltaTime()));
    VelocityMultiplier = 0;
  }

  if (IsGrounded) {
    CanMove = true;
    LastVelMult = VelocityMultiplier;
    LastX = HorizontalX;
    LastY = VerticalY;
  } else {
    t.setPosition(t.position() - up * (kAirDropSpeed * dt));
    if (IsMoving && rb)
      rb->setVelocity(rb->velocity() +
                      DirectionTransform->forward() * (dt * AirInfluenceControll / kAirInfluenceDivisor));
  }
}

void ThirdPersonController::SlopeSlide() {
  Transform& t = transform();
  const Vec3 up = t.up();
  RaycastHit hit;
  if (!scene().system<PhysicsWorld>().raycast(t.position() + up * kSlopeProbeHeight, -up, hit, kSlopeProbeLength,
                                              WhatIsGround, kGroundQueries))
    return;
  GroundAngle = angle(axis::up, hit.normal);
  if (GroundAngle > kSlideAngle) {
    if (!IsSliding) {
      SlidingVelocity = 0;
      IsSliding = true;
      return;
    }
    SlidingVelocity += scene().system<PhysicsWorld>().gravity().y * Time::deltaTime();
    if (rb) {
      const Vec3 v = rb->velocity();
      rb->setVelocity(Vec3(v.x, SlidingVelocity, v.z));
    }
  } else {
    IsSliding = false;
  }
}

void ThirdPersonController::StepCorrect() {
  Transform& t = transform();
  PhysicsWorld& physics = scene().system<PhysicsWorld>();
  const Vec3 up = t.up();
  const Vec3 ahead = DirectionTransform ? DirectionTransform->forward() : t.forward();

  if (IsGrounded && IsMoving && EnableStepCorrection) {
    // Walking off an edge: press the body down so it follows the ground instead of sailing off.
    RaycastHit down;
    const Vec3 p = t.position();
    if (physics.raycast(p + up * kStepDownProbeHeight + ahead * kStepDownProbeAhead, -up, down, kStepDownProbeLength,
                        WhatIsGround, kGroundQueries) &&
        down.point.y + kStepDownMinDrop < p.y && rb)
      rb->addForce(Vec3(0, -kStepDownImpulse, 0), ForceMode::Impulse);

    // A step ahead whose top is between StepHeight and FootstepHeight above the feet.
    Step_Hit = RaycastHit{};
    const bool hit = physics.raycast(p + up * FootstepHeight + ahead * ForwardStepOffset, -up, Step_Hit,
                                     FootstepHeight - StepHeight, WhatIsGround, kGroundQueries);
    if (!hit) Step_Hit = RaycastHit{};
    if (hit && !AdjustHeight && Step_Hit.point.y > p.y + kStepUpMinRise) AdjustHeight = true;
  }

  if (AdjustHeight) {
    if (sqrLength(Step_Hit.point) < kNoPointSq) return;
    const Vec3 p = t.position();
    if (IsGrounded) {
      const Vec3 target = Step_Hit.point + up * ForwardStepOffset;
      t.setPosition(p + (target - p) * clamp01(kStepLiftRate * VelocityMultiplier * Time::deltaTime()));
    }
    if (sqrLength(t.position() - Step_Hit.point) < kNoPointSq) AdjustHeight = false;
  }
}

void ThirdPersonController::Rotate() {
  if (IsDriving || IsAttacking) return;
  const float dt = Time::deltaTime();
  Transform& t = transform();
  DesiredDirection = Vec3(HorizontalX, 0, VerticalY);
  const Vec3 e = t.eulerAngles();
  float yaw = e.y;
  const Quat cameraYaw = normalized(DesiredCameraRotation);

  if (IsMoving && DirectionTransform) {
    Transform& dir = *DirectionTransform;
    if (std::abs(HorizontalX) > kMoveDeadZone || std::abs(VerticalY) > kMoveDeadZone) {
      dir.setRotation(lookRotation(DesiredDirection, axis::up) * cameraYaw);
      // Stand the frame on the character's up axis (on a tilted character it tilts with it).
      dir.setRotation(fromToRotation(dir.up(), t.up()) * dir.rotation());
    }
    dir.setPosition(t.position());
    yaw = angleLerp(yaw, dir.eulerAngles().y, RotationSpeed * dt);
  }

  const Vec3 dirForward = DirectionTransform ? DirectionTransform->forward() : t.forward();
  const float b = signedAngle(t.forward(), dirForward, t.up());

  if (IsMoving && BodyInclination && CanMove && !WallInFront) {
    if (IsGrounded) {
      BodyRotation = blendToward(BodyRotation, b / 180, clamp01(kLeanRate * dt));
      if (std::abs(b) < kLeanSettleDegrees) {
        BodyRotation = blendToward(BodyRotation, 0, clamp01(kLeanSettleRate * dt));
        if (DirectionTransform) t.setRotation(lerp(t.rotation(), DirectionTransform->rotation(), kSquareUpRate * dt));
      }
    } else {
      BodyRotation = ease(BodyRotation, 0, kLeanRecoverRate, dt);
    }
  } else {
    BodyRotation = ease(BodyRotation, 0, kLeanRecoverRate, dt);
  }
  if (anim) anim->setFloat("bodyrotation", BodyRotation);

  if (IsArmed && WeaponInUse) {
    if (!IsRolling) t.setRotation(slerp(t.rotation(), cameraYaw, kArmedFacingRate * dt));
  } else if (!(RootMotionRotation && RootMotion)) {
    t.setEulerAngles(Vec3(e.x, yaw, e.z));
  }

  if (anim) {
    anim->setLayerWeight(kArmedLayer, IsArmedWeight);
    anim->setBool("armed", IsArmed);
  }

  if (IsRolling) {
    IsArmedWeight = ease(IsArmedWeight, 0, kArmedWeightRate, dt);
    InverseKinematics = false;
    CanMove = false;
    if (DesiredDirection != Vec3(0))
      t.setRotation(slerp(t.rotation(), lookRotation(DesiredDirection) * cameraYaw, kRollFacingRate * dt));
  }
}

void ThirdPersonController::FootstepsTimer() {
  if (!IsGrounded || IsRolling || IsDriving || !CanMove || FootstepAudioClips.empty()) return;
  if (!beyond(HorizontalX, kFootstepDeadZone) && !beyond(VerticalY, kFootstepDeadZone)) {
    currentFootstepTime = 0;
    return;
  }
  currentFootstepTime += Time::deltaTime() * clamp01(VelocityMultiplier);
  if (currentFootstepTime < MaxFootstepTime) return;

  Transform& t = transform();
  RaycastHit hit;
  if (!scene().system<PhysicsWorld>().raycast(t.position() + t.up() * kFootstepRayHeight, -t.up(), hit,
                                              kFootstepRayLength, WhatIsGround, kGroundQueries) ||
      !hit.collider)
    return;
  const std::string& tag = hit.collider->tag();
  for (const FootstepAudios& entry : FootstepAudioClips) {
    if (entry.SurfaceTag != tag || entry.AudioClips.empty()) continue;
    const int pick = Random::range(0, static_cast<int>(entry.AudioClips.size()));
    if (AudioS) AudioS->playOneShot(entry.AudioClips[static_cast<size_t>(pick)]);
    currentFootstepTime = 0;
  }
}

}  // namespace game
