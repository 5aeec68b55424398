/*
 * Pins down the conventions of the math helpers: the order of Euler turns, the ranges angles come
 * back in, and what zero or opposite vectors give. Angles are in degrees throughout. Vectors are
 * compared by component and rotations by the angle between them, because several Euler triples can
 * describe one rotation. The tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

namespace {

void expectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Euler angles read back equal modulo 360 (or as the same rotation at the poles).
void expectSameRotation(Quat a, Quat b) { EXPECT_LT(angle(a, b), 0.01f); }

}  // namespace

TEST(Math, EulerTurnsAboutZThenXThenY) {
  // Yaw 90 takes forward to right; pitch 90 (x) takes forward down; roll 90 (z) takes right up.
  expectVec(euler(0, 90, 0) * axis::forward, axis::right);
  expectVec(euler(90, 0, 0) * axis::forward, -axis::up);
  expectVec(euler(0, 0, 90) * axis::right, axis::up);
  // z first, then x, then y: the composition order is y * x * z.
  Quat q = euler(30, 40, 50);
  // Three different angles make a swapped axis or turn order show up as a different rotation.
  expectSameRotation(q, angleAxis(40, axis::up) * angleAxis(30, axis::right) * angleAxis(50, axis::forward));
}

TEST(Math, EulerRoundTripsInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  // The x inputs stay short of the poles at 90 and -90, where yaw and roll can't be told apart.
  // Negative angles come back wrapped: -80 reads as 280.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}}, {{0, 0, 359.5f}, {0, 0, 359.5f}}, {{45, 180, 90}, {45, 180, 90}},
      {{0, 720, 0}, {0, 0, 0}},   {{80, 10, 20}, {80, 10, 20}},     {{-80, 350, 0}, {280, 350, 0}},
  };
  for (const Case& c : cases) {
    Vec3 e = eulerAngles(euler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      float d = std::fabs(e[i] - c.out[i]);
      // A tiny rounding error can put an angle on the other side of the wrap: 359.999 where 0 is
      // expected gives d = 359.999, which is only 0.001 from 360 and passes.
      EXPECT_TRUE(d < 0.01f || std::fabs(d - 360) < 0.01f)
          << "in " << c.in[0] << "," << c.in[1] << "," << c.in[2] << " axis " << i << " got " << e[i];
    }
    expectSameRotation(euler(e), euler(c.in));
  }
  // At the poles yaw and roll share an axis; the rotation still round-trips.
  expectSameRotation(euler(eulerAngles(euler(90, 30, 20))), euler(90, 30, 20));
}

TEST(Math, LookAndFromToRotations) {
  expectVec(lookRotation(axis::right) * axis::forward, axis::right);
  // Up is leaned back until it is square to forward: (0,1,0) less its part along forward,
  // (0.5,0.5,0), leaves (-0.5,0.5,0).
  expectVec(lookRotation(Vec3(1, 1, 0)) * axis::up, normalized(Vec3(-1, 1, 0)));
  expectSameRotation(lookRotation(Vec3(0)), identityQuat());
  // Forward straight up still gives a rotation that points forward up.
  expectVec(lookRotation(axis::up) * axis::forward, axis::up);
  expectVec(fromToRotation(axis::forward, axis::right) * axis::forward, axis::right);
  // Opposite vectors have no unique turning axis, so only where forward ends up is checked.
  expectVec(fromToRotation(axis::forward, -axis::forward) * axis::forward, -axis::forward);
  expectSameRotation(fromToRotation(axis::up, axis::up), identityQuat());
}

TEST(Math, ScalarSmoothing) {
  struct Case {
    float x, t, d, move;
  };
  const Case moves[] = {{0, 10, 3, 3}, {0, 2, 3, 2}, {5, -5, 4, 1}, {1, 1, 0, 1}, {-1, -4, 3, -4}};
  for (auto& c : moves) EXPECT_FLOAT_EQ(moveToward(c.x, c.t, c.d), c.move);
  EXPECT_FLOAT_EQ(blendToward(0, 10, 0.1f), 1);
  EXPECT_FLOAT_EQ(blendToward(0, 10, 2), 20);  // not clamped
  // 5 * 0.3 = 1.5 is capped at 1, which keeps a factor passed to blendToward from overshooting.
  EXPECT_FLOAT_EQ(rateFactor(5, 0.3f), 1);
  EXPECT_FLOAT_EQ(rateFactor(5, 0.02f), 0.1f);
}

TEST(Math, AnglesAcrossZero) {
  struct Case {
    float a, b, f, lerp;
  };
  // The result is not wrapped: 350 to 10 is +20, so half way is 360, and 0 to 190 ends at -170.
  const Case cases[] = {
      {350, 10, 0.5f, 360},                                      // the short way across 0/360
      {10, 350, 0.5f, 0},   {0, 180, 1, 180},                    // exactly 180 stays positive: (-180, 180]
      {0, -180, 1, 180},    {0, 190, 1, -170}, {20, 40, 2, 40},  // factor clamped
  };
  for (auto& c : cases) EXPECT_NEAR(angleLerp(c.a, c.b, c.f), c.lerp, 1e-4f) << c.a << "->" << c.b;
  const float wraps[][2] = {{370, 10}, {-10, 350}, {360, 0}, {0, 0}, {-720, 0}, {359.9f, 359.9f}};
  for (auto& w : wraps) EXPECT_NEAR(wrapAngle(w[0]), w[1], 1e-3f) << w[0];
  EXPECT_NEAR(moveTowardAngle(350, 10, 5), 355, 1e-4f);
}

TEST(Math, VectorAngles) {
  EXPECT_NEAR(angle(axis::forward, axis::right), 90, 1e-4f);
  EXPECT_NEAR(signedAngle(axis::forward, axis::right, axis::up), 90, 1e-4f);
  EXPECT_NEAR(signedAngle(axis::right, axis::forward, axis::up), -90, 1e-4f);
  EXPECT_NEAR(angle(Vec3(0), axis::up), 0, 1e-6f);
  // Length and direction blend separately: 2 and 4 give 3, at 45 degrees.
  Vec3 mid = slerp(axis::forward * 2.0f, axis::right * 4.0f, 0.5f);
  EXPECT_NEAR(length(mid), 3, 1e-4f);
  EXPECT_NEAR(angle(mid, axis::forward), 45, 1e-3f);
  expectVec(moveToward(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
  expectVec(moveToward(Vec3(0), Vec3(1, 0, 0), 3), Vec3(1, 0, 0));
  EXPECT_TRUE(approxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
  EXPECT_FALSE(approxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.0001f)));
}
