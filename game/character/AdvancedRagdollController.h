#pragma once
// The character's ragdoll: turns the animated character into a physics ragdoll and back. The
// bone bodies under the hips normally follow the animation (kinematic); when something writes
// `Ragdolled` the animator stops, the bodies fall with the character's velocity, the hips leave
// the hierarchy and the character's root follows them. Once the hips have rested `TimeToGetUp`
// seconds they are put back, the character turns to the way the body lies and stands upright,
// and a get-up animation plays with the ragdoll's pose fading out of it.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace game {

class ThirdPersonController;

// One bone of the ragdoll and its pose stored when the body came to rest (local to its parent).
class BoneTransformInfo {
 public:
  BoneTransformInfo() = default;
  explicit BoneTransformInfo(engine::Transform* bone) : Transform(bone) {}
  engine::Handle<engine::Transform> Transform;
  engine::Vec3 StoredPosition{0};           // m, local
  engine::Quat StoredRotation{0, 0, 0, 0};  // local; zero until a pose is stored
  static void describe(engine::Describer<BoneTransformInfo>& d);
};

class AdvancedRagdollController : public engine::Behaviour {
 public:
  enum class RagdollState { Animated = 0, WaitStablePosition = 1, Ragdolled = 2, BlendToAnim = 3 };

  // References found at set-up.
  engine::Handle<ThirdPersonController> player;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::RigidBody> rigidBody;  // the character's root body

  // State.
  bool RagdollEnabled = false;  // ragdoll physics is on
  RagdollState State = RagdollState::Animated;
  bool GetUpFromBelly = false;  // the body lies face down; refreshed every frame

  // The ragdoll, found at set-up.
  std::vector<engine::Handle<engine::Transform>> AllBones;      // the hips and every descendant
  std::vector<engine::Handle<engine::RigidBody>> RagdollBones;  // the bodies among them
  engine::Handle<engine::Transform> Hips;
  engine::Handle<engine::Transform> HipsParent;
  engine::Handle<engine::Transform> Head;
  engine::Handle<engine::RigidBody> HipsRigidbody;
  std::vector<BoneTransformInfo> bones;  // one per entry of AllBones, same order
  float BlendAmount = 0;                 // weight of the stored pose over the animation, 1 down to 0

  // Settings.
  float TimeToGetUp = 3;     // s between the hips coming to rest and getting up
  float BlendSpeed = 2;      // decrease of BlendAmount per second
  float RagdollDrag = 0.5f;  // angular drag of the bone bodies when the ragdoll starts with inertia
  bool RagdollWhenPressKeyG = false;
  bool ViewHumanBodyBones = false;  // declared for designers; nothing reads it
  bool ViewBodyPhysics = false;     // declared for designers; nothing reads it
  bool ViewBodyDirection = false;   // declared for designers; nothing reads it

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void StartAdvancedRagdollController();
  // Ragdoll physics on or off; with inertia the bodies take the root's velocity.
  void SetActiveRagdoll(bool Enabled, bool Inertia);
  void RagdollStatesController();
  void GetUp();
  // The direction the body lies in along the ground: toward the head face down, else the feet.
  engine::Vec3 BodyDirection() const;
  void SetTransformRotationToBodyDirection();
  void SetWaitStablePositionInvoked();
  void BlendRagdollToAnimator();

  static void describe(engine::Describer<AdvancedRagdollController>& d);

 private:
  engine::Handle<engine::CapsuleCollider> capsule_;              // the character's solid capsule
  std::vector<engine::Handle<engine::Collider>> boneColliders_;  // on the bodies of RagdollBones
};

}  // namespace game
