// The humanoid content: rig proportions, clips that keep the feet on the ground, controllers
// whose names all resolve, and the events the game's operations expect.

#include <gtest/gtest.h>

#include <cmath>

#include "content/humanoid/HumanoidClips.h"
#include "content/humanoid/HumanoidControllers.h"
#include "content/humanoid/HumanoidRig.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;
using content::HumanoidLook;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads one humanoid with the given controller. The pointers refer to objects in the scene held by
// rt, so they live as long as the Figure does.
struct Figure {
  Runtime rt;
  SceneObject* root = nullptr;
  Animator* animator = nullptr;
  explicit Figure(std::shared_ptr<AnimatorController> controller, HumanoidLook look = {}) {
    rt.loadSceneNow("t", [&](Scene& s) {
      root = &s.createObject("Figure");
      content::Humanoid h = content::buildHumanoid(*root, look);
      animator = h.animator;
      animator->setController(controller);
    });
  }
  // Dereferences the lookup without a check, so it may be used only for bones the figure has;
  // tests that expect a null result ask the animator itself.
  Transform& bone(HumanBone b) { return *animator->getBoneTransform(b); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
  }
};

// Counts the operations the character's clips call.
struct EventSink : Behaviour {
  // Kept in the order of the calls, so a test can check both the sequence and that nothing was
  // called twice.
  std::vector<std::string> got;
  void roll() { got.push_back("roll"); }
  void rollout() { got.push_back("rollout"); }
  void Rpunch() { got.push_back("Rpunch"); }
  void Lpunch() { got.push_back("Lpunch"); }
  void uppunch() { got.push_back("uppunch"); }
  void reload() { got.push_back("reload"); }
  void bulletcasing() { got.push_back("bulletcasing"); }
  void move() { got.push_back("move"); }
  void nomove() { got.push_back("nomove"); }
  void ik() { got.push_back("ik"); }
  void noik() { got.push_back("noik"); }
  // Clip events find their operation by these strings, so they have to match the names in the
  // clips exactly.
  static void describe(Describer<EventSink>& d) {
    d.op("roll", &EventSink::roll);
    d.op("rollout", &EventSink::rollout);
    d.op("Rpunch", &EventSink::Rpunch);
    d.op("Lpunch", &EventSink::Lpunch);
    d.op("uppunch", &EventSink::uppunch);
    d.op("reload", &EventSink::reload);
    d.op("bulletcasing", &EventSink::bulletcasing);
    d.op("move", &EventSink::move);
    d.op("nomove", &EventSink::nomove);
    d.op("ik", &EventSink::ik);
    d.op("noik", &EventSink::noik);
  }
};

// Adds the comparison as 0 or 1 for each line. Only lines at Warning level count; errors and other
// levels do not.
size_t warnings(Runtime& rt) {
  size_t n = 0;
  for (auto& l : rt.log().lines()) n += l.level == LogLevel::Warning;
  return n;
}

}  // namespace

TEST(HumanoidRig, HasEveryBoneWithHumanProportionsAndShapes) {
  Figure f(content::characterController());
  // Walks the bone enumeration by number, so a bone added to it is checked here without a change
  // to the test.
  for (int b = 0; b < kHumanBoneCount; ++b)
    EXPECT_NE(f.animator->getBoneTransform(static_cast<HumanBone>(b)), nullptr) << b;
  EXPECT_NEAR(f.bone(HumanBone::Hips).position().y, 1.0f, 0.02f);
  // With 0.21 m from the head joint to the top, a height of 1.8 m puts the joint at about 1.59 m.
  float headTop = f.bone(HumanBone::Head).position().y + 0.21f;  // the head sphere's top
  EXPECT_NEAR(headTop, 1.8f, 0.05f);
  EXPECT_LT(f.bone(HumanBone::LeftHand).position().x, -0.5f);  // T-pose bind, left is -x
  // A shape on every bone, coloured by the look.
  int shapes = 0;
  for (auto& o : f.rt.scene().objects())
    if (o && o->getComponent<content::BoneShape>()) ++shapes;
  EXPECT_GE(shapes, 20);
}

// Takes one bone out of the map and expects its lookup to return null, not the chest in its place.
// Code that wants the chest instead has to ask for it. The missing entry must not upset the pose
// either.
TEST(HumanoidRig, ASkeletonWithoutUpperChestFallsBackToTheChestByHand) {
  Runtime rt;
  Animator* a = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    SceneObject& root = s.createObject("Figure");
    auto map = content::buildHumanoidBones(root);
    // Clears only the map entry, and before the capture that reads the map. The object for the
    // bone still stands in the hierarchy between its neighbours.
    map[static_cast<size_t>(boneIndex(HumanBone::UpperChest))] = nullptr;
    a = &root.addComponent<Animator>();
    a->setAvatar(std::make_shared<Skeleton>(Skeleton::capture(root.transform(), map)));
    a->setController(content::characterController());
  });
  EXPECT_EQ(a->getBoneTransform(HumanBone::UpperChest), nullptr);
  EXPECT_NE(a->getBoneTransform(HumanBone::Chest), nullptr);
  // Lets the full character controller play on the reduced skeleton; a NaN from the missing bone
  // would travel down the chain to the head.
  for (int i = 0; i < 10; ++i) rt.frame(kFrame);
  EXPECT_TRUE(std::isfinite(a->getBoneTransform(HumanBone::Head)->position().y));
}

TEST(HumanoidControllers, AllNamesResolveAndTheParametersAreTheGamesOwn) {
  struct Case {
    // A pointer to the function and not a ready controller, so the row's own controller is made
    // when the loop reaches it.
    std::shared_ptr<AnimatorController> (*make)();
    std::vector<std::string> parameters;
  };
  const Case cases[] = {
      {content::characterController,
       {"velocity", "vertical", "horizontal", "bodyrotation", "armed", "crouched", "isgrounded", "jumping", "running",
        "driving", "roll", "punch", "reload", "pullbolt", "die"}},
      {content::riderController, {"speed", "right", "grounded"}},
      {content::passengerController, {}},
  };
  for (const Case& c : cases) {
    Figure f(c.make());
    f.frames(30);
    // Half a second of play must log no warning at all, which is how a name that fails to resolve
    // would show up.
    EXPECT_EQ(warnings(f.rt), 0u);
    for (auto& p : c.parameters) EXPECT_TRUE(f.animator->hasParameter(p)) << p;
    EXPECT_TRUE(f.rt.scene().objects().size() > 0);
  }
  Figure character(content::characterController());
  EXPECT_EQ(character.animator->getLayerIndex("Armed"), 1);
  // The layer starts without influence, so a test or game that wants its clips to show has to
  // raise the weight first, as the reload row further down does.
  EXPECT_EQ(character.animator->getLayerWeight(1), 0.0f);
}

// Plays each clip alone, as the single state of a fresh controller on the same figure, and follows
// the lower foot through one full length of it.
TEST(HumanoidClips, StandingClipsKeepTheFeetOnTheGround) {
  const content::HumanoidClips& k = content::humanoidClips();
  Figure f(content::characterController());
  struct Case {
    content::ClipPtr clip;
    float lowest, highest;  // the lower foot's height range, metres
  };
  // A negative lower bound allows the sole to sink a little, for example 4 cm while walking. The
  // upper bound limits how far both feet may be off the ground together.
  const Case cases[] = {
      {k.idle, -0.02f, 0.12f},      {k.walk, -0.04f, 0.15f},       {k.run, -0.06f, 0.25f},
      {k.sprint, -0.06f, 0.3f},     {k.crouchIdle, -0.04f, 0.12f}, {k.crouchWalk, -0.06f, 0.15f},
      {k.armedIdle, -0.03f, 0.12f}, {k.strafeLeft, -0.05f, 0.15f}, {k.land, -0.05f, 0.12f},
  };
  for (const Case& c : cases) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->layer("Base").state("S", Motion::of(c.clip));
    f.animator->setController(ctrl);
    for (int i = 0; i <= 20; ++i) {
      // The first evaluation advances by nothing and shows the clip's first pose. Twenty equal
      // steps then cover the whole length, so each clip is checked at 21 points.
      f.animator->evaluate(i == 0 ? 0 : c.clip->length / 20);
      // The foot bone sits above the sole, so 0.09 m is taken off to get the height over the
      // ground. The smaller of the two counts, because the other foot may be in the air.
      float low = std::min(f.bone(HumanBone::LeftFoot).position().y, f.bone(HumanBone::RightFoot).position().y) - 0.09f;
      EXPECT_GE(low, c.lowest) << c.clip->name << " at " << i;
      EXPECT_LE(low, c.highest) << c.clip->name << " at " << i;
    }
  }
}

TEST(HumanoidClips, WalkingSwingsTheLegsInTurnAndMovesForward) {
  Figure f(content::characterController());
  f.animator->setFloat("velocity", 0.5f);
  // Both start below any value worth passing. Each then keeps the farthest its foot got ahead of
  // the other, so a gait that leads with one leg only fails one of the two checks.
  float leftAhead = -1, rightAhead = -1;
  Vec3 moved(0);
  for (int i = 0; i < 60; ++i) {
    f.frames(1);
    // The delta covers the latest evaluation alone, so it must be picked up after every single
    // frame.
    moved += f.animator->deltaPosition();
    float dz = f.bone(HumanBone::LeftFoot).position().z - f.bone(HumanBone::RightFoot).position().z;
    leftAhead = std::max(leftAhead, dz);
    rightAhead = std::max(rightAhead, -dz);
  }
  EXPECT_GT(leftAhead, 0.25f);
  EXPECT_GT(rightAhead, 0.25f);
  EXPECT_NEAR(moved.z, 1.5f, 0.15f);  // walking root motion: 1.5 m/s
  EXPECT_TRUE(approxEqual(f.root->transform().position(), Vec3(0)));
}

// Starts each action, checks that its state is reached on the right layer, waits for it to end and
// compares the full list of events in order.
TEST(HumanoidControllers, ActionsPlayTheirClipsAndCallTheGamesEvents) {
  struct Case {
    const char* trigger;  // or a state to play when it starts with '>'
    int layer;
    const char* state;
    std::vector<std::string> events;
  };
  // The first three rows cover a trigger, a longer event chain and a state played by name; the
  // reload row runs on layer 1, the others on layer 0.
  const Case cases[] = {
      {"roll", 0, "Roll", {"roll", "rollout"}},
      {"punch", 0, "Punch 1", {"noik", "Rpunch", "ik"}},
      {">Land", 0, "Land", {"nomove", "move"}},
      {"reload", 1, "Reload", {"bulletcasing", "reload"}},
      {">Get Up From Back", 0, "Get Up From Back", {"move"}},
      {">Get Up From Belly", 0, "Get Up From Belly", {"move"}},
  };
  for (const Case& c : cases) {
    Figure f(content::characterController());
    auto& sink = f.root->addComponent<EventSink>();
    // Raised for every row, because the reload state lives on layer 1, whose weight is 0 by
    // default.
    f.animator->setLayerWeight(1, 1);
    f.frames(5);
    if (c.trigger[0] == '>')
      f.animator->play(c.trigger + 1);
    else
      f.animator->setTrigger(c.trigger);
    f.frames(10);
    EXPECT_TRUE(f.animator->isInState(c.state, c.layer)) << c.state;
    // Four seconds, so the action can finish and leave its state. The comparison after it would
    // also catch an event that fires a second time.
    f.frames(240);
    EXPECT_EQ(sink.got, c.events) << c.state;
    EXPECT_FALSE(f.animator->isInState(c.state, c.layer)) << c.state << " should have ended";
  }
}

// Presses punch three times and expects three different punches in turn, not the first one
// repeated.
TEST(HumanoidControllers, PunchesChainWhenPressedAgain) {
  Figure f(content::characterController());
  auto& sink = f.root->addComponent<EventSink>();
  f.frames(5);
  for (int i = 0; i < 3; ++i) {
    f.animator->setTrigger("punch");
    // 24 frames are 0.4 s, so the next press comes while the punch before it is still playing and
    // cuts off its closing "ik".
    f.frames(24);
  }
  f.frames(60);
  // Each punch lets go of the hands' IK; only the last, played to its end, takes it back.
  EXPECT_EQ(sink.got, (std::vector<std::string>{"noik", "Rpunch", "noik", "Lpunch", "noik", "uppunch", "ik"}));
}

TEST(HumanoidControllers, CharacterStatesFollowTheirParameters) {
  Figure f(content::characterController());
  struct Step {
    const char* parameter;
    bool value;
    const char* state;
  };
  // The rows run on one figure and build on each other: each switch is turned back before the next
  // is tried, and the state must return to Locomotion in between.
  const Step steps[] = {
      {"crouched", true, "Crouch"},   {"crouched", false, "Locomotion"}, {"armed", true, "Strafe"},
      {"armed", false, "Locomotion"}, {"isgrounded", false, "Fall"},     {"isgrounded", true, "Locomotion"},
      {"driving", true, "Driving"},   {"driving", false, "Locomotion"},
  };
  for (const Step& s : steps) {
    f.animator->setBool(s.parameter, s.value);
    // One second per step leaves time for the transitions and their fades to complete.
    f.frames(60);
    EXPECT_TRUE(f.animator->isInState(s.state)) << s.parameter << " -> " << f.animator->currentStateName();
  }
  f.animator->setTrigger("die");
  f.frames(120);
  EXPECT_TRUE(f.animator->isInState("Die"));
  // The hips stand at about 1 m in the bind pose, so a height under 0.3 shows that the body really
  // went down and not just that the state changed.
  EXPECT_LT(f.bone(HumanBone::Hips).position().y, 0.3f);  // lying down
}

TEST(HumanoidControllers, RiderLeansIntoTheTurnAndStandsWhenAirborne) {
  Figure f(content::riderController(), HumanoidLook::rider());
  f.animator->setFloat("speed", 60);
  f.frames(30);
  // Measured while already riding at speed, so the difference taken later comes from the turn
  // input alone.
  float headX = f.bone(HumanBone::Head).position().x;
  f.animator->setFloat("right", 1);
  f.frames(30);
  EXPECT_GT(f.bone(HumanBone::Head).position().x, headX + 0.05f);  // leaning right
  // The state has to follow the flag both ways: Airborne when it is cleared, and back to Riding
  // once it is set.
  f.animator->setBool("grounded", false);
  f.frames(30);
  EXPECT_TRUE(f.animator->isInState("Airborne"));
  f.animator->setBool("grounded", true);
  f.frames(30);
  EXPECT_TRUE(f.animator->isInState("Riding"));
}

// Copies an animated figure and drives the copy alone. Its animator must have found the bones
// below the copy; one still tied to the original's would move the wrong body.
TEST(HumanoidRig, ACopiedFigureAnimatesItsOwnBones) {
  Figure f(content::characterController());
  SceneObject& copy = f.rt.scene().instantiate(*f.root, Vec3(5, 0, 0), identityQuat());
  auto* a = copy.getComponent<Animator>();
  ASSERT_NE(a, nullptr);
  Transform* hips = a->getBoneTransform(HumanBone::Hips);
  ASSERT_NE(hips, nullptr);
  EXPECT_TRUE(hips->isChildOf(copy.transform()));
  a->setFloat("velocity", 1);
  // Both figures are in the same scene, so these frames advance the two of them together.
  f.frames(30);
  EXPECT_TRUE(f.animator->getFloat("velocity") == 0);  // the original keeps its own parameters
  // The copy was placed at x = 5, so hips near 5 belong to it and not to the original at 0.
  EXPECT_NEAR(hips->position().x, 5, 0.2f);
  // The copy is moving while the original, with velocity 0, stays idle, so their thighs must
  // differ. Equal angles would mean that one pose drives both.
  EXPECT_GT(angle(f.bone(HumanBone::LeftUpperLeg).localRotation(),
                  a->getBoneTransform(HumanBone::LeftUpperLeg)->localRotation()),
            1.0f);
}

TEST(HumanoidRig, BonesCanBeLookedUpWhileTheSceneIsStillBeingBuilt) {
  Runtime rt;
  Transform* hand = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    SceneObject& root = s.createObject("Figure");
    Animator* a = content::buildHumanoid(root).animator;
    // Asked for inside the build callback, before the scene has finished loading or run a frame,
    // so the lookup can't rely on anything set up later.
    hand = a->getBoneTransform(HumanBone::RightHand);  // builders attach weapons and bodies here
  });
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->object().name(), "RightHand");
  EXPECT_EQ(warnings(rt), 0u);
}

namespace {
// Holds hands on grips and feet on pegs, as the rider's IK pass does.
struct Grips : Behaviour {
  // Indexed by the goal's enumeration value, so the entries must be in the order left foot, right
  // foot, left hand, right hand.
  std::array<Vec3, kIKGoalCount> goals{};
  void OnAnimatorIK(int) override {
    auto* a = getComponent<Animator>();
    // Position and rotation are both set at full weight for all goals. The rotation goal is the
    // root's own, so hands and feet keep level with the figure.
    for (int g = 0; g < kIKGoalCount; ++g) {
      auto goal = static_cast<AvatarIKGoal>(g);
      a->setIKPositionWeight(goal, 1);
      a->setIKRotationWeight(goal, 1);
      a->setIKPosition(goal, goals[static_cast<size_t>(g)]);
      a->setIKRotation(goal, transform().rotation());
    }
  }
};
}  // namespace

TEST(HumanoidControllers, SeatedRiderReachesGripsAndPegsWithNaturalBends) {
  Figure f(content::riderController(), HumanoidLook::rider());
  auto& grips = f.root->addComponent<Grips>();
  // Left foot, right foot, left hand, right hand: pegs below the seat, grips ahead of the chest.
  grips.goals = {Vec3(-0.2f, 0.25f, 0.1f), Vec3(0.2f, 0.25f, 0.1f), Vec3(-0.32f, 0.95f, 0.55f),
                 Vec3(0.32f, 0.95f, 0.55f)};
  // The controller reads speed, so the seated pose may change from row to row while the hands and
  // feet must stay on the same points within 1 cm.
  for (float speed : {0.0f, 40.0f, 150.0f}) {
    f.animator->setFloat("speed", speed);
    f.frames(20);
    // Same order as the goals array; a swap here would compare a limb with another limb's target.
    const HumanBone ends[] = {HumanBone::LeftFoot, HumanBone::RightFoot, HumanBone::LeftHand, HumanBone::RightHand};
    for (int g = 0; g < kIKGoalCount; ++g)
      EXPECT_LT(distance(f.bone(ends[g]).position(), grips.goals[static_cast<size_t>(g)]), 0.01f)
          << g << " at " << speed;
    // Knees point forward, elbows stay behind the hands.
    EXPECT_GT(f.bone(HumanBone::LeftLowerLeg).position().z, 0.15f);
    // The grips are at z = 0.55, so the elbow has to stay behind 0.45. Reaching the grip is not
    // enough, as an elbow bent the wrong way could do that too.
    EXPECT_LT(f.bone(HumanBone::RightLowerArm).position().z, grips.goals[3].z - 0.1f);
  }
}
