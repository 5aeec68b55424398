/*
 * Drives the bike's rider: seated and animated while riding, thrown as a ragdoll on a crash, and
 * put back on the seat after a rest. Update tracks the wheelie, counts the rest timer down, tests
 * for a crash, and then re-seats the rider and feeds the animator. The timer decides between the
 * two states: while it is above zero the rider lies loose, and at zero the re-seat runs every
 * frame. The IK pass pins hands and feet to the bike and blends in full-body poses, using the
 * wheelie state and blend clock that Update prepares.
 */
#include "game/motorbike/BikeAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {

constexpr float kRestTime = 3;              // s as a ragdoll after a crash
constexpr float kWheelieShown = 10;         // degrees of wheelie that count as a wheelie
constexpr Vec3 kRecoveryPush{0, 10000, 0};  // N for one step, world space
constexpr float kSteerFollowSpeed = 50;     // speed units above which the rider leans with the bar
constexpr float kSteerReturnRate = 10;      // per second
constexpr float kGroundedGrace = 2;         // grace units, falling at kGroundedDecay per second
constexpr float kGroundedDecay = 10;
constexpr float kReverseIKSpeed = -1;   // animator speed below which only the left hand is pinned
constexpr float kLeftFootPinSpeed = 5;  // speed units, exclusive
constexpr float kFullBodySpeed = 20;    // speed units, exclusive
constexpr int kFirstFullBodyStyle = 4;  // styles 4..7 are full-body poses 0..3

constexpr AvatarIKGoal kLimbs[] = {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                                   AvatarIKGoal::LeftFoot};

}  // namespace

void BikeAnimation::TakcharkhArray::describe(Describer<TakcharkhArray>& d) {
  d.field("LeftFootMod", &TakcharkhArray::LeftFootMod);
  d.field("RightFootMod", &TakcharkhArray::RightFootMod);
  d.field("Spine", &TakcharkhArray::Spine);
}

void BikeAnimation::IKPointsClass::describe(Describer<IKPointsClass>& d) {
  d.field("TakcharkhModes", &IKPointsClass::TakcharkhModes);
  d.field("rightHand", &IKPointsClass::rightHand);
  d.field("leftHand", &IKPointsClass::leftHand);
  d.field("rightFoot", &IKPointsClass::rightFoot);
  d.field("leftFoot", &IKPointsClass::leftFoot);
}

// The ragdoll flag and the look-ahead state are not registered here; Awake sets the flag through
// DisableRagdoll.
void BikeAnimation::describe(Describer<BikeAnimation>& d) {
  d.field("animator", &BikeAnimation::animator);
  d.field("IKTEST", &BikeAnimation::IKTEST);
  d.field("ikActive", &BikeAnimation::ikActive);
  d.field("RestTime", &BikeAnimation::RestTime);
  d.field("IKPoints", &BikeAnimation::IKPoints);
  d.field("myBike", &BikeAnimation::myBike);
  d.field("player", &BikeAnimation::player);
  d.field("eventPoint", &BikeAnimation::eventPoint);
  d.field("crashSound", &BikeAnimation::crashSound);
  d.field("bikeRigidbody", &BikeAnimation::bikeRigidbody);
  d.field("BikeScript", &BikeAnimation::BikeScript);
  d.field("myPosition", &BikeAnimation::myPosition);
  d.field("myRotation", &BikeAnimation::myRotation);
  d.field("timer", &BikeAnimation::timer);
  d.field("steer", &BikeAnimation::steer);
  d.field("speed", &BikeAnimation::speed);
  d.field("groundedTime", &BikeAnimation::groundedTime);
  d.field("grounded", &BikeAnimation::grounded);
  d.field("WheeleeIndex", &BikeAnimation::WheeleeIndex);
  d.field("isGRR", &BikeAnimation::isGRR);
  d.field("isFoot", &BikeAnimation::isFoot);
  d.field("RevereOrNot", &BikeAnimation::RevereOrNot);
  d.field("LastShift", &BikeAnimation::LastShift);
  d.field("DebugAnimators", &BikeAnimation::DebugAnimators);
  d.field("TakcharkhModeIndex", &BikeAnimation::TakcharkhModeIndex);
  d.field("isShiftKeyDown", &BikeAnimation::isShiftKeyDown);
  d.field("lerpTime", &BikeAnimation::lerpTime);
  d.field("lerpDuration", &BikeAnimation::lerpDuration);
  d.op("DisableRagdoll", &BikeAnimation::DisableRagdoll);
}

// --- set-up --------------------------------------------------------------------------------

void BikeAnimation::Awake() {
  // Replaces whatever value RestTime held before.
  RestTime = kRestTime;
  BikeScript = myBike->object().getComponent<BikeControl>();
  animator = player->object().getComponent<Animator>();
  // The seat pose, relative to the parent. It is taken before a crash can detach the rider, and
  // reseat restores it.
  myPosition = player->localPosition();
  myRotation = player->localRotation();
  // Switched off again by the first frame's re-seat.
  DisableRagdoll(true);
  bikeRigidbody = myBike->object().getComponent<RigidBody>();
}

// --- operations ----------------------------------------------------------------------------

void BikeAnimation::DiffrenetWhlee(int inx, bool IsAnimy) {
  // Without IsAnimy the flags below change but WheeleeIndex keeps its value, and the IK pass tests
  // that index before it applies a full-body pose.
  if (IsAnimy) WheeleeIndex = inx;
  switch (inx) {
    case 1:
      isGRR = false;
      isFoot = false;
      break;
    case 2:
      isGRR = true;
      isFoot = false;
      break;
    case 3:
      isGRR = true;
      isFoot = true;
      break;
    case 4:
    case 5:
    case 6:
    case 7:
      isGRR = false;
      isFoot = false;
      // Style 6 selects pose 2. Styles 1 to 3 leave the last chosen pose in place.
      TakcharkhModeIndex = inx - kFirstFullBodyStyle;
      break;
    default:
      break;
  }
}

// True turns the ragdoll on: the bodies move freely and their colliders work. False makes the
// bodies kinematic and switches the colliders off.
void BikeAnimation::DisableRagdoll(bool active) {
  ragdollOn_ = active;
  for (RigidBody* body : player->object().getComponentsInChildren<RigidBody>()) body->isKinematic = !active;
  for (Collider* collider : player->object().getComponentsInChildren<Collider>()) collider->setEnabled(active);
}

// Every call advances the clock, so the number of lerps in a pass sets the pace. applyFullBodyPose
// makes six: with a lerpDuration of 0.6 s and 0.02 s frames, one pass adds 0.12 s and the blend
// ends after five passes.
float BikeAnimation::blendClock() {
  lerpTime += Time::deltaTime();
  return clamp01(lerpTime / lerpDuration);
}

// In reverse the blend runs from end back to start, so once the clock is full it returns start
// unchanged.
Vec3 BikeAnimation::PosLerp(Vec3 start, const Transform& end, bool reverse) {
  const float t = blendClock();
  return reverse ? lerp(end.position(), start, t) : lerp(start, end.position(), t);
}

Vec3 BikeAnimation::PosLerp(const Transform& start, const Transform& end, bool reverse) {
  return PosLerp(start.position(), end, reverse);
}

Quat BikeAnimation::RotLerp(Quat start, const Transform& end, bool reverse) {
  const float t = blendClock();
  return reverse ? lerp(end.rotation(), start, t) : lerp(start, end.rotation(), t);
}

Quat BikeAnimation::RotLerp(const Transform& start, const Transform& end, bool reverse) {
  return RotLerp(start.rotation(), end, reverse);
}

// --- frame ---------------------------------------------------------------------------------

void BikeAnimation::Update() {
  // Runs first, so a wheelie that begins or ends this frame has already restarted the blend clock
  // when the IK pass reads it.
  wheelieTracking();
  // moveToward stops exactly at 0, which the equality tests on the timer rely on.
  if (timer != 0) timer = moveToward(timer, 0, Time::deltaTime());
  // Comes before the re-seat: a crash sets the timer again, so the rider is not seated in the same
  // frame.
  crashTest();
  if (timer == 0) reseat();
  if (animator->enabled()) animatorStep();
}

void BikeAnimation::wheelieTracking() {
  // The clock restarts only when the 10 degree mark is crossed, not on every frame beyond it.
  // Rising above it blends towards the pose, falling back to it or below blends out.
  if (BikeScript->Wheelie > kWheelieShown) {
    if (!isShiftKeyDown) {
      RevereOrNot = false;
      isShiftKeyDown = true;
      lerpTime = 0;
    }
  } else if (isShiftKeyDown) {
    isShiftKeyDown = false;
    RevereOrNot = true;
    lerpTime = 0;
  }
}

void BikeAnimation::crashTest() {
  if (!lookAhead_.hits(*eventPoint, BikeScript->grounded, BikeScript->speed, transform())) return;

  // A rider without a parent is already off the bike. A further hit then only restarts the rest,
  // without replaying the sound or setting the bodies' velocity again.
  const bool thrown = player->parent() != nullptr;
  if (thrown) {
    if (crashSound) {
      crashSound->stop();
      crashSound->play();
    }
    player->setParent(nullptr);
  }
  DisableRagdoll(true);
  // The body leaves the seat with the bike's momentum, so the rider flies on as the bike stops.
  if (thrown && bikeRigidbody) {
    const Vec3 carried = bikeRigidbody->velocity();
    for (RigidBody* body : player->object().getComponentsInChildren<RigidBody>()) body->setVelocity(carried);
  }
  // While the animator is off, Update skips animatorStep and the IK pass returns at once.
  animator->setEnabled(false);
  BikeScript->crash = true;
  timer = RestTime;
}

void BikeAnimation::reseat() {
  animator->setEnabled(true);
  // Kept off while seated: switched only when it was on, not searched for every frame.
  if (ragdollOn_) DisableRagdoll(false);
  player->setParent(BikeScript->bikeSetting.MainBody.get(), false);
  player->setLocalPosition(myPosition);
  player->setLocalRotation(myRotation);
  // Runs once per crash, because the flag is cleared at the end, while the seating above repeats
  // every frame.
  if (BikeScript->crash) {
    BikeScript->recoverAfterCrash();
    bikeRigidbody->addForce(kRecoveryPush, ForceMode::Force);
    // Keeps the heading and drops pitch and roll: angles of (20, 135, 40) become (0, 135, 0).
    const Quat upright = euler(0, transform().eulerAngles().y, 0);
    // Placed at once as well: the bike's own roll levelling moves the body from its current
    // rotation on every frame, and on a frame without a physics step it would undo this move.
    bikeRigidbody->setRotation(upright);
    bikeRigidbody->moveRotation(upright);
    BikeScript->crash = false;
  }
}

void BikeAnimation::animatorStep() {
  const float dt = Time::deltaTime();
  BikeControl& bike = *BikeScript;
  // Reads grounded as the previous frame left it, since it is updated below. At 50 or slower, or
  // in the air, the lean returns to centre: from 1 it takes 0.1 s.
  if (bike.speed > kSteerFollowSpeed && grounded)
    steer = bike.steer;
  else
    steer = moveToward(steer, 0, kSteerReturnRate * dt);

  if (bike.grounded) {
    grounded = true;
    groundedTime = kGroundedGrace;
  } else {
    // Falling from 2 at 10 per second, the grace lasts 0.2 s, so a short hop does not switch the
    // animation to airborne.
    groundedTime = moveToward(groundedTime, 0, kGroundedDecay * dt);
    if (groundedTime == 0) grounded = false;
  }

  // Negative only when reversing, in gear 0 or below with Backward set. The IK pass relies on this
  // sign, while bike.speed is read there without it.
  speed = bike.currentGear <= 0 && bike.Backward ? -bike.speed : bike.speed;

  Animator& a = *animator;
  a.setFloat("speed", speed);
  a.setFloat("right", steer);
  // Styles 2 and 3 report the rider as airborne to the animator, but the grounded member keeps the
  // real state for steering.
  a.setBool("grounded", isGRR ? false : grounded);
}

// --- IK pass -------------------------------------------------------------------------------

void BikeAnimation::OnAnimatorIK(int /*layerIndex*/) {
  if (!animator || !animator->enabled()) return;
  Animator& a = *animator;
  if (!ikActive) {
    a.setIKPositionWeight(AvatarIKGoal::RightHand, 0);
    a.setIKRotationWeight(AvatarIKGoal::RightHand, 0);
    return;
  }
  for (AvatarIKGoal g : kLimbs) {
    a.setIKPositionWeight(g, 1);
    a.setIKRotationWeight(g, 1);
  }
  auto pin = [&a](AvatarIKGoal g, const Transform& target) {
    a.setIKPosition(g, target.position());
    a.setIKRotation(g, target.rotation());
  };
  const IKPointsClass& p = IKPoints;
  if (p.leftHand) pin(AvatarIKGoal::LeftHand, *p.leftHand);
  // Uses the signed speed: at -1 or below, which is reversing, the right hand and both feet get no
  // target here.
  if (speed > kReverseIKSpeed) {
    if (p.rightHand) pin(AvatarIKGoal::RightHand, *p.rightHand);
    if (p.rightFoot) pin(AvatarIKGoal::RightFoot, *p.rightFoot);
    // The left foot is pinned only above speed 5, and style 3 leaves it free. IKTEST pins it
    // regardless of both.
    if (p.leftFoot && BikeScript->speed > kLeftFootPinSpeed && !isFoot) pin(AvatarIKGoal::LeftFoot, *p.leftFoot);
    if (IKTEST && p.leftFoot) pin(AvatarIKGoal::LeftFoot, *p.leftFoot);
  }

  const float bikeSpeed = BikeScript->speed;
  // Comes after the pins, so the pose's foot targets replace theirs. DebugAnimators applies the
  // pose whatever the speed, style or wheelie.
  if ((isShiftKeyDown && bikeSpeed > kFullBodySpeed && WheeleeIndex >= kFirstFullBodyStyle) || DebugAnimators) {
    // Remembers that a pose was applied, so the branch below can blend it out once the wheelie has
    // ended.
    LastShift = true;
    applyFullBodyPose();
  } else if (LastShift && bikeSpeed > kFullBodySpeed && WheeleeIndex >= kFirstFullBodyStyle) {
    applyFullBodyPose();
  }
}

void BikeAnimation::applyFullBodyPose() {
  Animator& a = *animator;
  // The index must lie within TakcharkhModes. The pose's three transforms and both foot points of
  // the bike are dereferenced without a check, so they must be assigned.
  const TakcharkhArray& pose = IKPoints.TakcharkhModes[static_cast<size_t>(TakcharkhModeIndex)];
  const bool r = RevereOrNot;
  // The body blends from where the animation puts it in this pass, while the feet below blend from
  // the bike's fixed foot points.
  a.setBodyPosition(PosLerp(a.bodyPosition(), *pose.Spine, r));
  a.setBodyRotation(RotLerp(a.bodyRotation(), *pose.Spine, r));
  a.setIKPosition(AvatarIKGoal::LeftFoot, PosLerp(*IKPoints.leftFoot, *pose.LeftFootMod, r));
  a.setIKRotation(AvatarIKGoal::LeftFoot, RotLerp(*IKPoints.leftFoot, *pose.LeftFootMod, r));
  a.setIKPosition(AvatarIKGoal::RightFoot, PosLerp(*IKPoints.rightFoot, *pose.RightFootMod, r));
  a.setIKRotation(AvatarIKGoal::RightFoot, RotLerp(*IKPoints.rightFoot, *pose.RightFootMod, r));
}

}  // namespace game
