/*
 * Moves the passenger between seated and thrown, with timer deciding which: 0 is seated, above 0
 * is thrown. Awake saves the seat pose; Update tests for a crash before it tests the timer, so a
 * crash wins over seating in the same frame. DisableRagdoll hands the figure to physics or back to
 * animation, and OnAnimatorIK fits the animated figure to the bike.
 */
#include "game/motorbike/FriendIK.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {
// The same look-ahead as the rider's, so both are thrown off by one obstacle in one frame.
constexpr float kRestSeconds = 3;
// 20 m/s counts as 54 units, over the look-ahead's limit of 50, and 18 m/s as 48.6, under it.
// CrashLookAhead divides by its own copy of this factor, so the two must stay equal.
constexpr float kSpeedUnitsPerMs = 2.7f;
// Each limb listed gets full weight, so it also needs its own goal() call in OnAnimatorIK.
constexpr AvatarIKGoal kLimbs[] = {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                                   AvatarIKGoal::LeftFoot};
}  // namespace

void FriendIK::IKPointsClass::describe(Describer<IKPointsClass>& d) {
  d.field("_Spine", &IKPointsClass::_Spine);
  d.field("rightHand", &IKPointsClass::rightHand);
  d.field("leftHand", &IKPointsClass::leftHand);
  d.field("rightFoot", &IKPointsClass::rightFoot);
  d.field("leftFoot", &IKPointsClass::leftFoot);
}

void FriendIK::Awake() {
  RestTime = kRestSeconds;
  Friend = &transform();
  BikeScript = myBike->object().getComponent<BikeControl>();
  animator = getComponent<Animator>();
  Transform& seat = *Friend->parent();
  myPosition = seat.localPosition();
  myRotation = seat.localRotation();
  // Switched off again on the first frame, when the figure is seated.
  DisableRagdoll(true);
}

// Must run once per frame, even while thrown, because the look-ahead sweeps from the point stored
// on the previous call. Without a rigid body the speed counts as 0.
bool FriendIK::crashAhead() {
  // The bike's real speed: its controller's value stands still while the controller is off.
  const float speed = BikeScript->myRigidbody ? length(BikeScript->myRigidbody->velocity()) * kSpeedUnitsPerMs : 0;
  return lookAhead_.hits(*eventPoint, BikeScript->grounded, speed, transform());
}

void FriendIK::Update() {
  const float dt = Time::deltaTime();
  if (timer != 0) timer = moveToward(timer, 0, dt);

  Transform& seat = *Friend->parent();
  if (crashAhead()) {
    // A hit while already thrown finds no parent to leave, but still restarts the full rest time
    // below.
    if (seat.parent()) seat.setParent(nullptr, true);
    DisableRagdoll(true);
    // A running animator would keep writing the bones that physics now moves.
    if (Animator* a = Friend->object().getComponent<Animator>()) a->setEnabled(false);
    timer = RestTime;
  }

  // Relies on moveToward stopping exactly at 0. With RestTime 3 and frames of 0.5 s, the sixth
  // frame after the last hit seats the passenger again.
  if (timer == 0) {
    if (Animator* a = Friend->object().getComponent<Animator>()) a->setEnabled(true);
    // Kept off while seated: switched only when it was on, not searched for every frame.
    if (ragdollOn_) DisableRagdoll(false);
    seat.setParent(BikeScript->bikeSetting.MainBody.get(), true);
    // The local pose is measured against the parent, so it has to follow setParent.
    seat.setLocalPosition(myPosition);
    seat.setLocalRotation(myRotation);
  }
}

void FriendIK::OnAnimatorIK(int /*layerIndex*/) {
  if (!animator) return;
  Animator& a = *animator;
  for (AvatarIKGoal g : kLimbs) {
    a.setIKPositionWeight(g, 1);
    a.setIKRotationWeight(g, 1);
  }
  a.setBodyPosition(IKPoints._Spine->position());
  a.setBodyRotation(IKPoints._Spine->rotation());
  auto goal = [&](AvatarIKGoal g, const Handle<Transform>& t) {
    a.setIKPosition(g, t->position());
    a.setIKRotation(g, t->rotation());
  };
  goal(AvatarIKGoal::LeftHand, IKPoints.leftHand);
  goal(AvatarIKGoal::RightHand, IKPoints.rightHand);
  goal(AvatarIKGoal::RightFoot, IKPoints.rightFoot);
  goal(AvatarIKGoal::LeftFoot, IKPoints.leftFoot);
}

void FriendIK::DisableRagdoll(bool active) {
  ragdollOn_ = active;
  for (RigidBody* b : Friend->object().getComponentsInChildren<RigidBody>()) b->isKinematic = !active;
  for (Collider* c : Friend->object().getComponentsInChildren<Collider>()) c->setEnabled(active);
}

void FriendIK::describe(Describer<FriendIK>& d) {
  d.field("animator", &FriendIK::animator);
  d.field("IKPoints", &FriendIK::IKPoints);
  d.field("RestTime", &FriendIK::RestTime);
  d.field("myBike", &FriendIK::myBike);
  d.field("Friend", &FriendIK::Friend);
  d.field("eventPoint", &FriendIK::eventPoint);
  d.field("BikeScript", &FriendIK::BikeScript);
  d.field("myPosition", &FriendIK::myPosition);
  d.field("myRotation", &FriendIK::myRotation);
  d.field("timer", &FriendIK::timer);
  d.op("DisableRagdoll", &FriendIK::DisableRagdoll);
}

}  // namespace game
