// The rider's crash: the look-ahead ray at speed, the ragdoll for three seconds, re-seating and
// the bike stood back up.

#include <gtest/gtest.h>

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
