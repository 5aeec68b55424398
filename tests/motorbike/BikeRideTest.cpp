// Riding on a long flat street: the tuning has to give a bike that accelerates through the gears,
// stops firmly without tipping or spinning, stands still, circles and reverses. The measured
// figures are printed for the tuning record.

#include <cstdio>

#include "BikeFixture.h"

using namespace engine;
using bike_test::BikeFixture;
using game::BikeControl;

namespace {

struct Ride : BikeFixture {
  float worstTilt = 0;  // degrees of the body's up axis from vertical
  float startYaw = 0;

  void track() {
    float tilt = angle(moto->transform().up(), axis::up);
    if (tilt > worstTilt) worstTilt = tilt;
  }
  float yaw() const { return eulerAngles(moto->transform().rotation()).y; }
  // Runs until `done` or `limit` seconds; returns the seconds it took (limit when never done).
  template <class F>
  double until(F&& done, double limit) {
    for (int i = 0; i < static_cast<int>(limit / bike_test::kStep); ++i) {
      if (done()) return i * bike_test::kStep;
      frames(1);
      track();
    }
    return limit;
  }
  // A ridden bike that has stood on its wheels for two seconds, as every bike the player walks up to.
  void settledRide() {
    buildRidden();
    seconds(2);
  }
  double toSpeed100() {
    axis("Vertical", 1);
    return until([&] { return bike->speed >= 100; }, 30);
  }
};

TEST_F(Ride, FullThrottleClimbsTheGearsToSpeedHundredAndTopsOut) {
  settledRide();
  double t100 = toSpeed100();
  int gearAt100 = bike->currentGear;
  seconds(40);
  float top = bike->speed;
  std::printf("[tuning] 0-100: %.2f s (gear %d at 100), top speed %.1f in gear %d, motorRPM %.0f\n", t100, gearAt100,
              top, bike->currentGear, bike->motorRPM);
  EXPECT_GE(t100, 4.0);
  EXPECT_LE(t100, 8.0);
  EXPECT_GE(top, 150);
  EXPECT_LE(top, 220);
  EXPECT_EQ(bike->currentGear, 5);
  EXPECT_LT(worstTilt, 10);
}

TEST_F(Ride, EightSecondsOfThrottleReachSpeedHundredInThirdOrHigher) {
  settledRide();
  axis("Vertical", 1);
  seconds(8);
  EXPECT_GT(bike->speed, 100);
  EXPECT_GE(bike->currentGear, 3);
}

TEST_F(Ride, CoastingBrakingAndHoldingBackStopTheBikeFromHundredUpright) {
  struct Case {
    const char* how;
    float vertical;
    bool jump;
    bool releaseFirst;  // throttle off for a step before the brake: the front keeps its free-roll torque
    double slowest;
  };
  const Case cases[] = {{"coasting", 0, false, false, 9},
                        {"brake after letting go of the throttle", 0, true, true, 5},
                        {"brake straight from the throttle", 0, true, false, 5},
                        {"holding back", -1, false, false, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    button("Jump", false);
    axis("Vertical", 0);
    settledRide();
    ASSERT_LT(toSpeed100(), 30);
    worstTilt = 0;
    startYaw = yaw();
    if (c.releaseFirst) {
      axis("Vertical", 0);
      frames(1);
    }
    axis("Vertical", c.vertical);
    button("Jump", c.jump);
    double t = until([&] { return bike->speed < 1; }, 60);
    float turned = std::fabs(deltaAngle(startYaw, yaw()));
    std::printf("[tuning] 100-0 %s: %.2f s, worst tilt %.1f deg, heading change %.1f deg\n", c.how, t, worstTilt,
                turned);
    EXPECT_LE(t, c.slowest);
    EXPECT_LT(worstTilt, 15);
    EXPECT_LT(turned, 10);
  }
}

TEST_F(Ride, AtRestItStandsStill) {
  settledRide();
  seconds(2);
  Vec3 p = moto->transform().position();
  Quat q = moto->transform().rotation();
  seconds(10);
  EXPECT_LT(distance(moto->transform().position(), p), 0.002f);
  EXPECT_LT(angle(moto->transform().rotation(), q), 0.1f);
}

TEST_F(Ride, CirclesAtSpeedSixtyWithFullSteeringWithoutFalling) {
  settledRide();
  axis("Vertical", 1);
  until([&] { return bike->speed >= 60; }, 20);
  axis("Horizontal", 1);
  float turned = 0, last = yaw(), minSpeed = 1e9f, maxSpeed = 0;
  for (int i = 0; i < 2000; ++i) {
    // Hold speed 60 with the throttle, as a rider would.
    axis("Vertical", clampf((60 - bike->speed) / 5, 0, 1));
    frames(1);
    track();
    float y = yaw();
    turned += deltaAngle(last, y);
    last = y;
    if (i > 100) {
      minSpeed = std::min(minSpeed, bike->speed);
      maxSpeed = std::max(maxSpeed, bike->speed);
    }
  }
  std::printf("[tuning] full lock at 60: turned %.0f deg in 40 s, speed %.0f..%.0f, worst tilt %.1f deg\n", turned,
              minSpeed, maxSpeed, worstTilt);
  EXPECT_GT(turned, 360);  // right turns increase the heading
  EXPECT_LT(worstTilt, 15);
  EXPECT_GT(minSpeed, 40);
}

}  // namespace
