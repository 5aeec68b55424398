// The pillion passenger: seated on the visual body with its hands and feet on the bike's
// targets, thrown off as a ragdoll by an obstacle ahead at speed and back after three seconds.

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "game/motorbike/FriendIK.h"
#include "tests/boarding/BoardingFixture.h"

using namespace engine;
using namespace boarding_test;

namespace {

struct Passenger : BoardingFixture {
  game::FriendIK& ik(int n) {
    return *bike(n).Friend->transform().find("PassengerFigure")->object().getComponent<game::FriendIK>();
  }
  Transform& seat(int n) { return bike(n).Friend->transform(); }
  Transform& lookAhead(int n) { return *moto(n).transform().find("MainBody/CrashLookAhead"); }
  bool ragdoll(int n) {
    auto bodies = ik(n).object().getComponentsInChildren<RigidBody>();
    bool dynamic = !bodies.empty();
    for (RigidBody* b : bodies) dynamic &= !b->isKinematic;
    return dynamic;
  }
  // A wall half a metre ahead of bike n's look-ahead point.
  SceneObject& wallAhead(int n) {
    SceneObject& wall = rt.scene().createObject("Wall");
    wall.transform().setPosition(lookAhead(n).position() + moto(n).transform().forward() * 0.5f);
    wall.addComponent<BoxCollider>().size = Vec3(3, 3, 0.2f);
    return wall;
  }
  // Shows bike n's passenger and holds the bike at `speed` (the controller off, so nothing
  // overwrites it).
  void showAt(int n, float speed) {
    bike(n).Friend->setActive(true);
    frames(2);
    bike(n).speed = speed;
  }
  // Bike n really moving at `speed` (speed units) for `count` frames, switched off as a bike the
  // rider left: the passenger reads the body's speed, and `wall` keeps its distance ahead.
  void rideAt(int n, float speed, SceneObject* wall, int count) {
    for (int i = 0; i < count; ++i) {
      const Vec3 before = moto(n).transform().position();
      bike(n).myRigidbody->setVelocity(moto(n).transform().forward() * (speed / 2.7f));
      frames(1);
      if (wall) wall->transform().setPosition(wall->transform().position() + moto(n).transform().position() - before);
    }
  }
};

TEST_F(Passenger, SeatedOnTheVisualBodyWithItsLimbsOnTheTargets) {
  build();
  const Vec3 parkedAt = moto(2).transform().position();
  showAt(2, 0);
  frames(5);
  EXPECT_EQ(seat(2).parent(), bike(2).bikeSetting.MainBody.get());
  EXPECT_FALSE(ragdoll(2));
  Animator& a = *ik(2).animator;
  EXPECT_TRUE(a.enabled());
  EXPECT_LT(distance(a.getBoneTransform(HumanBone::LeftFoot)->position(), ik(2).IKPoints.leftFoot->position()), 0.05f);
  EXPECT_LT(distance(a.getBoneTransform(HumanBone::RightHand)->position(), ik(2).IKPoints.rightHand->position()),
            0.05f);
  // The parked bike bobs a little as the passenger's bodies join it, then rests where it stood.
  seconds(2);
  EXPECT_LT(length(bike(2).myRigidbody->velocity()), 0.01f);
  EXPECT_LT(distance(moto(2).transform().position(), parkedAt), 0.02f);
}

TEST_F(Passenger, AnObstacleAheadAtSpeedSixtyThrowsThePassengerOffForThreeSeconds) {
  build();
  showAt(1, 0);
  SceneObject& wall = wallAhead(1);
  rideAt(1, 60, &wall, 1);
  EXPECT_EQ(seat(1).parent(), nullptr);
  EXPECT_TRUE(ragdoll(1));
  EXPECT_FALSE(ik(1).animator->enabled());
  EXPECT_FLOAT_EQ(ik(1).timer, 3);
  // The rider looks ahead from the same point, so both go in this frame.
  EXPECT_EQ(ik(1).eventPoint.get(), &lookAhead(1));

  wall.setActive(false);
  rideAt(1, 0, nullptr, 1);
  seconds(2.9 - 0.02);
  EXPECT_TRUE(ragdoll(1));
  EXPECT_EQ(seat(1).parent(), nullptr);
  seconds(0.2);
  EXPECT_FALSE(ragdoll(1));
  EXPECT_TRUE(ik(1).animator->enabled());
  EXPECT_EQ(seat(1).parent(), bike(1).bikeSetting.MainBody.get());
  EXPECT_LT(distance(seat(1).localPosition(), ik(1).myPosition), 1e-5f);
}

TEST_F(Passenger, SlowThroughATriggerOrBlockedByTheBikeItselfIsNoCrash) {
  build();
  showAt(3, 45);
  SceneObject& wall = wallAhead(3);
  frames(3);
  EXPECT_EQ(ik(3).timer, 0);
  wall.setActive(false);
  // A trigger volume ahead is ridden through.
  SceneObject& zone = wallAhead(3);
  zone.getComponent<BoxCollider>()->isTrigger = true;
  bike(3).speed = 60;
  frames(3);
  EXPECT_EQ(ik(3).timer, 0);
  zone.setActive(false);
  // A part of the bike in front of the look-ahead point.
  SceneObject& guard = rt.scene().createObject("Guard", &moto(3).transform());
  guard.transform().setPosition(lookAhead(3).position() + moto(3).transform().forward() * 0.5f);
  guard.addComponent<BoxCollider>().size = Vec3(0.3f, 0.3f, 0.1f);
  bike(3).speed = 60;
  frames(3);
  EXPECT_EQ(ik(3).timer, 0);
  EXPECT_EQ(seat(3).parent(), bike(3).bikeSetting.MainBody.get());
}

TEST_F(Passenger, ANewHitWhileDownRestartsTheCountdownWithoutDetachingAgain) {
  build();
  showAt(5, 0);
  SceneObject& wall = wallAhead(5);
  rideAt(5, 60, &wall, 1);
  ASSERT_EQ(seat(5).parent(), nullptr);
  rideAt(5, 60, &wall, 50);
  EXPECT_FLOAT_EQ(ik(5).timer, 3);
  EXPECT_EQ(seat(5).parent(), nullptr);
  EXPECT_TRUE(ragdoll(5));
  EXPECT_FALSE(ik(5).animator->enabled());
}

}  // namespace

#include "engine/physics/PhysicsWorld.h"
#include "game/motorbike/BikeAnimation.h"
namespace {
TEST_F(Passenger, RiderAndPassengerAreThrownInTheSameFrameAndBothBackAfterThreeSeconds) {
  build();
  standAtBike(1);
  handler().ENTER_MOTO_BY_BUTTON();
  bike(1).Friend->setActive(true);
  frames(2);
  auto& rider = *bike(1).PlayerOnMoto->getComponent<game::BikeAnimation>();
  SceneObject& wall = wallAhead(1);
  wall.transform().setPosition(wall.transform().position() + moto(1).transform().forward() * 3.0f);
  for (int i = 0; i < 20 && rider.timer == 0; ++i) {
    bike(1).myRigidbody->setVelocity(moto(1).transform().forward() * (61.0f / 2.7f));
    frames(1);
  }
  EXPECT_GT(rider.timer, 0);
  EXPECT_FLOAT_EQ(rider.timer, ik(1).timer);
  EXPECT_EQ(seat(1).parent(), nullptr);
  wall.setActive(false);
  seconds(3.1);
  EXPECT_EQ(rider.timer, 0);
  EXPECT_EQ(ik(1).timer, 0);
  EXPECT_EQ(seat(1).parent(), bike(1).bikeSetting.MainBody.get());
}
}  // namespace
