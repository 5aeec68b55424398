/*
 * Runs a state machine on `State`, which outside code or the G key can set to start a fall. The
 * update carries out each state: it switches the physics on, waits for the hips to slow down, then
 * stores the bone poses and starts the get-up animation. A delayed call moves the fall on to
 * `WaitStablePosition`, and the late update fades the stored poses out and returns to `Animated`.
 * Set-up has to find the hips first, because the state machine does nothing without them.
 */
#include "game/character/AdvancedRagdollController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/ThirdPersonController.h"
#include "game/vehicles/Vehicle.h"

namespace game {

using namespace engine;

namespace {
// Below this speed (m/s) the hips count as resting.
constexpr float kRestingSpeed = 0.01f;
// The belly ray from the hips along their front, metres.
constexpr float kBellyRayLength = 0.5f;
// Along-the-ground head-to-hips vectors this short (m) give no direction.
constexpr float kNoDirection = 1e-5f;
// The get-up states of the character's animator, on its base layer.
constexpr const char* kGetUpFromBelly = "Get Up From Belly";
constexpr const char* kGetUpFromBack = "Get Up From Back";

// Objects on other layers do not count as ground for the belly ray.
LayerMask groundLayers() { return layerMask({"Default", "Terrain", "Walls"}); }
}  // namespace

void BoneTransformInfo::describe(Describer<BoneTransformInfo>& d) {
  d.field("Transform", &BoneTransformInfo::Transform);
  d.field("StoredPosition", &BoneTransformInfo::StoredPosition);
  d.field("StoredRotation", &BoneTransformInfo::StoredRotation);
}

void AdvancedRagdollController::Start() { StartAdvancedRagdollController(); }

// Collects the bones and leaves the character in its animated state. The lists are cleared before
// they are filled, so a repeated call does not add bones twice.
void AdvancedRagdollController::StartAdvancedRagdollController() {
  player = getComponent<ThirdPersonController>();
  animator = getComponent<Animator>();
  rigidBody = getComponent<RigidBody>();
  capsule_ = getComponent<CapsuleCollider>();
  if (!animator || !player) return;

  Hips = animator->getBoneTransform(HumanBone::Hips);
  if (!Hips) return;
  HipsParent = Hips->parent();
  HipsRigidbody = Hips->object().getComponent<RigidBody>();
  Head = animator->getBoneTransform(HumanBone::Head);

  RagdollBones.clear();
  boneColliders_.clear();
  AllBones.clear();
  bones.clear();
  // The hips and their active descendants, parents before children.
  auto collect = [&](auto& self, Transform& t) -> void {
    // An inactive object ends the walk here, so its whole branch stays out of the ragdoll.
    if (!t.object().activeInHierarchy()) return;
    AllBones.emplace_back(&t);
    if (RigidBody* body = t.object().getComponent<RigidBody>()) {
      RagdollBones.emplace_back(body);
      for (Collider* c : t.object().getComponents<Collider>()) boneColliders_.emplace_back(c);
    }
    for (Transform* child : t.children()) self(self, *child);
  };
  collect(collect, *Hips);
  bones.reserve(AllBones.size());
  for (auto& t : AllBones) bones.emplace_back(t.get());
  SetActiveRagdoll(false, false);
}

// Switches bodies, bone colliders and animator together, so that physics and animation do not both
// drive the bones.
void AdvancedRagdollController::SetActiveRagdoll(bool Enabled, bool Inertia) {
  for (auto& body : RagdollBones)
    if (body) body->isKinematic = !Enabled;
  // The limbs of the animated character neither shove what it stands beside nor catch its own
  // aiming ray: its capsule is its body until it falls.
  for (auto& c : boneColliders_)
    if (c) c->setEnabled(Enabled);
  RagdollEnabled = Enabled;
  if (animator) animator->setEnabled(!Enabled);

  if (Inertia) {
    // Read before the root body turns kinematic further down, while it still has the speed of the
    // character's own movement.
    const Vec3 carried = rigidBody ? rigidBody->velocity() : Vec3(0);
    for (auto& body : RagdollBones) {
      if (!body) continue;
      body->setVelocity(carried);
      body->setAngularVelocity(Vec3(0));
      body->angularDrag = RagdollDrag;
    }
  }

  if (Enabled) {
    // The ragdoll ends driving and leaves the vehicle switched off.
    if (player) {
      player->DisableLocomotion();
      player->IsDriving = false;
      if (player->VehicleInArea) player->VehicleInArea->IsOn = false;
    }
    // The root is moved to the hips by hand during the fall, so physics must not move it as well.
    if (rigidBody) rigidBody->isKinematic = true;
  } else if (rigidBody) {
    rigidBody->isKinematic = false;
  }
  if (rigidBody) rigidBody->collisionDetectionMode = CollisionDetection::ContinuousSpeculative;
  if (capsule_) capsule_->setEnabled(enabled());
}

void AdvancedRagdollController::Update() {
  if (RagdollWhenPressKeyG && Input::getKeyDown(Key::G)) State = RagdollState::Ragdolled;
  RagdollStatesController();
}

void AdvancedRagdollController::RagdollStatesController() {
  // A character without a humanoid hips bone has nothing to throw about.
  if (!Hips || !animator || !player) return;

  if (State == RagdollState::Animated && !animator->enabled()) {
    animator->setEnabled(true);
    RagdollEnabled = false;
    SetActiveRagdoll(false, false);
    if (player->DisableAllMove) player->DisableAllMove = false;
  }

  if (State == RagdollState::Ragdolled) {
    // `RagdollEnabled` is still false on the first update of a fall, so the switch and the push
    // from the carried velocity happen once per fall.
    if (!RagdollEnabled) {
      SetActiveRagdoll(true, true);
      // With the hips detached, moving the root to them below does not drag them along.
      Hips->setParent(nullptr, true);
    }
    // The first slow frame starts the timer, and isInvoking() keeps later frames from queuing more
    // calls while it runs. Movement after that does not stop it.
    if (HipsRigidbody && length(HipsRigidbody->velocity()) < kRestingSpeed &&
        !isInvoking("SetWaitStablePositionInvoked"))
      invoke("SetWaitStablePositionInvoked", TimeToGetUp);
    if (!Hips->parent()) SetTransformRotationToBodyDirection();
    transform().setPosition(Hips->position());
  }

  if (State == RagdollState::WaitStablePosition) {
    // The hips go back under their parent before the poses are read, since the stored values are
    // local and have to be relative to that parent.
    Hips->setParent(HipsParent.get(), true);
    for (BoneTransformInfo& b : bones) {
      if (!b.Transform) continue;
      b.StoredPosition = b.Transform->localPosition();
      b.StoredRotation = b.Transform->localRotation();
    }
    GetUp();
    State = RagdollState::BlendToAnim;
  }

  RaycastHit hit;
  // A hit within half a metre along the hips' forward axis means the body lies face down. This
  // runs last, so GetUp() above uses the result of the previous update.
  GetUpFromBelly =
      scene().system<PhysicsWorld>().raycast(Hips->position(), Hips->forward(), hit, kBellyRayLength, groundLayers());
}

void AdvancedRagdollController::GetUp() {
  SetTransformRotationToBodyDirection();
  // This turns the animator on again, so it has to come before play() below.
  SetActiveRagdoll(false, false);
  BlendAmount = 1;
  if (animator) animator->play(GetUpFromBelly ? kGetUpFromBelly : kGetUpFromBack, 0, 0);
}

// Flattens the line from head to hips onto the ground and gives it length 1. With the hips at (0,
// 1, 0) and the head at (0, 1, 2) the result is (0, 0, -1) face up and (0, 0, 1) face down. A zero
// vector means that no direction is known.
Vec3 AdvancedRagdollController::BodyDirection() const {
  if (!Hips || !Head) return Vec3(0);
  Vec3 d = Hips->position() - Head->position();
  d.y = 0;
  d = length(d) > kNoDirection ? d / length(d) : Vec3(0);
  return GetUpFromBelly ? -d : d;
}

void AdvancedRagdollController::SetTransformRotationToBodyDirection() {
  Transform& t = transform();
  // An upright body (the first ragdolled frame, or one standing on its head) lies in no
  // direction: the character keeps its heading rather than turning toward nothing.
  const Vec3 direction = BodyDirection();
  if (direction != Vec3(0)) {
    t.setRotation(fromToRotation(t.forward(), direction) * t.rotation());
    // Turns attached hips back to where they lay; detached ones are not the root's to turn, and
    // writing them would wake the resting body every frame.
    if (Hips && Hips->parent()) Hips->setRotation(fromToRotation(BodyDirection(), t.forward()) * Hips->rotation());
  }
  // Removes any remaining tilt, even when the body gave no direction to turn to.
  t.setRotation(fromToRotation(t.up(), axis::up) * t.rotation());
}

void AdvancedRagdollController::SetWaitStablePositionInvoked() { State = RagdollState::WaitStablePosition; }

void AdvancedRagdollController::LateUpdate() { BlendRagdollToAnimator(); }

// Mixes each bone's current local pose with the stored one. A `BlendAmount` of 1 gives the stored
// pose, and 0.25 leaves three quarters to the animation.
void AdvancedRagdollController::BlendRagdollToAnimator() {
  if (State != RagdollState::BlendToAnim) return;
  for (BoneTransformInfo& b : bones) {
    if (!b.Transform) continue;
    Transform& bone = *b.Transform;
    bone.setLocalPosition(slerp(bone.localPosition(), b.StoredPosition, BlendAmount));
    bone.setLocalRotation(slerp(bone.localRotation(), b.StoredRotation, BlendAmount));
  }
  // Lowered after the bones are written, so the first blended frame shows the full stored pose. At
  // a BlendSpeed of 2 the fade takes 1 / 2 = 0.5 seconds.
  BlendAmount = moveToward(BlendAmount, 0, BlendSpeed * Time::deltaTime());
  if (BlendAmount <= 0) State = RagdollState::Animated;
}

// The private capsule and bone collider handles are not listed here; set-up finds them.
void AdvancedRagdollController::describe(Describer<AdvancedRagdollController>& d) {
  using A = AdvancedRagdollController;
  d.field("player", &A::player);
  d.field("animator", &A::animator);
  d.field("rigidBody", &A::rigidBody);
  d.field("RagdollEnabled", &A::RagdollEnabled);
  d.field("State", &A::State);
  d.field("GetUpFromBelly", &A::GetUpFromBelly);
  d.field("AllBones", &A::AllBones);
  d.field("RagdollBones", &A::RagdollBones);
  d.field("Hips", &A::Hips);
  d.field("HipsParent", &A::HipsParent);
  d.field("Head", &A::Head);
  d.field("HipsRigidbody", &A::HipsRigidbody);
  d.field("bones", &A::bones);
  d.field("BlendAmount", &A::BlendAmount);
  d.field("TimeToGetUp", &A::TimeToGetUp);
  d.field("BlendSpeed", &A::BlendSpeed);
  d.field("RagdollDrag", &A::RagdollDrag);
  d.field("RagdollWhenPressKeyG", &A::RagdollWhenPressKeyG);
  d.field("ViewHumanBodyBones", &A::ViewHumanBodyBones);
  d.field("ViewBodyPhysics", &A::ViewBodyPhysics);
  d.field("ViewBodyDirection", &A::ViewBodyDirection);
  d.op("StartAdvancedRagdollController", &A::StartAdvancedRagdollController);
  d.op("RagdollStatesController", &A::RagdollStatesController);
  d.op("GetUp", &A::GetUp);
  d.op("SetTransformRotationToBodyDirection", &A::SetTransformRotationToBodyDirection);
  // The same name is passed as a string to invoke() and isInvoking(), so a rename has to cover
  // those places too.
  d.op("SetWaitStablePositionInvoked", &A::SetWaitStablePositionInvoked);
  d.op("BlendRagdollToAnimator", &A::BlendRagdollToAnimator);
}

}  // namespace game
