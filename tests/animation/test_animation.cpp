/*
 * Builds a small skeleton in a fresh scene and checks what the animation engine does to its bones,
 * from a bare two-bone limb solve up to whole animators. The helpers make clips, wrap them in
 * controllers and hang the result on a rig; Runner loads that rig into a runtime. Time then moves
 * in one of two ways: through whole runtime frames, where callbacks and frame order matter, or by
 * calling evaluate on the animator, where the exact step matters. Results are read back from bone
 * transforms, animator queries, event counters and the log. Clips are filled with keys and events
 * before finish() and before they go into a controller.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IK.h"
#include "engine/core/Report.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// One step at 60 Hz, so frame counts below turn into seconds: 30 frames are half a second and 120
// are two.
constexpr float kFrame = 1.0f / 60.0f;

// A small humanoid: hips 1 m up, spine chain, arms along x, legs down.
struct Rig {
  // Plain pointers to things the scene owns, so a Rig can be copied out of the build callback but
  // must not be used after its scene is gone.
  SceneObject* root = nullptr;
  Animator* animator = nullptr;
};

Rig makeRig(Scene& s, std::shared_ptr<AnimatorController> controller, Vec3 at = Vec3(0)) {
  Rig r;
  r.root = &s.createObject("Rig");
  r.root->transform().setPosition(at);
  // The braces set every entry to null, so human bones this rig doesn't create stay null in the
  // map instead of holding garbage.
  std::array<Transform*, kHumanBoneCount> map{};
  auto bone = [&](HumanBone b, Transform* parent, Vec3 local) {
    // A bone without a parent, here the hips, hangs directly under the rig's root.
    SceneObject& o = s.createObject(std::string(humanBoneName(b)), parent ? parent : &r.root->transform());
    o.transform().setLocalPosition(local);
    map[static_cast<size_t>(boneIndex(b))] = &o.transform();
    return &o.transform();
  };
  Transform* hips = bone(HumanBone::Hips, nullptr, {0, 1, 0});
  Transform* spine = bone(HumanBone::Spine, hips, {0, 0.1f, 0});
  Transform* chest = bone(HumanBone::Chest, spine, {0, 0.2f, 0});
  Transform* neck = bone(HumanBone::Neck, chest, {0, 0.25f, 0});
  bone(HumanBone::Head, neck, {0, 0.1f, 0});
  for (int side = 0; side < 2; ++side) {
    // Left is -x and right is +x. The same sign mirrors the arm and leg offsets, so both sides
    // have equal lengths.
    float sx = side == 0 ? -1.0f : 1.0f;
    auto pick = [&](HumanBone l, HumanBone rr) { return side == 0 ? l : rr; };
    // The right arm starts at x = 0.2 and y = 1.5, and its hand rests at x = 0.2 + 0.3 + 0.25 =
    // 0.75. Its full reach from the shoulder is therefore 0.55 m, which the IK targets below
    // depend on.
    Transform* ua = bone(pick(HumanBone::LeftUpperArm, HumanBone::RightUpperArm), chest, {0.2f * sx, 0.2f, 0});
    Transform* la = bone(pick(HumanBone::LeftLowerArm, HumanBone::RightLowerArm), ua, {0.3f * sx, 0, 0});
    bone(pick(HumanBone::LeftHand, HumanBone::RightHand), la, {0.25f * sx, 0, 0});
    Transform* ul = bone(pick(HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg), hips, {0.1f * sx, 0, 0});
    Transform* ll = bone(pick(HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg), ul, {0, -0.45f, 0});
    bone(pick(HumanBone::LeftFoot, HumanBone::RightFoot), ll, {0, -0.45f, 0});
  }
  r.animator = &r.root->addComponent<Animator>();
  // Must come after every bone has been created and placed, since the skeleton is captured from
  // the transforms and the map as they are now.
  r.animator->setAvatar(std::make_shared<Skeleton>(Skeleton::capture(r.root->transform(), map)));
  r.animator->setController(std::move(controller));
  return r;
}

// Leaves the clip open: the caller still adds its keys, curves or events and then calls finish().
std::shared_ptr<AnimationClip> clip(std::string name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  return c;
}

// A clip holding one bone at a fixed angle about z.
std::shared_ptr<AnimationClip> poseClip(std::string name, HumanBone b, float degrees) {
  // A single key at time 0 in a looping one-second clip gives the same angle at every moment, so a
  // test can read blend weights straight from the bone's angle.
  auto c = clip(std::move(name), 1, true);
  c->key(b, 0, Vec3(0, 0, degrees));
  c->finish();
  return c;
}

// A turn by a about z is the quaternion w = cos(a/2), z = sin(a/2), so twice atan2(z, w) gives a
// back: 40 degrees has z = 0.342 and w = 0.940. This holds only while the bone turns about z
// alone; with x or y in the rotation the number is not its angle.
float zAngle(const Transform& t) { return glm::degrees(2 * std::atan2(t.localRotation().z, t.localRotation().w)); }

// Counts the operations that animation events call.
struct EventLog : Behaviour {
  int hits = 0, starts = 0, ends = 0;
  void Hit() { ++hits; }
  void Begin() { ++starts; }
  void End() { ++ends; }
  // Clip events are matched to these registered strings, not to the C++ method names: the event
  // "begin" reaches Begin(). Changing a string here means changing the clips that use it.
  static void describe(Describer<EventLog>& d) {
    d.op("Hit", &EventLog::Hit);
    d.op("begin", &EventLog::Begin);
    d.op("end", &EventLog::End);
  }
};

// Owns the runtime, and through it the scene, so pointers taken inside build() are good for as
// long as the Runner lives.
struct Runner {
  Runtime rt;
  Scene* scene = nullptr;
  template <class F>
  void build(F&& f) {
    // The callback runs before loadSceneNow returns, which is why tests can fill local pointers in
    // it by reference and use them on the next line.
    rt.loadSceneNow("t", [&](Scene& s) {
      scene = &s;
      f(s);
    });
  }
  // Passes dt unchanged to each runtime frame; a test that needs one long frame gives its own
  // value.
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) rt.frame(dt);
  }
};

}  // namespace

// --- IK ---------------------------------------------------------------------------------

TEST(TwoBoneIK, ReachesReachableTargetsAndStraightensTowardUnreachableOnes) {
  // Solves a bare limb of two 0.45 m segments hanging from the origin, without an animator. A
  // reachable target must be met by the tip; for the others both segments must line up with the
  // direction to the target.
  Runner r;
  Transform *upper = nullptr, *lower = nullptr, *end = nullptr;
  r.build([&](Scene& s) {
    upper = &s.createObject("Upper").transform();
    lower = &s.createObject("Lower", upper).transform();
    end = &s.createObject("End", lower).transform();
    lower->setLocalPosition({0, -0.45f, 0});
    end->setLocalPosition({0, -0.45f, 0});
  });
  struct Case {
    Vec3 target;
    bool reachable;
  };
  // The limb reaches 0.45 + 0.45 = 0.9 m. The first target lies 0.67 m away and the folded one
  // only 0.11 m. The last one sits exactly at 0.9 m, opposite to the hanging limb, so it is judged
  // by direction like those too far away.
  const Case cases[] = {
      {{0, -0.6f, 0.3f}, true},  {{0.3f, -0.3f, 0.2f}, true}, {{0, -0.89f, 0}, true},  // almost straight
      {{0, -0.1f, 0.05f}, true},                                                       // folded up tight
      {{0, -3, 1}, false},       {{5, 0, 0}, false},          {{0, 0.9f, 0}, false},   // straight up through the root
  };
  for (const Case& c : cases) {
    // Both rotations are put back before each solve, so a case starts from the same bend and does
    // not inherit the pose of the one before.
    upper->setLocalRotation(identityQuat());
    lower->setLocalRotation(euler(10, 0, 0));  // a slight natural bend
    solveTwoBone(*upper, *lower, *end, c.target, 1, axis::forward);
    Vec3 tip = end->position();
    // An assertion rather than an expectation: once the tip is not finite, the distances and
    // angles below say nothing useful.
    ASSERT_TRUE(std::isfinite(tip.x) && std::isfinite(tip.y) && std::isfinite(tip.z));
    if (c.reachable) {
      EXPECT_LT(distance(tip, c.target), 0.01f) << c.target.x << " " << c.target.y << " " << c.target.z;
    } else {
      // The upper and the lower segment are checked separately against the same direction, within
      // one degree. The tip's direction alone would not show a bent elbow.
      Vec3 want = normalized(c.target - upper->position());
      EXPECT_LT(angle(lower->position() - upper->position(), want), 1.0f);
      EXPECT_LT(angle(tip - lower->position(), want), 1.0f);
    }
  }
  // A target on the root joint itself leaves the limb alone instead of producing NaN.
  solveTwoBone(*upper, *lower, *end, upper->position(), 1, axis::forward);
  EXPECT_TRUE(std::isfinite(end->position().x));
}

namespace {
// Sets a right-hand goal at full weight in every IK callback, and a look-at goal once lookWeight
// is above zero. It notes both animator callbacks in order, if a list was given, so their sequence
// can be compared.
struct Reacher : Behaviour {
  Vec3 target{0};
  Vec3 lookAt{0};
  float lookWeight = 0;
  std::vector<std::string>* order = nullptr;
  void OnAnimatorIK(int layer) override {
    if (order) order->push_back("ik" + std::to_string(layer));
    auto* a = getComponent<Animator>();
    a->setIKPositionWeight(AvatarIKGoal::RightHand, 1);
    a->setIKPosition(AvatarIKGoal::RightHand, target);
    if (lookWeight > 0) {
      // The second number is the body's share of the turn and the third the head's. With 0.3 and 1
      // the chest turns part of the way while the head ends up facing the point.
      a->setLookAtWeight(lookWeight, 0.3f, 1, 0, 0);
      a->setLookAtPosition(lookAt);
    }
  }
  void OnAnimatorMove() override {
    if (order) order->push_back("move");
  }
};

std::shared_ptr<AnimatorController> idleController(bool ik) {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Idle";
  // Has to be a reference: the IK flag and the state are set on the layer inside the controller,
  // and a copy would be lost on return.
  auto& base = c->layer("Base");
  base.ikPass = ik;
  base.state("Idle", Motion::of(poseClip("idle", HumanBone::Spine, 0)));
  return c;
}
}  // namespace

// One frame must call OnAnimatorMove first and then the IK callback of layer 0, and the goal set
// in that callback must already show on the hand when the frame ends.
TEST(AnimatorIK, HandGoalIsReachedAfterTheCallbackInFrameOrder) {
  Runner r;
  Rig rig;
  Reacher* reacher = nullptr;
  std::vector<std::string> order;
  r.build([&](Scene& s) {
    rig = makeRig(s, idleController(true));
    reacher = &rig.root->addComponent<Reacher>();
    // From the shoulder at (0.2, 1.5, 0) this is sqrt(0.2² + 0.3² + 0.35²) = 0.50 m, just inside
    // the arm's 0.55 m, so the hand can touch it with a bent elbow.
    reacher->target = {0.4f, 1.2f, 0.35f};
    reacher->order = &order;
  });
  r.frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"move", "ik0"}));
  Transform* hand = rig.animator->getBoneTransform(HumanBone::RightHand);
  EXPECT_LT(distance(hand->position(), reacher->target), 0.01f);
  // Far out of reach: the arm points straight at the goal and stays finite.
  reacher->target = {10, 1.5f, 3};
  r.frames(1);
  // The hand cannot arrive here, so only its direction from the shoulder is compared. A NaN in the
  // pose would fail this comparison as well.
  Transform* shoulder = rig.animator->getBoneTransform(HumanBone::RightUpperArm);
  EXPECT_LT(angle(hand->position() - shoulder->position(), reacher->target - shoulder->position()), 1.0f);
}

TEST(AnimatorIK, LookAtTurnsTheHeadTowardThePoint) {
  Runner r;
  Rig rig;
  Reacher* reacher = nullptr;
  r.build([&](Scene& s) {
    rig = makeRig(s, idleController(true));
    reacher = &rig.root->addComponent<Reacher>();
    reacher->target = {0.8f, 1.45f, 0};  // the arm's own rest end: no visible reach
  });
  Transform* head = rig.animator->getBoneTransform(HumanBone::Head);
  Vec3 point{3, 1.55f, 2};  // ahead and to the right
  // The first frame runs with lookWeight still 0 and gives the untouched head direction as the
  // baseline.
  r.frames(1);
  float before = angle(head->forward(), point - head->position());
  reacher->lookAt = point;
  reacher->lookWeight = 1;
  r.frames(1);
  float after = angle(head->forward(), point - head->position());
  // The point is 3 to the right and 2 ahead of the head, about 56 degrees off its rest direction,
  // so 50 shows there really was a turn to make.
  EXPECT_GT(before, 50.0f);
  EXPECT_LT(after, 2.0f);
  // The body share turned the spine too.
  EXPECT_GT(angle(rig.animator->getBoneTransform(HumanBone::Chest)->forward(), axis::forward), 5.0f);
}

// Moves the body 0.2 m down and turns it by 30 degrees from within the IK callback, then reads
// both back after several frames.
TEST(AnimatorIK, BodyPositionIsWritableInTheIKPass) {
  struct Lower : Behaviour {
    void OnAnimatorIK(int) override {
      auto* a = getComponent<Animator>();
      // Reads the value it then writes, which works because each evaluation starts again from the
      // clip's pose.
      a->setBodyPosition(a->bodyPosition() + Vec3(0, -0.2f, 0));
      a->setBodyRotation(euler(0, 30, 0));
    }
  };
  Runner r;
  Rig rig;
  r.build([&](Scene& s) {
    // Standing the rig at x = 2 shows that the body position is in world space: the x read back
    // below is 2, not 0.
    rig = makeRig(s, idleController(true), {2, 0, 0});
    rig.root->addComponent<Lower>();
  });
  r.frames(3);  // the pose is re-evaluated each frame, so the offset does not accumulate
  // 1 m hip height less 0.2 is 0.8. Offsets that piled up over the three frames would give 0.4.
  EXPECT_NEAR(rig.animator->bodyPosition().y, 0.8f, 1e-4f);
  EXPECT_NEAR(rig.animator->bodyPosition().x, 2.0f, 1e-4f);
  EXPECT_LT(angle(rig.animator->bodyRotation(), euler(0, 30, 0)), 0.1f);
}

// --- events ------------------------------------------------------------------------------

TEST(AnimationEvents, FireOncePerPassAcrossLoopsAndLargeSteps) {
  // Puts one event at the start, one in the middle and one at the very end of a one-second clip,
  // the places where a step boundary or the loop seam could drop or repeat one.
  auto make = [](bool loop) {
    auto c = clip("evented", 1, loop);
    c->key(HumanBone::Spine, 0, Vec3(0));
    c->addEvent(0, "begin");
    c->addEvent(0.5f, "Hit");
    c->addEvent(1, "end");
    c->finish();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = "Events";
    ctrl->layer("Base").state("S", Motion::of(c));
    return ctrl;
  };
  struct Case {
    bool loop;
    float dt;
    int steps;
    int begins, hits, ends;
  };
  // Worked for 2.5 s in one step: begin fires at 0, 1 and 2, Hit at 0.5, 1.5 and 2.5, end at 1 and
  // 2, giving 3, 3, 2. The event exactly at the step's end counts in that step and must not fire
  // again in the next, which the 0.25 s row checks: after 3 s begin has fired at 0, 1, 2 and 3.
  const Case cases[] = {
      // A looping clip's start and end meet at the seam: both fire there, once each per pass.
      {true, kFrame, 190, 4, 3, 3},   // 3.17 s of a 1 s loop at 60 Hz
      {true, 2.5f, 1, 3, 3, 2},       // one big step over 2.5 loops
      {true, 0.25f, 12, 4, 3, 3},     // steps landing exactly on event times
      {false, kFrame, 180, 1, 1, 1},  // a one-shot clip fires each event once and then holds
      {false, 5.0f, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // A new runtime and log for each row, so the counters and the clip time start from zero.
    Runner r;
    Rig rig;
    EventLog* log = nullptr;
    r.build([&](Scene& s) {
      rig = makeRig(s, make(c.loop));
      log = &rig.root->addComponent<EventLog>();
    });
    // Steps the animator directly, so the clip advances by exactly dt and by nothing else.
    for (int i = 0; i < c.steps; ++i) rig.animator->evaluate(c.dt);
    EXPECT_EQ(log->starts, c.begins) << c.loop << " " << c.dt;
    EXPECT_EQ(log->hits, c.hits) << c.loop << " " << c.dt;
    EXPECT_EQ(log->ends, c.ends) << c.loop << " " << c.dt;
  }
}

TEST(AnimationEvents, AnEventWithoutReceiverWarnsOnce) {
  Runner r;
  Rig rig;
  r.build([&](Scene& s) {
    auto c = clip("evented", 0.5f, true);
    c->addEvent(0.25f, "Nobody");
    c->finish();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->layer("Base").state("S", Motion::of(c));
    rig = makeRig(s, ctrl);
  });
  // Two seconds of a half-second loop pass the event about four times, yet a single warning may be
  // logged.
  r.frames(120);
  EXPECT_EQ(r.rt.log().count("Animation event \"Nobody\" has no receiver on 'Rig'"), 1u);
}

// --- state machines ---------------------------------------------------------------------

namespace {
// Both transitions wait for the same trigger and switch without a fade. A trigger that stayed set
// after use would send the state straight back, so this controller shows whether a trigger is used
// up by one transition.
std::shared_ptr<AnimatorController> pingPong() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "PingPong";
  c->addTrigger("go");
  c->addFloat("x");
  auto& base = c->layer("Base");
  base.state("A", Motion::of(poseClip("a", HumanBone::Spine, 0))).to("B").when("go").fade(0);
  base.state("B", Motion::of(poseClip("b", HumanBone::Spine, 40))).to("A").when("go").fade(0);
  return c;
}
}  // namespace

TEST(AnimatorStateMachine, ATriggerFiresOneTransition) {
  Runner r;
  Rig rig;
  r.build([&](Scene& s) { rig = makeRig(s, pingPong()); });
  r.frames(2);
  EXPECT_TRUE(rig.animator->isInState("A"));
  rig.animator->setTrigger("go");
  // More frames than one switch needs: if the trigger were still set, the remaining frames would
  // keep flipping between A and B.
  r.frames(5);
  EXPECT_TRUE(rig.animator->isInState("B"));
  EXPECT_FALSE(rig.animator->getBool("go"));
  EXPECT_NEAR(zAngle(*rig.animator->getBoneTransform(HumanBone::Spine)), 40, 0.01f);
  // A trigger reset before the animator sees it fires nothing.
  rig.animator->setTrigger("go");
  // Set and reset happen between two frames, so no evaluation sees the trigger and the state must
  // stay at B.
  rig.animator->resetTrigger("go");
  r.frames(3);
  EXPECT_TRUE(rig.animator->isInState("B"));
}

TEST(AnimatorStateMachine, ExitTimeAndCrossFade) {
  auto c = std::make_shared<AnimatorController>();
  auto& base = c->layer("Base");
  auto once = clip("once", 0.5f, false);
  once->key(HumanBone::Spine, 0, Vec3(0));
  once->finish();
  // Exit time is in clip lengths, so 1 means the end of the 0.5 s clip. The fade is in seconds.
  base.state("Once", Motion::of(once)).to("Pose").exitAt(1).fade(0.2f);
  base.state("Pose", Motion::of(poseClip("p", HumanBone::Spine, 60)));
  Runner r;
  Rig rig;
  r.build([&](Scene& s) { rig = makeRig(s, c); });
  Transform* spine = rig.animator->getBoneTransform(HumanBone::Spine);
  // 0.45 s is 0.9 of the clip, still short of the exit time, so neither the state nor a transition
  // may have changed.
  rig.animator->evaluate(0.45f);
  EXPECT_TRUE(rig.animator->isInState("Once"));
  EXPECT_FALSE(rig.animator->isInTransition());
  rig.animator->evaluate(0.1f);  // passes the end: the cross-fade starts
  EXPECT_EQ(rig.animator->nextStateName(), "Pose");
  rig.animator->evaluate(0.1f);  // halfway through the fade
  // The previous step went 0.05 s past the clip's end, and that excess is not counted toward the
  // fade. This step alone brings it to 0.1 of 0.2 s, so the spine is halfway from 0 to 60 degrees.
  // Counting the excess would give 45.
  EXPECT_NEAR(zAngle(*spine), 30, 1);
  // Brings the fade to 0.25 s, past its 0.2 s, so Pose is now the current state at full weight.
  rig.animator->evaluate(0.15f);
  EXPECT_TRUE(rig.animator->isInState("Pose"));
  EXPECT_NEAR(zAngle(*spine), 60, 0.01f);
  // Playing a state by name restarts it at once.
  rig.animator->play("Once");
  // play() is followed by a tiny evaluation, because the bones are read from the pose that
  // evaluation writes.
  rig.animator->evaluate(0.01f);
  EXPECT_TRUE(rig.animator->isInState("Once"));
  EXPECT_NEAR(zAngle(*spine), 0, 0.01f);
  // A cross-fade by name blends over its time.
  rig.animator->play("Pose");
  rig.animator->evaluate(0.01f);
  // From 60 degrees down to 0 over 0.4 s: after 0.2 s the spine stands at 30, and another 0.25 s
  // takes it past the end.
  rig.animator->crossFade("Once", 0.4f);
  rig.animator->evaluate(0.2f);
  EXPECT_NEAR(zAngle(*spine), 30, 1);
  rig.animator->evaluate(0.25f);
  EXPECT_TRUE(rig.animator->isInState("Once"));
}

// The children hold fixed angles, so the spine's angle is the weighted sum of them and reveals the
// weights directly.
TEST(AnimatorStateMachine, BlendTreesWeighTheirChildren) {
  auto c = std::make_shared<AnimatorController>();
  c->addFloat("v");
  c->addFloat("x");
  c->addFloat("y");
  auto& base = c->layer("Base");
  // Thresholds 0, 1 and 2 carry 0, 40 and 80 degrees, so inside the range the angle is 40 times v.
  Motion line = Motion::blend1D("v");
  line.add(poseClip("a", HumanBone::Spine, 0), 0)
      .add(poseClip("b", HumanBone::Spine, 40), 1)
      .add(poseClip("c", HumanBone::Spine, 80), 2);
  base.state("Line", line);
  Motion plane = Motion::blend2D("x", "y");
  plane.add(poseClip("o", HumanBone::Spine, 0), Vec2(0, 0))
      .add(poseClip("f", HumanBone::Spine, 60), Vec2(0, 1))
      .add(poseClip("r", HumanBone::Spine, -60), Vec2(1, 0));
  base.state("Plane", plane);
  Runner r;
  Rig rig;
  r.build([&](Scene& s) { rig = makeRig(s, c); });
  Transform* spine = rig.animator->getBoneTransform(HumanBone::Spine);
  struct Case {
    const char* state;
    float v, x, y, degrees;
  };
  // At v = 1.5 the middle and last clips share equally: (40 + 80) / 2 = 60. Values outside the
  // thresholds, 7 and -1, take the nearest end clip. In the plane, (0, 0.5) lies halfway between
  // the centre and the 60 degree clip, hence 30.
  const Case cases[] = {
      {"Line", 0.5f, 0, 0, 20}, {"Line", 1.5f, 0, 0, 60}, {"Line", 7, 0, 0, 80}, {"Line", -1, 0, 0, 0},
      {"Plane", 0, 0, 1, 60},   {"Plane", 0, 1, 0, -60},  {"Plane", 0, 0, 0, 0}, {"Plane", 0, 0, 0.5f, 30},
  };
  for (const Case& k : cases) {
    // The state and all parameters are set before the one evaluation, so that evaluation already
    // uses them; parameters the current state doesn't read have no effect on the row.
    rig.animator->play(k.state);
    rig.animator->setFloat("v", k.v);
    rig.animator->setFloat("x", k.x);
    rig.animator->setFloat("y", k.y);
    rig.animator->evaluate(kFrame);
    EXPECT_NEAR(zAngle(*spine), k.degrees, 0.5f) << k.state << " " << k.v << " " << k.x << " " << k.y;
  }
}

TEST(AnimatorLayers, UpperLayerBlendsOverItsMaskByWeight) {
  auto c = std::make_shared<AnimatorController>();
  c->layer("Base").state("Rest", Motion::of(poseClip("rest", HumanBone::Spine, 10)));
  // The added layer starts at weight 0 and gets index 1, the index the loop below uses.
  auto& arms = c->layer("Arms", 0);
  arms.mask = {HumanBone::LeftUpperArm};
  auto raise = clip("raise", 1, true);
  raise->key(HumanBone::LeftUpperArm, 0, Vec3(0, 0, -80));
  raise->key(HumanBone::Spine, 0, Vec3(0, 0, 50));  // outside the mask: never shows
  raise->finish();
  arms.state("Raise", Motion::of(raise));
  Runner r;
  Rig rig;
  r.build([&](Scene& s) { rig = makeRig(s, c); });
  Transform* arm = rig.animator->getBoneTransform(HumanBone::LeftUpperArm);
  Transform* spine = rig.animator->getBoneTransform(HumanBone::Spine);
  for (float w : {0.0f, 0.5f, 1.0f}) {
    rig.animator->setLayerWeight(1, w);
    r.frames(1);
    // The base layer's clip has no key for the arm, which rests at 0 degrees, so the upper layer
    // shows in proportion to its weight: 0.5 gives -40.
    EXPECT_NEAR(zAngle(*arm), -80 * w, 0.1f) << w;
    // Stays at the base layer's 10 at every weight, although the upper clip keys the spine at 50,
    // because the mask leaves the spine out.
    EXPECT_NEAR(zAngle(*spine), 10, 0.01f) << w;
  }
  EXPECT_EQ(rig.animator->getLayerIndex("Arms"), 1);
  rig.animator->setLayerWeight(0, 0.2f);  // the base layer is always full weight
  EXPECT_EQ(rig.animator->getLayerWeight(0), 1.0f);
}

// --- root motion -----------------------------------------------------------------------

namespace {
// Moves only the root: the keys give a position and a yaw in degrees at the start and end of a
// looping second. At steady speed that is 1.5 m/s.
std::shared_ptr<AnimatorController> walker() {
  auto walk = clip("walk", 1, true);
  walk->keyRoot(0, Vec3(0), 0);
  walk->keyRoot(1, Vec3(0, 0, 1.5f), 90);  // 1.5 m and a quarter turn per cycle
  walk->finish();
  auto c = std::make_shared<AnimatorController>();
  c->layer("Base").state("Walk", Motion::of(walk));
  return c;
}
// Adds up the root motion of every callback. It overrides OnAnimatorMove without moving the
// object, so the object stays put while the sums grow.
struct RootTaker : Behaviour {
  Vec3 moved{0};
  float yawY = 0;
  int calls = 0;
  void OnAnimatorMove() override {
    ++calls;
    moved += getComponent<Animator>()->deltaPosition();
    // This is the y component of a quaternion, not an angle. The sum tells only which way the turn
    // goes, which is all the test asks of it.
    yawY += getComponent<Animator>()->deltaRotation().y;
  }
};
}  // namespace

TEST(AnimatorRootMotion, IsDeliveredToTheCallbackAndNotApplied) {
  Runner r;
  Rig rig;
  RootTaker* taker = nullptr;
  r.build([&](Scene& s) {
    rig = makeRig(s, walker(), {1, 0, 0});
    // With the object facing +x, the clip's forward motion must come out along world x: half a
    // cycle of 1.5 m gives 0.75 in x and nothing in z. The object never turns here, so the path
    // stays straight.
    rig.root->transform().setRotation(euler(0, 90, 0));  // facing +x
    rig.animator->applyRootMotion = true;
    taker = &rig.root->addComponent<RootTaker>();
  });
  r.frames(30);  // half a cycle
  EXPECT_EQ(taker->calls, 30);
  EXPECT_NEAR(taker->moved.x, 0.75f, 0.01f);
  EXPECT_NEAR(taker->moved.z, 0, 0.01f);
  EXPECT_GT(taker->yawY, 0);
  EXPECT_TRUE(approxEqual(rig.root->transform().position(), Vec3(1, 0, 0)));
}

TEST(AnimatorRootMotion, MovesTheObjectOnlyWhenToldTo) {
  for (bool apply : {false, true}) {
    Runner r;
    Rig rig;
    r.build([&](Scene& s) {
      rig = makeRig(s, walker());
      rig.animator->applyRootMotion = apply;
    });
    r.frames(60);
    Vec3 p = rig.root->transform().position();
    // Turning evenly by 90 degrees along 1.5 m follows an arc whose ends lie about 1.35 m apart,
    // so the distance from the start is compared with 1.2 and not with 1.5.
    if (apply) {
      // A quarter turn spread over the metre and a half bends the path.
      EXPECT_GT(length(p), 1.2f);
      EXPECT_NEAR(eulerAngles(rig.root->transform().rotation()).y, 90, 0.5f);
    } else {
      EXPECT_TRUE(approxEqual(p, Vec3(0)));
      // The motion is still worked out and can be read, even though it is not applied to the
      // object.
      EXPECT_GT(length(rig.animator->deltaPosition()), 0);
    }
  }
}

// --- enabled flag, update mode, bad input ---------------------------------------------------

TEST(Animator, ADisabledAnimatorHoldsItsPoseAndFiresNothing) {
  auto c = clip("swing", 1, true);
  // A swing that keeps changing, one full sine per pass, so a pose that went on moving while
  // disabled would be noticed.
  c->sample(HumanBone::Spine, 8, [](float ph) { return Vec3(0, 0, 30 * std::sin(ph * 2 * kPi)); });
  c->addEvent(0.5f, "Hit");
  c->finish();
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->layer("Base").state("Swing", Motion::of(c));
  Runner r;
  Rig rig;
  EventLog* log = nullptr;
  r.build([&](Scene& s) {
    rig = makeRig(s, ctrl);
    log = &rig.root->addComponent<EventLog>();
  });
  // Ten frames are 0.17 s, well before the event at 0.5 s.
  r.frames(10);
  Transform* spine = rig.animator->getBoneTransform(HumanBone::Spine);
  Quat held = spine->localRotation();
  float t = rig.animator->normalizedTime();
  rig.animator->setEnabled(false);
  // A second and a half would pass the event twice if the clip were still running.
  r.frames(90);
  EXPECT_EQ(angle(spine->localRotation(), held), 0.0f);
  EXPECT_EQ(rig.animator->normalizedTime(), t);
  EXPECT_EQ(log->hits, 0);
  rig.animator->setEnabled(true);
  // Clip time goes on from where it stopped: 10 + 30 frames are 0.67 s, which passes the event at
  // 0.5 s exactly once.
  r.frames(30);
  EXPECT_EQ(log->hits, 1);
}

TEST(Animator, AnimatePhysicsModeEvaluatesInTheFixedSteps) {
  Runner r;
  Rig rig;
  r.build([&](Scene& s) {
    rig = makeRig(s, walker());
    rig.animator->updateMode = AnimatorUpdateMode::AnimatePhysics;
  });
  r.frames(1, 0.1);  // five fixed steps of 0.02 s
  EXPECT_NEAR(rig.animator->normalizedTime(), 0.1f, 1e-4f);
  EXPECT_NEAR(length(rig.animator->deltaPosition()), 0.03f, 1e-3f);  // the last step only
}

TEST(Animator, UnknownNamesWarnOncePerNameAndAreIgnored) {
  Runner r;
  Rig rig;
  r.build([&](Scene& s) { rig = makeRig(s, pingPong()); });
  // The test counts all log lines below, so whatever loading wrote has to go first.
  r.rt.log().clear();
  for (int i = 0; i < 3; ++i) {
    rig.animator->setFloat("nope", 1);
    rig.animator->setTrigger("nope");
    EXPECT_EQ(rig.animator->getFloat("nope"), 0);
    rig.animator->play("Nowhere");
    EXPECT_EQ(rig.animator->getBoneTransform("Tail"), nullptr);
    rig.animator->setFloat("x", NAN);
  }
  r.frames(2);
  // Three unknown names, "nope", "Nowhere" and "Tail", are used in each of three rounds, and three
  // lines are all that may be logged.
  EXPECT_EQ(r.rt.log().lines().size(), 3u);
  EXPECT_TRUE(rig.animator->isInState("A"));
  // The NaN was not stored: x still holds its starting value, so no NaN can spread through blends
  // or conditions that read it.
  EXPECT_EQ(rig.animator->getFloat("x"), 0);
  EXPECT_NE(rig.animator->getBoneTransform("LeftHand"), nullptr);
}

TEST(Animator, ReportsParametersStatesAndLayerWeights) {
  Runner r;
  Rig rig;
  r.build([&](Scene& s) { rig = makeRig(s, pingPong()); });
  // 2.5 has an exact binary form, so the text to search for does not depend on rounding.
  rig.animator->setFloat("x", 2.5f);
  r.frames(1);
  JsonWriter w;
  writeComponent(w, *rig.animator);
  const std::string& j = w.str();
  EXPECT_NE(j.find("\"x\": 2.5"), std::string::npos) << j;
  EXPECT_NE(j.find("\"go\": false"), std::string::npos) << j;
  EXPECT_NE(j.find("\"A\""), std::string::npos) << j;
}

TEST(Animator, EachEvaluationRestoresBonesMovedOffTheirBindOffsets) {
  Runner r;
  Rig rig;
  r.build([&](Scene& s) { rig = makeRig(s, idleController(false)); });
  // The controller has no IK pass, so the position read at the end comes from the evaluation
  // alone.
  Transform* forearm = rig.animator->getBoneTransform(HumanBone::LeftLowerArm);
  Vec3 bind = forearm->localPosition();
  forearm->setLocalPosition(bind + Vec3(0.05f, -0.1f, 0));  // as a ragdoll's joints might leave it
  r.frames(1);
  EXPECT_TRUE(approxEqual(forearm->localPosition(), bind));
}

TEST(AnimationCurves, DriveTheFloatParameterOfTheSameNameByBlendWeight) {
  // Each curve doubles from the clip's start to its middle, so time and blend weight change the
  // result separately.
  auto lift = [](const char* name, float value) {
    auto c = clip(name, 1, true);
    c->keyCurve("LeftFootHeight", 0, value);
    c->keyCurve("LeftFootHeight", 0.5f, value * 2);
    c->finish();
    return c;
  };
  auto ctrl = std::make_shared<AnimatorController>();
  // The curve drives this parameter because the names are equal; both strings have to stay the
  // same.
  ctrl->addFloat("LeftFootHeight");
  ctrl->addFloat("v");
  Motion m = Motion::blend1D("v");
  m.add(lift("low", 0.1f), 0).add(lift("high", 0.3f), 1);
  ctrl->layer("Base").state("S", m);
  Runner r;
  Rig rig;
  r.build([&](Scene& s) { rig = makeRig(s, ctrl); });
  rig.animator->setFloat("v", 0.5f);
  // A zero step evaluates the pose and curves without advancing time. At v = 0.5 the two clips
  // weigh the same: (0.1 + 0.3) / 2 = 0.2.
  rig.animator->evaluate(0);
  EXPECT_NEAR(rig.animator->getFloat("LeftFootHeight"), 0.2f, 1e-4f);
  rig.animator->evaluate(0.25f);  // a quarter in: halfway up both curves
  // At 0.25 s the curves stand at 0.15 and 0.45, and their even mix is 0.3.
  EXPECT_NEAR(rig.animator->getFloat("LeftFootHeight"), 0.3f, 1e-4f);
}

TEST(AnimatorIK, RotationGoalTurnsTheHandByItsWeight) {
  struct Turn : Behaviour {
    float weight = 1;
    void OnAnimatorIK(int) override {
      auto* a = getComponent<Animator>();
      // Only the rotation weight is set, so the hand turns without the arm being asked to reach
      // anywhere.
      a->setIKRotationWeight(AvatarIKGoal::LeftHand, weight);
      a->setIKRotation(AvatarIKGoal::LeftHand, euler(0, 0, 90));
    }
  };
  Runner r;
  Rig rig;
  Turn* turn = nullptr;
  r.build([&](Scene& s) {
    rig = makeRig(s, idleController(true));
    turn = &rig.root->addComponent<Turn>();
  });
  Transform* hand = rig.animator->getBoneTransform(HumanBone::LeftHand);
  for (float w : {1.0f, 0.5f, 0.0f}) {
    turn->weight = w;
    r.frames(1);
    // In rest the hand's world rotation is the identity, so the angle from it equals the share of
    // the 90 degree goal: weight 0.5 gives 45. At weight 0 it must be back at rest, with nothing
    // left over from the rows before.
    EXPECT_NEAR(angle(hand->rotation(), identityQuat()), 90 * w, 0.1f) << w;
  }
  // Unset goals read back where the limb is.
  EXPECT_TRUE(approxEqual(rig.animator->getIKPosition(AvatarIKGoal::RightFoot),
                          rig.animator->getBoneTransform(HumanBone::RightFoot)->position()));
}

TEST(AnimatorStateMachine, ConditionsCompareParametersByMode) {
  struct Case {
    ConditionMode mode;
    float threshold;
    AnimatorParameterType type;
    float start, value;  // the parameter before (never passing) and after
    bool fires;
  };
  using T = AnimatorParameterType;
  // Each mode has one row that passes and one that must not. For Greater and Less the failing
  // value equals the threshold, which shows that both comparisons are strict.
  const Case cases[] = {
      {ConditionMode::Greater, 0.5f, T::Float, 0, 0.6f, true}, {ConditionMode::Greater, 0.5f, T::Float, 0, 0.5f, false},
      {ConditionMode::Less, 0.5f, T::Float, 1, 0.4f, true},    {ConditionMode::Less, 0.5f, T::Float, 1, 0.5f, false},
      {ConditionMode::Equals, 2, T::Int, 0, 2, true},          {ConditionMode::Equals, 2, T::Int, 0, 3, false},
      {ConditionMode::NotEqual, 2, T::Int, 2, 3, true},        {ConditionMode::NotEqual, 2, T::Int, 2, 2, false},
      {ConditionMode::IfNot, 0, T::Bool, 1, 0, true},          {ConditionMode::IfNot, 0, T::Bool, 1, 1, false},
  };
  for (const Case& c : cases) {
    auto ctrl = std::make_shared<AnimatorController>();
    // The start value is a float for all types: for a Bool, 1 stands for true and 0 for false.
    ctrl->parameters.push_back({"p", c.type, c.start});
    auto& base = ctrl->layer("Base");
    base.state("A", Motion::of(poseClip("a", HumanBone::Spine, 0))).to("B").when("p", c.mode, c.threshold);
    base.state("B", Motion::of(poseClip("b", HumanBone::Spine, 10)));
    Runner r;
    Rig rig;
    r.build([&](Scene& s) { rig = makeRig(s, ctrl); });
    r.frames(30);
    // Proves that the start value did not fire the transition. Without this, a B reached too early
    // would look like a pass in the second half.
    ASSERT_TRUE(rig.animator->isInState("A"));
    if (c.type == T::Float) rig.animator->setFloat("p", c.value);
    if (c.type == T::Int) rig.animator->setInt("p", static_cast<int>(c.value));
    if (c.type == T::Bool) rig.animator->setBool("p", c.value != 0);
    // Half a second leaves room for a transition to finish, since B has to be the current state
    // and not merely the next one.
    r.frames(30);
    EXPECT_EQ(rig.animator->isInState("B"), c.fires) << static_cast<int>(c.mode) << " " << c.value;
  }
}
