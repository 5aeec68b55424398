// The rider's crash: the look-ahead ray at speed, the ragdoll for three seconds, re-seating and
// the bike stood back up.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/rider/RiderFixture.h"

using namespace engine;
using rider_test::RiderFixture;

namespace {

struct CrashCase {
  const char* what;
  float speed;
  bool grounded;
  bool ownCollider;  // the obstacle belongs to the bike itself
  float drop;        // m the obstacle sits below the straight ray
  bool crash;
};

class RiderCrash : public RiderFixture, public ::testing::WithParamInterface<CrashCase> {};

}  // namespace

TEST_P(RiderCrash, LookAheadRay) {
  const CrashCase& c = GetParam();
  buildSeated();
  if (c.ownCollider) {
    SceneObject& part = rt.scene().createObject("Fender", &moto->transform());
    part.transform().setPosition(anim->eventPoint->position() + anim->eventPoint->forward() * 0.5f);
    part.addComponent<BoxCollider>().size = Vec3(0.5f, 0.5f, 0.2f);
  } else {
    wallAhead(0.6f, Vec3(4, 0.3f, 0.3f), c.drop);
  }
  riding(c.speed, c.grounded);
  frames(1);
  EXPECT_EQ(bike->crash, c.crash) << c.what;
  EXPECT_EQ(seated(), !c.crash) << c.what;
  EXPECT_EQ(animator->enabled(), !c.crash) << c.what;
  EXPECT_EQ(anim->timer > 0, c.crash) << c.what;
  for (RigidBody* b : ragdoll()) EXPECT_EQ(b->isKinematic, !c.crash) << c.what << " " << b->name();
}

INSTANTIATE_TEST_SUITE_P(Cases, RiderCrash,
                         ::testing::Values(CrashCase{"wall at speed 50.1", 50.1f, true, false, 0, true},
                                           CrashCase{"wall at exactly 50", 50, true, false, 0, false},
                                           CrashCase{"own part at speed 80", 80, true, true, 0, false},
                                           // 0.15 m below the ray, 0.6 m on: only the air ray meets it.
                                           CrashCase{"low slope, grounded", 80, true, false, 0.3f, false},
                                           CrashCase{"low slope, in the air", 80, false, false, 0.15f, true}));

TEST_F(RiderFixture, ThrownOffForThreeSecondsThenSeatedAndTheBikeStoodUp) {
  buildSeated();
  const Vec3 seat = anim->myPosition;
  SceneObject& wall = wallAhead(0.6f);
  riding(60);
  frames(1);
  ASSERT_TRUE(bike->crash);
  EXPECT_EQ(anim->player->parent(), nullptr);
  EXPECT_EQ(anim->RestTime, 3);
  // The wall goes and the bike is tipped over; the body lies limp meanwhile.
  rt.scene().destroy(wall);
  riding(0);
  body().setRotation(euler(0, 30, 80));
  seconds(2.9);
  EXPECT_TRUE(bike->crash);
  EXPECT_FALSE(seated());
  seconds(0.2);
  EXPECT_FALSE(bike->crash);
  EXPECT_TRUE(seated());
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(approxEqual(anim->player->localPosition(), seat));
  for (RigidBody* b : ragdoll()) EXPECT_TRUE(b->isKinematic) << b->name();
  // Upright on the rider's heading.
  Vec3 up = moto->transform().up();
  EXPECT_GT(up.y, 0.95f);
}

TEST_F(RiderFixture, ACrashDuringTheCountdownStartsItAgain) {
  buildSeated();
  wallAhead(0.6f);
  riding(60);
  frames(1);
  riding(0);
  seconds(1);
  EXPECT_LT(anim->timer, 2.1f);
  // Facing the wall at speed again: the countdown is back at three seconds.
  riding(60);
  frames(1);
  EXPECT_GT(anim->timer, 2.9f);
}

// Recovery: first gear, no spin left, and a bike that fell through the world put back on the road.
TEST_F(RiderFixture, RecoveryStartsInFirstGearOnTheGround) {
  buildSeated();
  bike->setEnabled(true);
  seconds(0.5);             // on its wheels: the bike knows where it last rode
  bike->setEnabled(false);  // so the test sets the speed the rider reads
  const Vec3 rode = moto->transform().position();
  SceneObject& wall = wallAhead(0.6f);
  bike->currentGear = 4;
  riding(60);
  frames(1);
  ASSERT_TRUE(bike->crash);
  rt.scene().destroy(wall);
  // The tumbling bike drops through the ground and keeps falling, its rear wheel spinning.
  for (auto& w : bike->wheels) w.collider->motorTorque = 3000;
  body().setPosition(rode + Vec3(0, -40, 0));
  seconds(3.1);
  ASSERT_FALSE(bike->crash);
  EXPECT_EQ(bike->currentGear, 1);
  EXPECT_LT(std::fabs(rear().rpm()), 100.0f);
  EXPECT_GT(moto->transform().position().y, rode.y - 0.5f) << "back where it last rode";
  EXPECT_LT(length(moto->transform().position() - rode), 2.0f);
}

// The CrashWall scene at frame times from a fast desktop to the slowest frame the engine allows:
// the crash is always seen and the bike is never launched.
#include "content/Scenes.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Time.h"

namespace {

class SlowFrames : public ::testing::TestWithParam<double> {};

TEST_P(SlowFrames, RidingIntoTheWallThrowsTheRiderAndKeepsTheBikeDown) {
  Runtime rt(RuntimeOptions::quiet());
  content::registerScenes(rt.scenes());
  content::addRideOption(rt, "Moto2");
  rt.loadSceneNow("CrashWall");
  rt.input().setScriptAxis("Vertical", 1);
  auto* bike = rt.scene().find("Moto2")->getComponent<game::BikeControl>();
  bool crashed = false;
  float highest = 0;
  const double dt = GetParam();
  for (double t = 0; t < 12; t += dt) {
    rt.frame(dt);
    crashed |= bike->crash;
    highest = std::max(highest, bike->transform().position().y);
  }
  EXPECT_TRUE(crashed);
  EXPECT_LT(highest, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, SlowFrames,
                         ::testing::Values(1.0 / 60, 0.05, 0.083, 0.1, 0.15, 0.2, 0.25, 1.0 / 3),
                         [](const ::testing::TestParamInfo<double>& p) {
                           return std::to_string(static_cast<int>(std::lround(p.param * 1000))) + "ms";
                         });

}  // namespace
