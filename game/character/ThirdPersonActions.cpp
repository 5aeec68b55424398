// The character's input step and actions: movement input, camera yaw, crouching, ground and
// wall checks, jumping, rolling, running and punching, and the operations that animation events
// and timers call.

#include <algorithm>

#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/CamPivotController.h"
#include "game/character/pending/Weapon.h"
#include "game/input/KorvInput.h"

namespace game {

using namespace engine;
using Korv_INPUT_SYSTEM::KorvInput;

namespace {

// Wall ray: start above the origin and length, metres; brake rate of the speed factor per second.
constexpr float kWallRayHeight = 1;
constexpr float kWallRayLength = 0.6f;
constexpr float kWallBrakeRate = 5;

// The jump impulse is this times JumpForce, newton-seconds along up.
constexpr float kJumpImpulsePerForce = 200;
// A new jump needs this long since the last take-off; the take-off state lasts the second one.
constexpr float kJumpLockSeconds = 2;
constexpr float kJumpStateSeconds = 0.5f;
// The roll state is cleared this long after the roll input, whatever the animation does.
constexpr float kRollStateSeconds = 1;
// A punch keeps the character attacking this long after it starts or lands.
constexpr float kAttackSeconds = 0.7f;

// Punch rays: start behind the forearm, length, metres; the impact effect lives this long.
constexpr float kPunchRayBack = 0.5f;
constexpr float kPunchRayLength = 0.95f;
constexpr float kPunchEffectSeconds = 1;

struct PunchHit {
  float pushSpeed;  // m/s along the character's forward
  HumanBone bone;
  float shakeFactor;  // times the camera's shake sensibility, degrees of pitch
};
constexpr PunchHit kUpPunch{4, HumanBone::LeftLowerArm, 4};
constexpr PunchHit kRightPunch{3, HumanBone::RightLowerArm, 3};
constexpr PunchHit kLeftPunch{2, HumanBone::LeftLowerArm, 2};

// Layer of the armed upper body in the character's animator.
constexpr int kArmedLayer = 1;

}  // namespace

void ThirdPersonController::FixedUpdate() {
  if (IsDead) return;
  leaveVanishedVehicle();
  Movement();
  StepCorrect();
}

void ThirdPersonController::Update() {
  if (IsDead) {
    deadState();
    return;
  }
  if (!DisableAllMove) {
    Inputs();
    Rotate();
    FootstepsTimer();
    WeaponControl();
    DriveControl();
    PickUpWeapons();
    WeaponIKControl();
    FootPlacementIKController();
  }
  // Suspended movement also holds the armed layer and the hand IK down (even if set just now).
  if (DisableAllMove) {
    if (anim) anim->setLayerWeight(kArmedLayer, 0);
    WeightIK = 0;
  }
}

void ThirdPersonController::Inputs() {
  deathCheck();

  HorizontalX = clampf(KorvInput::GetAxis(KorvInput::MoveHorizontal), -1, 1);
  VerticalY = clampf(KorvInput::GetAxis(KorvInput::MoveVertical), -1, 1);

  if (MyCamera) {
    const Quat q = MyCamera->transform().rotation();
    DesiredCameraRotation = Quat(q.w, 0, q.y, 0);
  }

  // Pressing toggles, the held axis holds and its release lets go.
  if (IsGrounded && !IsRunning && !IsDriving) {
    if (KorvInput::GetButtonDown(KorvInput::CrouchButton)) IsCrouched = !IsCrouched;
    if (KorvInput::GetButton(KorvInput::CrouchButton)) IsCrouched = true;
    if (KorvInput::GetButtonUp(KorvInput::CrouchButton)) IsCrouched = false;
  }
  if (anim) anim->setBool("crouched", IsCrouched);

  Transform& t = transform();
  PhysicsWorld& physics = scene().system<PhysicsWorld>();
  if (!IsDriving) {
    const Vec3 centre = t.position() + t.up() * GroundCheckHeighOfsset;
    const Vec3 half(GroundCheckRadious, GroundCheckSize, GroundCheckRadious);
    IsGrounded = Physics::checkBox(centre, half, t.rotation(), WhatIsGround, kGroundQueries) && !IsJumping;
  }
  if (anim) {
    anim->setBool("isgrounded", IsGrounded);
    anim->setBool("jumping", IsJumping);
  }

  const Vec3 ahead = DirectionTransform ? DirectionTransform->forward() : t.forward();
  RaycastHit wall;
  WallInFront = physics.raycast(t.position() + t.up() * kWallRayHeight, ahead, wall, kWallRayLength, WhatIsGround,
                                kGroundQueries);
  if (WallInFront)
    VelocityMultiplier = blendToward(VelocityMultiplier, 0, rateFactor(kWallBrakeRate, Time::deltaTime()));

  if (KorvInput::GetButtonDown(KorvInput::JumpButton) && !isJumping && IsGrounded && !IsJumping && !IsRolling &&
      !IsDriving) {
    isJumping = true;
    if (rb) rb->addForce(t.up() * (kJumpImpulsePerForce * JumpForce), ForceMode::Impulse);
    IsGrounded = false;
    IsCrouched = false;
    IsJumping = true;
    jumpTakeOffTime_ = Time::time();
    startRoutine(JumpLock(kJumpLockSeconds));
    invoke("_disablejump", kJumpStateSeconds);
  }

  // The roll state itself starts when the animation calls roll(). Not while driving: the trigger
  // would wait in the animator and throw the character into a roll on leaving the vehicle.
  if (KorvInput::GetButtonDown(KorvInput::RollButton) && IsGrounded && !IsRolling && !IsDriving) {
    if (anim) anim->setTrigger("roll");
    invoke("_disableroll", kRollStateSeconds);
  }

  const bool run = KorvInput::GetButton(KorvInput::RunButton);
  if (run) {
    IsRunning = true;
    IsCrouched = false;
  } else {
    IsRunning = false;
  }
  if (anim) anim->setBool("running", run);

  if (EnabledPunchAttacks && KorvInput::GetButtonDown(KorvInput::ShotButton) && !IsRolling && !IsDriving && !IsArmed &&
      !WeaponInUse)
    PunchAttack();

  if (IsAttacking) {
    currenttimetodisable_isattacking += Time::deltaTime();
    if (currenttimetodisable_isattacking >= kAttackSeconds) {
      currenttimetodisable_isattacking = 0;
      IsAttacking = false;
    }
  }

  // Armed input (aim, fire, reload) comes with weapon handling.

  if (IsDriving) return;

  // Weapon switching input comes with weapon handling.
}

Routine ThirdPersonController::JumpLock(float seconds) {
  co_await waitSeconds(seconds);
  isJumping = false;
}

void ThirdPersonController::OnEnable() {
  // Deactivating the character (boarding a motorbike) ends its routines; a jump lock cut off
  // that way would never clear and the character could never jump again.
  if (isJumping) startRoutine(JumpLock(std::max(0.0f, kJumpLockSeconds - (Time::time() - jumpTakeOffTime_))));
}

void ThirdPersonController::PunchAttack() {
  if (WeaponInUse || !IsGrounded || IsArmed) return;
  currenttimetodisable_isattacking = 0;
  IsAttacking = true;
  if (anim) anim->setTrigger("punch");
  IsCrouched = false;
}

void ThirdPersonController::uppunch() { punchHit(kUpPunch.pushSpeed, kUpPunch.bone, kUpPunch.shakeFactor); }
void ThirdPersonController::Rpunch() { punchHit(kRightPunch.pushSpeed, kRightPunch.bone, kRightPunch.shakeFactor); }
void ThirdPersonController::Lpunch() { punchHit(kLeftPunch.pushSpeed, kLeftPunch.bone, kLeftPunch.shakeFactor); }

void ThirdPersonController::punchHit(float pushSpeed, HumanBone boneName, float shakeFactor) {
  IsAttacking = true;
  currenttimetodisable_isattacking = 0;
  Transform& t = transform();
  const Vec3 forward = t.forward();
  if (rb) rb->setVelocity(forward * pushSpeed);

  Transform* bone = anim ? anim->getBoneTransform(boneName) : nullptr;
  if (!bone) return;
  RaycastHit hit;
  if (!scene().system<PhysicsWorld>().raycast(bone->position() - forward * kPunchRayBack, forward, hit, kPunchRayLength,
                                              WhatIsGround, kGroundQueries))
    return;
  if (PunchCollisionParticle) {
    SceneObject& effect = scene().instantiate(PunchCollisionParticle, hit.point, bone->rotation());
    scene().destroy(effect, kPunchEffectSeconds);
  }
  if (MyPivotCamera && MyPivotCamera->CameraShakeWhenShooting)
    MyPivotCamera->rotX += MyPivotCamera->CameraShakeSensibility * shakeFactor;
}

void ThirdPersonController::DisableLocomotion() {
  HorizontalX = 0;
  VelocityMultiplier = 0;
  VerticalY = 0;
  DisableAllMove = true;
}

void ThirdPersonController::DisableLocomotionForTime(float time) {
  DisableLocomotion();
  invoke("EnableMove", time);
}

void ThirdPersonController::EnableMove() { DisableAllMove = false; }
void ThirdPersonController::_disablejump() { IsJumping = false; }
void ThirdPersonController::_disableroll() { IsRolling = false; }
void ThirdPersonController::nomove() { CanMove = false; }
void ThirdPersonController::move() {
  DisableAllMove = false;
  CanMove = true;
}
void ThirdPersonController::noik() { InverseKinematics = false; }
void ThirdPersonController::ik() { InverseKinematics = true; }
void ThirdPersonController::roll() {
  IsRolling = true;
  InverseKinematics = false;
}
void ThirdPersonController::rollout() {
  IsRolling = false;
  CanMove = true;
  InverseKinematics = true;
}

}  // namespace game
