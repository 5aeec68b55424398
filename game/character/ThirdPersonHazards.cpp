// Hazards and death of the character: health at 0 kills it at its next input step; once dead it
// only stands upright, keeps falling and stops moving sideways; "DeadZone" colliders set its
// health to 0 and "RagdollZone" colliders throw it into its ragdoll.

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/character/AdvancedRagdollController.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/CamPivotController.h"

namespace game {

using namespace engine;

namespace {
// Slow motion at death: a tenth of normal speed, for 4 s.
constexpr float kDeathSlowScale = 0.1f;
constexpr float kDeathSlowSeconds = 4;
// A body ragdolled at death lies this long after coming to rest before it would get up, s.
constexpr float kDeadRagdollRestSeconds = 900;
// Layer of the armed upper body in the character's animator.
constexpr int kArmedLayer = 1;

constexpr const char* kDeadZoneTag = "DeadZone";
constexpr const char* kRagdollZoneTag = "RagdollZone";
}  // namespace

void ThirdPersonController::deathCheck() {
  if (Health > 0 || IsDead) return;
  if (anim) anim->setTrigger("die");
  if (SlowmotionWhenDie && MyPivotCamera) MyPivotCamera->DoSlowMotion(kDeathSlowScale, kDeathSlowSeconds);
  if (RagdollWhenDie && advancedRagdollController) {
    advancedRagdollController->State = AdvancedRagdollController::RagdollState::Ragdolled;
    advancedRagdollController->TimeToGetUp = kDeadRagdollRestSeconds;
  }
  IsDead = true;
}

void ThirdPersonController::deadState() {
  Health = 0;
  CanMove = IsArmed = IsRolling = IsDriving = Shot = WallInFront = false;
  InverseKinematics = IsRunning = IsCrouched = IsJumping = IsGrounded = false;
  if (anim) anim->setLayerWeight(kArmedLayer, 0);

  // Pitch and roll dropped, yaw kept.
  Transform& t = transform();
  const Quat q = t.rotation();
  t.setRotation(normalized(Quat(q.w, 0, q.y, 0)));

  // Out of any seat: a solid body under gravity that falls but no longer moves along the ground.
  if (auto* body = getComponent<CapsuleCollider>()) body->isTrigger = false;
  if (rb) {
    rb->useGravity = true;
    rb->setVelocity(t.up() * rb->velocity().y);
  }
}

void ThirdPersonController::hazardChecks(const std::string& tag) {
  if (tag == kDeadZoneTag) {
    Health = 0;
    Log::info("Killed by Dead Zone");
  }
  if (tag == kRagdollZoneTag && advancedRagdollController) {
    advancedRagdollController->State = AdvancedRagdollController::RagdollState::Ragdolled;
    Log::info("Ragdolled");
  }
}

// The vehicle zones first, then the hazards.
void ThirdPersonController::OnTriggerEnter(Collider& other) {
  vehicleZoneEnter(other);
  hazardChecks(other.object().tag());
}

void ThirdPersonController::OnCollisionEnter(const Collision& collision) {
  if (collision.collider) hazardChecks(collision.collider->object().tag());
}

}  // namespace game
