// The first minute on a settled bike (one that stood for two seconds, as every bike the player
// walks up to has): launch, brakes and full-lock turns, and the same ride at any fixed step.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BikeFixture.h"
#include "engine/core/Prefs.h"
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
  // Direction of travel, not of the bike's nose: 0 along +z and growing towards +x. It means
  // something only while the bike moves, as a velocity near zero has no steady direction.
  float pathHeading() {
    Vec3 v = body().velocity();
    return std::atan2(v.x, v.z);
  }
};

TEST_F(Feel, ASettledBikeLaunchesToSpeedHundredWithoutSustainedWheelspin) {
  settled();
  axis("Vertical", 1);
  // A t100 of -1 means the speed was not reached. If the loop runs out after 12 s it stays -1, and
  // the lower bound of 3.5 below fails.
  double t = 0, t100 = -1;
  float worstSpin = 0;
  while (t < 12 && t100 < 0) {
    frames(1);
    t += bike_test::kStep;
    float ground = length(body().velocity());
    // Speed of the tyre's surface in m/s: turns per minute to radians per second, times the
    // radius. 600 rpm on a 0.3 m wheel is 62.8 rad/s, or about 18.8 m/s.
    float surface = std::fabs(rear().rpm()) * 2 * kPi / 60 * rear().radius;
    // Slip as a share of the ground speed: a surface at 25 m/s over ground at 20 gives 0.25. The
    // first half second and speeds up to 1 m/s are left out, since a short spin at the start is
    // allowed and dividing by a tiny speed would swamp the maximum.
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
  // Coasting must come first: its time is the yardstick for the two braking cases after it.
  for (Case c : {Case{"coast", 0, false}, Case{"space", 0, true}, Case{"throttle and space", 1, true}}) {
    SCOPED_TRACE(c.what);
    // One runtime serves all the cases, so the brake held in the last one is let go before the
    // next bike is built and launched.
    button("Jump", false);
    settled();
    axis("Vertical", 1);
    for (int i = 0; i < 1000 && bike->speed < 100; ++i) frames(1);
    const Vec3 from = moto->transform().position();
    axis("Vertical", c.throttle);
    button("Jump", c.space);
    double t = 0;
    // Ends just above standstill, or after 20 s if the bike keeps rolling.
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
    // Braking against full throttle may take longer, 6.5 s and 105 m instead of 5 s and 90 m, but
    // it must still win over the engine and beat coasting by a tenth.
    EXPECT_LT(t, c.throttle > 0 ? 6.5 : 5.0);
    EXPECT_LT(metres, c.throttle > 0 ? 105 : 90);
    EXPECT_LT(t, coastTime * 0.9);
    EXPECT_LT(angle(moto->transform().up(), axis::up), 10) << "upright";
  }
}

TEST_F(Feel, BoostPushesTheBikeOnVisiblyAndRearsItUp) {
  // Both are stored before settled builds the bike, so they are in place when it wakes.
  Prefs::setFloat("HWhelee", 40);
  Prefs::setInt("DefWhelee", 1);
  float gain[2] = {0, 0}, wheelie = 0;
  // The same run twice, first without and then with the boost key, each on a newly built bike, so
  // that only the key differs.
  for (int boost = 0; boost < 2; ++boost) {
    settled();
    axis("Vertical", 1);
    for (int i = 0; i < 1000 && bike->speed < 70; ++i) frames(1);
    const float from = bike->speed;
    rt.input().setKey(Key::LeftShift, boost == 1);
    // 100 frames of 0.02 s are the 2 s over which the gain in speed is measured.
    for (int i = 0; i < 100; ++i) {
      frames(1);
      wheelie = std::max(wheelie, bike->Wheelie);
    }
    rt.input().setKey(Key::LeftShift, false);
    gain[boost] = bike->speed - from;
  }
  std::printf("[feel] 2 s of full throttle from speed 70: %.0f, with boost %.0f; wheelie %.0f deg\n", gain[0], gain[1],
              wheelie);
  // If the plain run gains 20, the boosted one must gain more than 28.
  EXPECT_GT(gain[1], gain[0] * 1.4f);
  EXPECT_GT(wheelie, 25);
}

// Full lock at a held speed: a circle whose radius the tyres' grip sets, upright, not sliding out.
TEST_F(Feel, FullLockTurnsTightlyAtAnySpeed) {
  struct Case {
    float speed, radius;  // speed units; most metres of radius
  };
  // Short of the 15, 55 and 150 m a sports bike manages; these hold what the tuning reaches.
  for (Case c : {Case{30, 25}, Case{60, 80}, Case{100, 190}}) {
    SCOPED_TRACE(c.speed);
    settled();
    axis("Vertical", 1);
    for (int i = 0; i < 1000 && bike->speed < c.speed; ++i) frames(1);
    axis("Horizontal", 1);
    // Holds the speed with a throttle that grows by 0.05 for each unit missing, around a base of
    // 0.3. It is full from 14 units too slow and shut from 6 units too fast.
    auto hold = [&] { axis("Vertical", std::clamp(0.3f + (c.speed - bike->speed) * 0.05f, 0.0f, 1.0f)); };
    // Two seconds to lean in and reach a steady circle; nothing is measured yet.
    for (int i = 0; i < 100; ++i) {
      hold();
      frames(1);
    }
    double turned = 0, metres = 0, lean = 0;
    float last = pathHeading();
    for (int i = 0; i < 100; ++i) {
      hold();
      frames(1);
      float h = pathHeading();
      // The heading jumps from pi to -pi, so the difference is wrapped. From 3.1 to -3.1 is a raw
      // -6.2 but really a turn of about 0.08, and without the wrap one such frame would spoil the
      // sum.
      turned += std::remainder(h - last, 2 * kPi);
      last = h;
      metres += length(body().velocity()) * bike_test::kStep;
      // Adds up to the mean over the loop's 100 frames, so the divisor must change together with
      // the loop count. The lean is negative in this turn, hence the minus signs below.
      lean += bike->MotorRotation / 100;
      EXPECT_LT(angle(moto->transform().up(), axis::up), 10) << "upright";
    }
    // Arc length divided by the angle turned: 60 m over 1.2 rad is a radius of 50 m.
    const double radius = metres / std::fabs(turned);
    const double v = metres / (100 * bike_test::kStep);
    // The lean at which gravity balances the turn, atan(v² / (r g)). At 20 m/s on an 80 m radius
    // that is atan(0.51), about 27 degrees.
    const double needed = std::atan(v * v / radius / 9.81) * kRad2Deg;
    std::printf("[feel] full lock at speed %.0f: radius %.1f m, lean shown %.0f deg, the turn needs %.0f\n", c.speed,
                radius, -lean, needed);
    EXPECT_NEAR(-lean, needed, 12) << "the lean shown matches the turn";
    EXPECT_LT(radius, c.radius);
    // A bike that slides wide or scrubs off its speed could still draw a small circle, so the
    // speed has to hold as well.
    EXPECT_GT(bike->speed, c.speed * 0.8f) << "not sliding out";
    axis("Horizontal", 0);
  }
}

// The wheel model and the bike behave the same at any fixed step slow motion may set.
class FixedStep : public Feel, public ::testing::WithParamInterface<float> {};

TEST_P(FixedStep, ALaunchAndAStandstillLookTheSameAtAnyStep) {
  settled();
  // Changed only after the bike has settled at the usual step, so the parked height below is the
  // same reference for every parameter. Frames stay 0.02 s long, so a step of 0.002 s means ten
  // physics steps in each.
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
  // The step is a global setting and would leak into later tests. The checks above do not leave
  // the function when they fail, so this line is reached either way.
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
    // A fall of 0.8 m takes about 0.4 s. Skipping the first 26 frames, 0.52 s, leaves out the drop
    // itself, so only a rebound can raise the maximum.
    if (i > 25) highest = std::max(highest, moto->transform().position().y - parkedY);
  }
  EXPECT_LT(highest, 0.3f) << "no bounce back up";
  EXPECT_NEAR(moto->transform().position().y, parkedY, 0.03f);
  EXPECT_LT(length(body().velocity()), 0.05f);
  Time::setFixedDeltaTime(0.02f);
}

INSTANTIATE_TEST_SUITE_P(Steps, FixedStep, ::testing::Values(0.002f, 0.005f, 0.01f, 0.02f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           // Test names may not contain a dot, so the step is given in whole
                           // milliseconds. Rounding matters because 0.002f times 1000 need not be
                           // exactly 2, and a plain cast could cut it to 1.
                           return "step" + std::to_string(static_cast<int>(std::lround(p.param * 1000))) + "ms";
                         });

}  // namespace
