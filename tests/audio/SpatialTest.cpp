/*
 * Runs spatialize over a table of listener rotations, source offsets and blends and compares the
 * resulting gain and direction. The listener stands at x = 10 and each row's offset is added to
 * that, so a result that took the source's world position as relative would fail.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/Spatial.h"

using namespace engine;

namespace {

struct SpatialCase {
  const char* what;
  Quat listenerRotation;
  Vec3 source;
  float blend;
  float gain;
  Vec3 direction;
};
// Test names show the case, not its bytes.
void PrintTo(const SpatialCase& c, std::ostream* os) { *os << c.what; }

class Spatialize : public ::testing::TestWithParam<SpatialCase> {};

TEST_P(Spatialize, GainAndDirection) {
  const SpatialCase& c = GetParam();
  ListenerPose ears{Vec3(10, 0, 0), c.listenerRotation};
  Spatialized s = spatialize(ears, ears.position + c.source, c.blend, 1, 50);
  EXPECT_NEAR(s.gain, c.gain, 1e-5f) << c.what;
  EXPECT_NEAR(s.direction.x, c.direction.x, 1e-5f) << c.what;
  EXPECT_NEAR(s.direction.y, c.direction.y, 1e-5f) << c.what;
  EXPECT_NEAR(s.direction.z, c.direction.z, 1e-5f) << c.what;
}

// With the distances 1 and 50, full blend gives a gain of 1 / distance, held at 1 inside the
// minimum and at 1/50 beyond the maximum. HalfBlend mixes with the flat gain: (1 + 0.25) / 2 =
// 0.625, and its direction lies halfway between right and forward.
INSTANTIATE_TEST_SUITE_P(
    Audio, Spatialize,
    ::testing::Values(
        SpatialCase{"RightAtFourMetres", Quat(1, 0, 0, 0), Vec3(4, 0, 0), 1, 0.25f, Vec3(1, 0, 0)},
        SpatialCase{"WithinMinDistance", Quat(1, 0, 0, 0), Vec3(0, 0, 0.5f), 1, 1, Vec3(0, 0, 1)},
        SpatialCase{"BeyondMaxDistance", Quat(1, 0, 0, 0), Vec3(0, 0, -200), 1, 1.0f / 50, Vec3(0, 0, -1)},
        // A listener turned 180 degrees about y hears world +x on its left.
        SpatialCase{"TurnedListener", angleAxis(180, axis::up), Vec3(2, 0, 0), 1, 0.5f, Vec3(-1, 0, 0)},
        SpatialCase{"Flat2D", Quat(1, 0, 0, 0), Vec3(4, 0, 0), 0, 1, Vec3(0, 0, 1)},
        SpatialCase{"HalfBlend", Quat(1, 0, 0, 0), Vec3(4, 0, 0), 0.5f, 0.625f, Vec3(0.70710678f, 0, 0.70710678f)},
        SpatialCase{"AtTheListener", Quat(1, 0, 0, 0), Vec3(0), 1, 1, Vec3(0, 0, 1)}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
