#pragma once
// The rider seated on a motorbike: drives the rider's animator from the bike's speed and
// steering, pins hands and feet to the bike with IK, blends in a full-body pose for the wheelie
// styles that have one, and watches ahead for a crash. A crash throws the rider off as a ragdoll
// for RestTime seconds; then the rider is seated again and the bike is stood back up.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/motorbike/CrashLookAhead.h"

namespace engine {
class Animator;
class AudioSource;
class RigidBody;
}  // namespace engine

namespace game {

class BikeControl;

class BikeAnimation : public engine::Behaviour {
 public:
  // One full-body wheelie pose, authored on the bike.
  struct TakcharkhArray {
    engine::Handle<engine::Transform> LeftFootMod;
    engine::Handle<engine::Transform> RightFootMod;
    engine::Handle<engine::Transform> Spine;  // body (hips) position and rotation
    static void describe(engine::Describer<TakcharkhArray>& d);
  };

  // IK targets on the bike.
  struct IKPointsClass {
    std::vector<TakcharkhArray> TakcharkhModes;  // styles 4 to 7 use poses 0 to 3
    engine::Handle<engine::Transform> rightHand;
    engine::Handle<engine::Transform> leftHand;
    engine::Handle<engine::Transform> rightFoot;
    engine::Handle<engine::Transform> leftFoot;
    static void describe(engine::Describer<IKPointsClass>& d);
  };

  // --- designer settings and run-time state, in the game's order ---
  engine::Handle<engine::Animator> animator;
  bool IKTEST = false;    // always pin the left foot
  bool ikActive = false;  // limb IK on
  float RestTime = 3;     // s as a ragdoll after a crash; set again at creation
  IKPointsClass IKPoints;
  engine::Handle<engine::Transform> myBike;
  engine::Handle<engine::Transform> player;      // rider root: animator, ragdoll bodies and colliders
  engine::Handle<engine::Transform> eventPoint;  // origin and orientation of the crash look-ahead
  engine::Handle<engine::AudioSource> crashSound;
  engine::Handle<engine::RigidBody> bikeRigidbody;
  engine::Handle<BikeControl> BikeScript;
  engine::Vec3 myPosition{0};  // seat pose, local to the visual body
  engine::Quat myRotation{1, 0, 0, 0};
  float timer = 0;  // s of crash left; 0 while riding
  float steer = 0;  // animator "right"
  float speed = 0;  // animator "speed", negative reversing
  float groundedTime = 0;
  bool grounded = true;
  int WheeleeIndex = 0;
  bool isGRR = false;        // animator "grounded" sent as false
  bool isFoot = false;       // the left foot is not pinned
  bool RevereOrNot = false;  // the full-body blend runs backward
  bool LastShift = false;    // a full-body pose was shown once
  bool DebugAnimators = false;
  int TakcharkhModeIndex = 0;
  bool isShiftKeyDown = false;  // the wheelie is above 10 degrees
  float lerpTime = 0;           // s, clock of the full-body blend
  float lerpDuration = 1;       // s

  void Awake() override;
  void Update() override;
  void OnAnimatorIK(int layerIndex) override;

  // Selects the wheelie style: styles 2 and 3 keep the airborne look, 3 also frees the left
  // foot, 4 to 7 pick a full-body pose.
  void DiffrenetWhlee(int inx, bool IsAnimy);
  // true: ragdoll physics on (bodies dynamic, colliders on); false: off.
  void DisableRagdoll(bool active);
  // Each call advances the blend clock by one frame time before blending.
  engine::Vec3 PosLerp(engine::Vec3 start, const engine::Transform& end, bool reverse);
  engine::Vec3 PosLerp(const engine::Transform& start, const engine::Transform& end, bool reverse);
  engine::Quat RotLerp(engine::Quat start, const engine::Transform& end, bool reverse);
  engine::Quat RotLerp(const engine::Transform& start, const engine::Transform& end, bool reverse);

  // The steps of the frame, in the order Update runs them.
  void wheelieTracking();
  void crashTest();
  void reseat();
  void animatorStep();

  static void describe(engine::Describer<BikeAnimation>& d);

 private:
  CrashLookAhead lookAhead_;  // the swept look-ahead of the crash test
  float blendClock();
  void applyFullBodyPose();
  bool ragdollOn_ = false;  // the last DisableRagdoll switched the ragdoll on
};

}  // namespace game
