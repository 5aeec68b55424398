// The first minute on a settled bike (one that stood for two seconds, as every bike the player
// walks up to has): launch, brakes and full-lock turns, and the same ride at any fixed step.

#include <cmath>
#include <cstdio>

#include "BikeFixture.h"
#include "engine/core/Time.h"

using namespace engine;
using bike_test::BikeFixture;

namespace {

constexpr float kSpeedUnits = 2.7f;  // speed units per m/s

struct Feel : BikeFixture {
  // A ridden bike that has stood on its wheels for two seconds.
  void settled() {
    buildRidden();
    seconds(2);
  }
  float pathHeading() {
    Vec3 v = body().velocity();
    return std::atan2(v.x, v.z);
  }
};

TEST_F(Feel, ASettledBikeLaunchesToSpeedHundredWithoutSustainedWheelspin) {
  settled();
  axis("Vertical", 1);
  double t = 0, t100 = -1;
  float worstSpin = 0;
  while (t < 12 && t100 < 0) {
    frames(1);
    t += bike_test::kStep;
    float ground = length(body().velocity());
    float surface = std::fabs(rear().rpm()) * 2 * kPi / 60 * rear().radius;
    if (t > 0.5 && ground > 1) worstSpin = std::max(worstSpin, std::fabs(surface - ground) / ground);
    if (bike->speed >= 100) t100 = t;
  }
  std::printf("[feel] settled launch: speed 100 after %.2f s, rear tyre up to %.0f %% off the ground speed\n", t100,
              worstSpin * 100);
  EXPECT_GT(t100, 3.5);
  EXPECT_LT(t100, 7.5);
  EXPECT_LT(worstSpin, 0.5f);
}

TEST_F(Feel, SpaceStopsFromSpeedHundredFarShorterThanCoasting) {
  struct Case {
    const char* what;
    float throttle;
    bool space;
  };
  double coastTime = 0;
  for (Case c : {Case{"coast", 0, false}, Case{"space", 0, true}, Case{"throttle and space", 1, true}}) {
    SCOPED_TRACE(c.what);
    button("Jump", false);
    settled();
    axis("Vertical", 1);
    for (int i = 0; i < 1000 && bike->speed < 100; ++i) frames(1);
    const Vec3 from = moto->transform().position();
    axis("Vertical", c.throttle);
    button("Jump", c.space);
    double t = 0;
    while (bike->speed > 1 && t < 20) {
      frames(1);
      t += bike_test::kStep;
    }
    const float metres = length(moto->transform().position() - from);
    std::printf("[feel] %s from speed 100: %.2f s, %.1f m\n", c.what, t, metres);
    if (!c.space) {
      coastTime = t;
      continue;
    }
    EXPECT_LT(t, 7.0);
    EXPECT_LT(metres, 110);
    EXPECT_LT(t, coastTime * 0.9);
    EXPECT_LT(angle(moto->transform().up(), axis::up), 10) << "upright";
  }
}

// The wheel model and the bike behave the same at any fixed step slow motion may set.
class FixedStep : public Feel, public ::testing::WithParamInterface<float> {};

TEST_P(FixedStep, ALaunchAndAStandstillLookTheSameAtAnyStep) {
  settled();
  Time::setFixedDeltaTime(GetParam());
  const float parkedY = moto->transform().position().y;
  seconds(1);
  EXPECT_NEAR(moto->transform().position().y, parkedY, 0.02f) << "stands still";
  EXPECT_LT(length(body().velocity()), 0.05f);
  axis("Vertical", 1);
  float highest = 0;
  for (int i = 0; i < 200; ++i) {
    frames(1);
    highest = std::max(highest, moto->transform().position().y - parkedY);
  }
  std::printf("[feel] step %.3f s: speed %.1f after 4 s, up to %.2f m above the parked height\n", GetParam(),
              bike->speed, highest);
  EXPECT_GT(bike->speed, 45);
  EXPECT_LT(bike->speed, 110);
  EXPECT_LT(highest, 0.3f) << "no fling";
  Time::setFixedDeltaTime(0.02f);
}

TEST_P(FixedStep, ADropOntoTheWheelsLandsAndSettlesAtAnyStep) {
  settled();
  Time::setFixedDeltaTime(GetParam());
  const float parkedY = moto->transform().position().y;
  body().setPosition(body().position() + Vec3(0, 0.8f, 0));
  float highest = 0;
  for (int i = 0; i < 150; ++i) {
    frames(1);
    if (i > 25) highest = std::max(highest, moto->transform().position().y - parkedY);
  }
  EXPECT_LT(highest, 0.3f) << "no bounce back up";
  EXPECT_NEAR(moto->transform().position().y, parkedY, 0.03f);
  EXPECT_LT(length(body().velocity()), 0.05f);
  Time::setFixedDeltaTime(0.02f);
}

INSTANTIATE_TEST_SUITE_P(Steps, FixedStep, ::testing::Values(0.002f, 0.005f, 0.01f, 0.02f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           return "step" + std::to_string(static_cast<int>(std::lround(p.param * 1000))) + "ms";
                         });

}  // namespace
