// The character's driving state: the kit vehicles' entry zones, getting in and out, and the seated
// frame (pinned to the seat, carried along at the vehicle's speed, unarmed, without its own physics,
// keeping the vehicle switched on).

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/Weapon.h"
#include "game/input/KorvInput.h"
#include "game/vehicles/Vehicle.h"

namespace game {

using namespace engine;
using Korv_INPUT_SYSTEM::KorvInput;

namespace {
constexpr const char* kVehicleZoneTag = "VehicleArea";
// Getting out puts the character this far to the left of the vehicle's origin, metres.
constexpr float kCarExitSide = 1.2f;
constexpr float kMotorcycleExitSide = 0.5f;
// Layer of the armed upper body in the character's animator.
constexpr int kArmedLayer = 1;
}  // namespace

void ThirdPersonController::vehicleZoneEnter(Collider& other) {
  if (other.tag() != kVehicleZoneTag || IsDriving) return;
  VehicleInArea = other.getComponentInParent<Vehicle>();
  ToEnterVehicle = VehicleInArea != nullptr;
}

void ThirdPersonController::OnTriggerExit(Collider& other) {
  if (other.tag() != kVehicleZoneTag || IsDriving) return;
  VehicleInArea.reset();
  ToEnterVehicle = false;
}

bool ThirdPersonController::vehicleVanished() const {
  const Vehicle* v = VehicleInArea.get();
  return !v || !v->object().activeInHierarchy();
}

void ThirdPersonController::setOwnPhysics(bool on) {
  if (bodyCollider_) bodyCollider_->isTrigger = !on;
  if (rb) rb->useGravity = on;
}

void ThirdPersonController::standUpright() {
  const Vec3 e = transform().eulerAngles();
  transform().setEulerAngles(Vec3(0, e.y, 0));
}

void ThirdPersonController::stopDriving() {
  IsDriving = false;
  standUpright();
  if (vehicleVanished()) {
    // Where the vehicle was, with nothing left to follow.
    VehicleInArea.reset();
    ToEnterVehicle = false;
  } else {
    Vehicle& v = *VehicleInArea;
    v.IsOn = false;
    const float side = v.TypeOfVehicle == Vehicle::VehicleType::Car ? kCarExitSide : kMotorcycleExitSide;
    transform().setPosition(v.transform().position() - transform().right() * side);
  }
}

void ThirdPersonController::leaveVanishedVehicle() {
  if (!IsDriving || !vehicleVanished()) return;
  stopDriving();
  setOwnPhysics(true);
}

void ThirdPersonController::DriveControl() {
  leaveVanishedVehicle();
  // A driver without health is out of the seat at once, and the vehicle is off.
  if (IsDriving && Health <= 0) stopDriving();

  if (anim) anim->setBool("driving", IsDriving);
  Vehicle* vehicle = VehicleInArea.get();
  if (IsDriving && vehicle) {
    CanMove = false;
    IsCrouched = false;
    IsJumping = false;
    VelocityMultiplier = 0;
    if (rb && vehicle->rb) rb->setVelocity(vehicle->rb->velocity());

    // Driving drops the weapon in hand.
    WeaponID = -1;
    IsArmedWeight = 0;
    IsArmed = false;
    if (WeaponInUse) {
      WeaponInUse->object().setActive(false);
      WeaponInUse.reset();
    }

    if (anim) {
      anim->setBool("crouched", false);
      anim->setLayerWeight(kArmedLayer, IsArmedWeight);
      anim->setBool("armed", IsArmed);
      anim->setBool("isgrounded", true);
      anim->setBool("running", false);
      anim->setFloat("bodyrotation", 0);
    }

    if (vehicle->PlayerLocation)
      transform().setPositionAndRotation(vehicle->PlayerLocation->position(), vehicle->PlayerLocation->rotation());
    setOwnPhysics(false);
    vehicle->IsOn = true;
  } else {
    setOwnPhysics(true);
    if (vehicle) vehicle->IsOn = false;
  }

  if (KorvInput::GetButtonDown(KorvInput::EnterVehicleButton)) {
    if (IsDriving) {
      stopDriving();
      // Still standing in the vehicle's zone (the zone's exit, if any, comes with the next step),
      // so the prompt and the touch button offer getting back in.
      ToEnterVehicle = VehicleInArea != nullptr;
    } else if (VehicleInArea && Health > 0) {
      IsDriving = true;
      ToEnterVehicle = false;
      IsReloading = false;
    }
  }

  if (!VehicleInArea) IsDriving = false;
}

}  // namespace game
