// Frame pacing arithmetic (no clocks: the times are given).

#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using engine::FramePacer;

TEST(FramePacer, PeriodFollowsVSyncThenTargetRate) {
  EXPECT_DOUBLE_EQ(FramePacer::period(60, 0, 75), 1.0 / 60);
  EXPECT_DOUBLE_EQ(FramePacer::period(60, 1, 75), 1.0 / 75);
  EXPECT_DOUBLE_EQ(FramePacer::period(60, 2, 60), 2.0 / 60);
  EXPECT_DOUBLE_EQ(FramePacer::period(30, 1, 0), 1.0 / 60);  // unknown refresh: 60 Hz
  EXPECT_EQ(FramePacer::period(0, 0, 60), 0);
  EXPECT_EQ(FramePacer::period(-1, 0, 60), 0);
}

TEST(FramePacer, SteadyCadenceAndNoCatchUpAfterALateFrame) {
  const double p = 0.02;
  FramePacer f;
  EXPECT_EQ(f.wait(1.000, p), 0);
  // Quick frames wait for their slot: 1.02, 1.04, ...
  EXPECT_NEAR(f.wait(1.005, p), 0.015, 1e-9);
  EXPECT_NEAR(f.wait(1.030, p), 0.010, 1e-9);
  // A frame 0.1 s late goes at once; the next one waits a whole period from it, not zero.
  EXPECT_EQ(f.wait(1.140, p), 0);
  EXPECT_NEAR(f.wait(1.141, p), 0.019, 1e-9);
  // Slightly late (the slot was 1.18) keeps the cadence: the next slot is 1.20.
  EXPECT_EQ(f.wait(1.185, p), 0);
  EXPECT_NEAR(f.wait(1.190, p), 0.010, 1e-9);
  // Unpaced frames never wait.
  EXPECT_EQ(f.wait(1.171, 0), 0);
  EXPECT_EQ(f.wait(1.172, 0), 0);
}
