// The character's ragdoll on the flat yard: G throws it down with its speed, the root follows the
// hips, the stand-up waits for the hips to rest, belly or back picks the get-up and the heading,
// and the ragdoll's pose fades into the get-up animation.

#include <cmath>
#include <memory>

#include "engine/animation/Animator.h"
#include "game/character/AdvancedRagdollController.h"
#include "game/vehicles/Vehicle.h"
#include "tests/onfoot/OnFootFixture.h"
#include "tests/support/InputFeed.h"

namespace onfoot {

using game::AdvancedRagdollController;
using State = AdvancedRagdollController::RagdollState;

namespace {

struct RagdollTest : OnFootTest {
  testsupport::Keys& keys = rt.addSystem(std::make_unique<testsupport::Keys>(rt.input()));

  AdvancedRagdollController& ragdoll() { return *player().getComponent<AdvancedRagdollController>(); }
  void pressG() {
    keys.pending.push_back({Key::G, true});
    frames(1);
    keys.pending.push_back({Key::G, false});
  }
  // Walks north for a second, so the body falls with a walker's speed.
  void walk() {
    axis("Vertical", 1);
    seconds(1);
    axis("Vertical", 0);
  }
  // Holds the fallen body still (all its parts) for one frame before the next.
  void still() {
    for (auto& b : ragdoll().RagdollBones) {
      b->setVelocity(Vec3(0));
      b->setAngularVelocity(Vec3(0));
    }
  }
  // Lays the fallen body flat along `yaw`: face down with pitch 90 (head toward yaw), face up
  // with pitch -90 (feet toward yaw).
  void layFlat(float pitch, float yaw) {
    Transform& hips = *ragdoll().Hips;
    hips.setPosition(Vec3(hips.position().x, 0.12f, hips.position().z));
    hips.setRotation(euler(pitch, yaw, 0));
    still();
  }
  bool allBodiesKinematic(bool kinematic) {
    for (auto& b : ragdoll().RagdollBones)
      if (b->isKinematic != kinematic) return false;
    return !ragdoll().RagdollBones.empty();
  }
};

float headingDegrees(const Transform& t) { return t.eulerAngles().y; }

}  // namespace

TEST_F(RagdollTest, GThrowsTheWalkerDownWithItsSpeedAndTheRootFollowsTheHips) {
  ThirdPersonController& c = build();
  AdvancedRagdollController& r = ragdoll();
  EXPECT_TRUE(allBodiesKinematic(true));
  EXPECT_EQ(r.AllBones.size(), r.bones.size());
  EXPECT_EQ(r.RagdollBones.size(), 11u);
  r.RagdollWhenPressKeyG = false;
  pressG();
  EXPECT_EQ(r.State, State::Animated);
  r.RagdollWhenPressKeyG = true;

  walk();
  const Vec3 walking = c.rb->velocity();
  ASSERT_GT(length(walking), 1);
  pressG();
  EXPECT_EQ(r.State, State::Ragdolled);
  EXPECT_TRUE(r.RagdollEnabled);
  EXPECT_FALSE(r.animator->enabled());
  EXPECT_TRUE(allBodiesKinematic(false));
  for (auto& b : r.RagdollBones) {
    EXPECT_NEAR(distance(b->velocity(), walking), 0, 0.2f) << b->name();
    EXPECT_EQ(b->angularDrag, r.RagdollDrag);
  }
  EXPECT_EQ(r.Hips->parent(), nullptr);
  EXPECT_TRUE(c.rb->isKinematic);
  EXPECT_TRUE(c.DisableAllMove);
  EXPECT_TRUE(c.getComponent<CapsuleCollider>()->enabled());

  seconds(1.5);
  EXPECT_LT(r.Hips->position().y, 0.5f);                                     // down on the ground
  EXPECT_GT(r.Hips->position().z, 1.0f);                                     // carried on north
  EXPECT_LT(distance(c.transform().position(), r.Hips->position()), 1e-4f);  // the root follows
  EXPECT_NEAR(c.transform().up().y, 1, 1e-4f);                               // upright
}

TEST_F(RagdollTest, RagdolledAgainChangesNothing) {
  build();
  walk();
  pressG();
  seconds(0.3);
  AdvancedRagdollController& r = ragdoll();
  // A throw upward and a marked drag: a second start would overwrite both.
  for (auto& b : r.RagdollBones) b->setVelocity(Vec3(0, 6, 0));
  RigidBody& shin = *r.RagdollBones.back();
  shin.angularDrag = 3;
  const bool pending = r.isInvoking("SetWaitStablePositionInvoked");
  r.State = State::Ragdolled;
  frames(1);
  EXPECT_GT(r.HipsRigidbody->velocity().y, 4);
  EXPECT_EQ(shin.angularDrag, 3);
  EXPECT_EQ(r.Hips->parent(), nullptr);
  EXPECT_EQ(r.isInvoking("SetWaitStablePositionInvoked"), pending);
  EXPECT_EQ(r.State, State::Ragdolled);
}

TEST_F(RagdollTest, SlidingNeverStandsUpButARestThenASlideStandsUpOnTime) {
  build();
  walk();
  pressG();
  AdvancedRagdollController& r = ragdoll();
  // Pushed along the ground every frame for five seconds: never resting.
  for (int i = 0; i < 300; ++i) {
    r.HipsRigidbody->setVelocity(Vec3(1.5f, 0, 0));
    frames(1);
    ASSERT_FALSE(r.isInvoking("SetWaitStablePositionInvoked")) << i;
  }
  // Left alone it comes to rest; the moment it does, the stand-up is scheduled.
  double rested = -1;
  for (int i = 0; i < 600 && rested < 0; ++i) {
    frames(1);
    if (r.isInvoking("SetWaitStablePositionInvoked")) rested = rt.clock().timeExact();
  }
  ASSERT_GE(rested, 0);
  // Sliding again does not put it off.
  while (rt.clock().timeExact() < rested + r.TimeToGetUp - 0.05) {
    r.HipsRigidbody->setVelocity(Vec3(1.5f, 0, 0));
    frames(1);
    ASSERT_EQ(r.State, State::Ragdolled);
  }
  seconds(0.1);
  EXPECT_EQ(r.State, State::BlendToAnim);
}

TEST_F(RagdollTest, FaceDownGetsUpFromTheBellyTowardTheHeadFaceUpFromTheBackTowardTheFeet) {
  struct Case {
    float pitch;
    bool belly;
    const char* state;
  } cases[] = {{90, true, "Get Up From Belly"}, {-90, false, "Get Up From Back"}};
  for (const Case& k : cases) {
    ThirdPersonController& c = build();
    AdvancedRagdollController& r = ragdoll();
    r.TimeToGetUp = 1;
    pressG();
    constexpr float kYaw = 60;
    for (int i = 0; i < 30; ++i) {
      layFlat(k.pitch, kYaw);
      frames(1);
    }
    EXPECT_EQ(r.GetUpFromBelly, k.belly) << k.state;
    const Vec3 lies = normalized(Vec3(std::sin(kYaw * kDeg2Rad), 0, std::cos(kYaw * kDeg2Rad)));
    EXPECT_NEAR(dot(r.BodyDirection(), lies), 1, 0.02f) << k.state;
    while (r.State != State::BlendToAnim && rt.clock().timeExact() < 5) {
      if (r.State == State::Ragdolled) layFlat(k.pitch, kYaw);
      frames(1);
    }
    EXPECT_EQ(r.State, State::BlendToAnim) << k.state;
    EXPECT_TRUE(r.animator->isInState(k.state)) << r.animator->currentStateName();
    // Facing the way the body lay when it got up (its spine and neck bend a little as it settles).
    const Vec3 way = r.BodyDirection();
    EXPECT_NEAR(deltaAngle(headingDegrees(c.transform()), std::atan2(way.x, way.z) * kRad2Deg), 0, 1) << k.state;
    EXPECT_NEAR(deltaAngle(headingDegrees(c.transform()), kYaw), 0, 15) << k.state;
    EXPECT_NEAR(c.transform().up().y, 1, 1e-4f);
  }
}

TEST_F(RagdollTest, AnUprightBodyOnItsFirstFrameKeepsItsHeading) {
  ThirdPersonController& c = build();
  c.transform().setRotation(euler(0, 90, 0));
  frames(2);
  pressG();
  const Quat q = c.transform().rotation();
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  EXPECT_NEAR(deltaAngle(headingDegrees(c.transform()), 90), 0, 0.5f);
}

TEST_F(RagdollTest, TheRagdollEndsDrivingAndSwitchesTheVehicleOff) {
  ThirdPersonController& c = build(Vec3(0), [](Scene& s) { s.createObject("Car").addComponent<game::Vehicle>(); });
  game::Vehicle& car = *rt.scene().find("Car")->getComponent<game::Vehicle>();
  car.IsOn = true;
  c.VehicleInArea = &car;
  c.IsDriving = true;
  pressG();
  EXPECT_FALSE(c.IsDriving);
  EXPECT_FALSE(car.IsOn);
  EXPECT_EQ(ragdoll().State, State::Ragdolled);
}

TEST_F(RagdollTest, GettingUpGivesTheBodyBackToTheAnimatorAndFadesTheLyingPoseOut) {
  ThirdPersonController& c = build();
  AdvancedRagdollController& r = ragdoll();
  r.TimeToGetUp = 1;
  pressG();
  for (int i = 0; i < 600 && r.State != State::BlendToAnim; ++i) frames(1);
  ASSERT_EQ(r.State, State::BlendToAnim);
  EXPECT_TRUE(allBodiesKinematic(true));
  EXPECT_TRUE(r.animator->enabled());
  EXPECT_FALSE(c.rb->isKinematic);
  EXPECT_FALSE(r.RagdollEnabled);
  EXPECT_EQ(r.Hips->parent(), &c.transform());
  // Drawn as it lay: every bone still at its stored pose.
  for (const game::BoneTransformInfo& b : r.bones) {
    EXPECT_LT(distance(b.Transform->localPosition(), b.StoredPosition), 0.02f) << b.Transform->name();
    EXPECT_GT(std::abs(dot(b.Transform->localRotation(), b.StoredRotation)), 0.999f) << b.Transform->name();
  }
  seconds(0.25);
  EXPECT_NEAR(r.BlendAmount, 0.5f, 0.05f);
  seconds(0.3);
  EXPECT_EQ(r.State, State::Animated);
  EXPECT_EQ(r.BlendAmount, 0);
  // Control comes back only when the get-up animation says so.
  EXPECT_TRUE(c.DisableAllMove);
  seconds(2);
  EXPECT_FALSE(c.DisableAllMove);
  EXPECT_TRUE(c.CanMove);
  EXPECT_NEAR(c.transform().position().y, 0, 0.05f);  // on its feet on the ground
}

TEST_F(RagdollTest, KilledTheBodyLiesFifteenMinutesAfterComingToRest) {
  ThirdPersonController& c = build();
  AdvancedRagdollController& r = ragdoll();
  c.SlowmotionWhenDie = false;
  c.Health = 0;
  frames(1);
  ASSERT_TRUE(c.IsDead);
  EXPECT_EQ(r.TimeToGetUp, 900);
  double rested = -1;
  while (rested < 0 && rt.clock().timeExact() < 30) {
    frames(1);
    if (r.isInvoking("SetWaitStablePositionInvoked")) rested = rt.clock().timeExact();
  }
  ASSERT_GE(rested, 0);
  // Coarse frames: the physics still takes its 50 steps a second.
  while (rt.clock().timeExact() < rested + 899) rt.frame(0.25);
  EXPECT_EQ(r.State, State::Ragdolled);
  while (rt.clock().timeExact() < rested + 900.1) rt.frame(0.02);
  EXPECT_NE(r.State, State::Ragdolled);
}

}  // namespace onfoot
