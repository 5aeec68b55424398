/*
 * Prepares the character before its first frame and lists its state and operations by name. Set-up
 * gathers the parts that the input, driving and hazard code later reach through stored handles,
 * hides the carried weapons and adds three helper children. Most of those handles may stay empty,
 * so their users test them before use. The listing at the end pairs text names with members and
 * changes no state.
 */
#include "game/character/ThirdPersonController.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/character/AdvancedRagdollController.h"
#include "game/character/KorvFootPlacement.h"
#include "game/character/pending/CamPivotController.h"
#include "game/character/pending/Weapon.h"
#include "game/character/pending/WeaponAimRotationCenter.h"
#include "game/input/GameManagerAndUI.h"
#include "game/vehicles/Vehicle.h"

namespace game {

using namespace engine;

namespace {
// Layers the weapon-pickup ray sees.
constexpr const char* kWeaponLayerNames[] = {"Default", "Terrain", "Vehicle Mesh Collider", "Walls", "Weapon"};

// Builds a bit mask with one bit per layer, so a layer at index 3 adds 8. A name with no layer
// comes back negative and is skipped, because shifting by a negative count is undefined.
LayerMask weaponLayerMask() {
  LayerMask m = 0;
  for (const char* n : kWeaponLayerNames) {
    const int layer = Layers::instance().nameToLayer(n);
    if (layer >= 0) m |= 1u << layer;
  }
  return m;
}
}  // namespace

void ThirdPersonController::Start() {
  Scene& s = scene();
  Game = s.findObjectOfType<GameManagerAndUI>();
  anim = getComponent<Animator>();
  rb = getComponent<RigidBody>();
  AudioS = getComponent<AudioSource>();
  WeaponPositions = PivotWeapons ? PivotWeapons->getComponent<WeaponAimRotationCenter>() : nullptr;
  WeaponID = -1;
  WeaponLayer = weaponLayerMask();
  WeaponInUse.reset();
  // The first enabled camera in the list is taken. With none the handle is empty, and Inputs then
  // leaves DesiredCameraRotation at its last value.
  std::vector<Camera*> cameras = Camera::allEnabled(s);
  MyCamera = cameras.empty() ? nullptr : cameras.front();
  MyPivotCamera = s.findObjectOfType<CamPivotController>();

  // The spine anchors the weapon pivot and the aiming look-at.
  if (!HumanoidSpine && anim) {
    // Chest is only the fallback for a skeleton without an upper chest bone. A spine assigned
    // beforehand is kept, and with neither bone the handle stays empty.
    Transform* spine = anim->getBoneTransform(HumanBone::UpperChest);
    if (!spine) spine = anim->getBoneTransform(HumanBone::Chest);
    HumanoidSpine = spine;
  }

  // The solid body collider (the other one is the larger trigger that finds zones and pickups).
  for (Collider* c : object().getComponents<Collider>())
    if (!c->isTrigger) {
      // The choice is made once, here, and remembered: setOwnPhysics turns this collider into a
      // trigger while the character is seated, so a later search for a non-trigger one would pass
      // it over.
      bodyCollider_ = c;
      break;
    }

  // Assigned only when found, so a reference set beforehand survives, unlike anim, rb and AudioS
  // above, which are overwritten even with null.
  if (auto* ragdoll = getComponent<AdvancedRagdollController>()) advancedRagdollController = ragdoll;
  if (auto* feet = getComponent<KorvFootPlacement>()) FootPlacerIK = feet;

  // Carried weapons start hidden and out of every collision.
  for (auto& w : Weapons) {
    if (!w) continue;
    SceneObject& o = w->object();
    o.setLayer(Layers::kDefault);
    if (auto* c = o.getComponent<Collider>()) c->setEnabled(false);
    o.setActive(false);
  }

  // Auxiliary children at the character's position.
  auto child = [&](const char* name) -> Transform& {
    SceneObject& o = s.createObject(name, &transform());
    o.transform().setPosition(transform().position());
    return o.transform();
  };
  // Inputs aims its wall ray along this child's forward and uses the character's own forward while
  // the handle is empty.
  DirectionTransform = &child(kDirectionTransformName);
  IKPositionLeftHand = &child(kLeftHandIKTargetName);
  IKPositionRightHand = &child(kRightHandIKTargetName);
}

// Weapons and foot placement fill these in.
void ThirdPersonController::SwitchWeapons(SwitchDirection) {}
void ThirdPersonController::_NextWeapon() {}
void ThirdPersonController::_PreviousWeapon() {}
void ThirdPersonController::PullWeaponTrigger() {}
void ThirdPersonController::WeaponControl() {}
void ThirdPersonController::PickUpWeapons() {}
void ThirdPersonController::WeaponIKControl() {}
void ThirdPersonController::WeaponRecoil() {}
void ThirdPersonController::reload() {}
void ThirdPersonController::bulletcasing() {}
void ThirdPersonController::FootPlacementIKController() {}

// Each text name is separate from the member it points to, so renaming a member in C++ leaves the
// listed name as it was. The two have to be kept in step by hand.
void ThirdPersonController::describe(Describer<ThirdPersonController>& d) {
  using T = ThirdPersonController;
  d.field("Game", &T::Game);
  d.field("anim", &T::anim);
  d.field("rb", &T::rb);
  d.field("MyCamera", &T::MyCamera);
  d.field("MyPivotCamera", &T::MyPivotCamera);
  d.field("advancedRagdollController", &T::advancedRagdollController);
  d.field("FootPlacerIK", &T::FootPlacerIK);
  d.field("Speed", &T::Speed);
  d.field("RotationSpeed", &T::RotationSpeed);
  d.field("JumpForce", &T::JumpForce);
  d.field("AirInfluenceControll", &T::AirInfluenceControll);
  d.field("CurvedMovement", &T::CurvedMovement);
  d.field("BodyInclination", &T::BodyInclination);
  d.field("RootMotion", &T::RootMotion);
  d.field("RootMotionSpeed", &T::RootMotionSpeed);
  d.field("RootMotionRotation", &T::RootMotionRotation);
  d.field("RootMotionDeltaPosition", &T::RootMotionDeltaPosition);
  d.field("DirectionTransform", &T::DirectionTransform);
  d.field("VelocityMultiplier", &T::VelocityMultiplier);
  d.field("VerticalY", &T::VerticalY);
  d.field("HorizontalX", &T::HorizontalX);
  d.field("BodyRotation", &T::BodyRotation);
  d.field("DesiredDirection", &T::DesiredDirection);
  d.field("EulerRotation", &T::EulerRotation);
  d.field("LastX", &T::LastX);
  d.field("LastY", &T::LastY);
  d.field("LastVelMult", &T::LastVelMult);
  d.field("DesiredCameraRotation", &T::DesiredCameraRotation);
  d.field("RagdollWhenDie", &T::RagdollWhenDie);
  d.field("SlowmotionWhenDie", &T::SlowmotionWhenDie);
  // Also the mask of the wall ray and the punch ray, so changing it affects where the character
  // brakes and which surfaces a punch can strike, not just where it can stand.
  d.field("WhatIsGround", &T::WhatIsGround);
  d.field("GroundCheckRadious", &T::GroundCheckRadious);
  d.field("GroundCheckHeighOfsset", &T::GroundCheckHeighOfsset);
  // Half the box height: with the defaults, size 1 and offset 0, the ground box reaches from 1 m
  // below the origin to 1 m above it.
  d.field("GroundCheckSize", &T::GroundCheckSize);
  d.field("EnableStepCorrection", &T::EnableStepCorrection);
  d.field("StepCorrectionMask", &T::StepCorrectionMask);
  d.field("FootstepHeight", &T::FootstepHeight);
  d.field("ForwardStepOffset", &T::ForwardStepOffset);
  d.field("StepHeight", &T::StepHeight);
  d.field("MaxFootstepTime", &T::MaxFootstepTime);
  d.field("currentFootstepTime", &T::currentFootstepTime);
  d.field("AudioS", &T::AudioS);
  d.field("FootstepAudioClips", &T::FootstepAudioClips);
  d.field("EnabledPunchAttacks", &T::EnabledPunchAttacks);
  // Counts up while IsAttacking and ends the attack at 0.7 s. A punch that lands sets it back to
  // 0, so one landing 0.4 s after the start keeps the attack going until about 1.1 s.
  d.field("currenttimetodisable_isattacking", &T::currenttimetodisable_isattacking);
  d.field("CrosshairHitMask", &T::CrosshairHitMask);
  d.field("PivotWeapons", &T::PivotWeapons);
  d.field("WeaponPositions", &T::WeaponPositions);
  d.field("Weapons", &T::Weapons);
  d.field("WeaponInUse", &T::WeaponInUse);
  d.field("WeaponID", &T::WeaponID);
  d.field("IsArmedWeight", &T::IsArmedWeight);
  d.field("IKPositionRightHand", &T::IKPositionRightHand);
  d.field("IKPositionLeftHand", &T::IKPositionLeftHand);
  d.field("HumanoidSpine", &T::HumanoidSpine);
  d.field("WeightIK", &T::WeightIK);
  d.field("WeaponLayer", &T::WeaponLayer);
  d.field("VehicleInArea", &T::VehicleInArea);
  d.field("Health", &T::Health);
  d.field("IsDead", &T::IsDead);
  // Stops the whole input step in Update, including the death check, so health that reaches 0
  // meanwhile kills only once this is cleared. FixedUpdate still calls Movement.
  d.field("DisableAllMove", &T::DisableAllMove);
  d.field("CanMove", &T::CanMove);
  d.field("IsMoving", &T::IsMoving);
  d.field("IsRunning", &T::IsRunning);
  d.field("IsCrouched", &T::IsCrouched);
  d.field("IsJumping", &T::IsJumping);
  d.field("IsGrounded", &T::IsGrounded);
  d.field("IsAttacking", &T::IsAttacking);
  d.field("IsArmed", &T::IsArmed);
  d.field("IsAiming", &T::IsAiming);
  d.field("ToPickupWeapon", &T::ToPickupWeapon);
  d.field("IsRolling", &T::IsRolling);
  d.field("IsDriving", &T::IsDriving);
  d.field("ToEnterVehicle", &T::ToEnterVehicle);
  d.field("Shot", &T::Shot);
  d.field("CanShoot", &T::CanShoot);
  d.field("IsReloading", &T::IsReloading);
  d.field("WallInFront", &T::WallInFront);
  d.field("InverseKinematics", &T::InverseKinematics);
  // Differs from IsJumping only in case. This one is the lock that blocks a new jump for 2 s,
  // while IsJumping marks the take-off and is cleared after 0.5 s.
  d.field("isJumping", &T::isJumping);
  d.field("IsSliding", &T::IsSliding);
  d.field("SlidingVelocity", &T::SlidingVelocity);
  d.field("GroundAngle", &T::GroundAngle);
  d.field("AdjustHeight", &T::AdjustHeight);

  d.op("SwitchWeapons", &T::SwitchWeapons);
  d.op("_NextWeapon", &T::_NextWeapon);
  d.op("_PreviousWeapon", &T::_PreviousWeapon);
  d.op("PullWeaponTrigger", &T::PullWeaponTrigger);
  d.op("WeaponControl", &T::WeaponControl);
  d.op("PickUpWeapons", &T::PickUpWeapons);
  d.op("WeaponIKControl", &T::WeaponIKControl);
  d.op("WeaponRecoil", &T::WeaponRecoil);
  d.op("reload", &T::reload);
  d.op("bulletcasing", &T::bulletcasing);
  d.op("PunchAttack", &T::PunchAttack);
  d.op("uppunch", &T::uppunch);
  d.op("Rpunch", &T::Rpunch);
  d.op("Lpunch", &T::Lpunch);
  d.op("DriveControl", &T::DriveControl);
  d.op("FootstepsTimer", &T::FootstepsTimer);
  d.op("Movement", &T::Movement);
  d.op("Rotate", &T::Rotate);
  d.op("SlopeSlide", &T::SlopeSlide);
  d.op("StepCorrect", &T::StepCorrect);
  d.op("FootPlacementIKController", &T::FootPlacementIKController);
  d.op("DisableLocomotion", &T::DisableLocomotion);
  d.op("DisableLocomotionForTime", &T::DisableLocomotionForTime);
  // DisableLocomotionForTime passes this name to invoke as text, as the jump and roll timers do
  // with the two below, so a rename has to reach those strings too.
  d.op("EnableMove", &T::EnableMove);
  d.op("_disablejump", &T::_disablejump);
  d.op("_disableroll", &T::_disableroll);
  d.op("nomove", &T::nomove);
  d.op("move", &T::move);
  d.op("noik", &T::noik);
  d.op("ik", &T::ik);
  d.op("roll", &T::roll);
  // Ends a roll fully, giving back CanMove and the inverse kinematics that roll() switched off;
  // _disableroll clears IsRolling alone.
  d.op("rollout", &T::rollout);
}

}  // namespace game
