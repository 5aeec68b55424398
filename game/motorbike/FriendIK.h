#pragma once
// The pillion passenger's pose: seated on the visual body with hands and feet on the bike's
// targets, thrown off as a ragdoll for a few seconds when the bike runs into something at speed.
// Sits on the passenger's animated figure; the figure's parent is the root that gets seated.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/motorbike/CrashLookAhead.h"

namespace engine {
class Animator;
}

namespace game {

class BikeControl;

class FriendIK : public engine::Behaviour {
 public:
  // Pose targets on the bike; all five are required.
  struct IKPointsClass {
    engine::Handle<engine::Transform> _Spine;  // body position and rotation
    engine::Handle<engine::Transform> rightHand;
    engine::Handle<engine::Transform> leftHand;
    engine::Handle<engine::Transform> rightFoot;
    engine::Handle<engine::Transform> leftFoot;
    static void describe(engine::Describer<IKPointsClass>& d);
  };

  // --- designer settings and run-time state, in the game's order ---
  engine::Handle<engine::Animator> animator;  // found at creation
  IKPointsClass IKPoints;
  float RestTime = 3;                            // s as a ragdoll after a crash
  engine::Handle<engine::Transform> myBike;      // the motorbike root
  engine::Handle<engine::Transform> Friend;      // this object, found at creation
  engine::Handle<engine::Transform> eventPoint;  // origin and axes of the crash look-ahead ray
  engine::Handle<BikeControl> BikeScript;        // found at creation on myBike
  engine::Vec3 myPosition{0};                    // seat pose of the passenger's root, at creation
  engine::Quat myRotation{1, 0, 0, 0};
  float timer = 0;  // s left of the crash

  void Awake() override;
  void Update() override;
  void OnAnimatorIK(int layerIndex) override;

  // true: the ragdoll's bodies are dynamic and its colliders on; false: they follow the animation.
  void DisableRagdoll(bool active);

  static void describe(engine::Describer<FriendIK>& d);

 private:
  bool crashAhead();
  bool ragdollOn_ = false;    // the last DisableRagdoll switched the ragdoll on
  CrashLookAhead lookAhead_;  // the swept look-ahead of the crash test
};

}  // namespace game
