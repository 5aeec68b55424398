// The rider's animator parameters, the limb IK and the wheelie styles with their full-body poses.

#include <gtest/gtest.h>

#include "tests/rider/RiderFixture.h"

using namespace engine;
using rider_test::RiderFixture;

namespace {

// One wheelie style and the state that DiffrenetWhlee must leave behind when it is called with
// true.
struct StyleCase {
  int inx;
  bool isGRR, isFoot;
  int poseIndex;  // TakcharkhModeIndex afterwards, starting from 2
};

class WheelieStyle : public RiderFixture, public ::testing::WithParamInterface<StyleCase> {};

// Moves every IK target 0.3 m up, off where the animation puts the limbs, so a pinned limb
// shows by its goal.
struct Targets {
  // A reference to the rider's own points, so lift() moves the real targets. It needs
  // buildSeated() first, and a second call would raise them by another 0.3 m.
  game::BikeAnimation::IKPointsClass& p;
  void lift() {
    for (Transform* t : {p.leftHand.get(), p.rightHand.get(), p.leftFoot.get(), p.rightFoot.get()})
      t->setLocalPosition(t->localPosition() + Vec3(0, 0.3f, 0));
  }
};

// Compares the goal the animator was given with the target, to within a millimetre. It says
// nothing of where the limb's bone ends up; TheSeatedRiderReachesGripsAndPegs measures that.
bool pinned(Animator& a, AvatarIKGoal goal, const Transform& target) {
  return distance(a.getIKPosition(goal), target.position()) < 1e-3f;
}

}  // namespace

TEST_P(WheelieStyle, FlagsAndPose) {
  const StyleCase& c = GetParam();
  buildSeated();
  // Both flags start false and the pose at 2, so whatever the style changes stands out.
  anim->isGRR = false;
  anim->isFoot = false;
  anim->TakcharkhModeIndex = 2;
  anim->DiffrenetWhlee(c.inx, true);
  EXPECT_EQ(anim->WheeleeIndex, c.inx);
  EXPECT_EQ(anim->isGRR, c.isGRR);
  EXPECT_EQ(anim->isFoot, c.isFoot);
  EXPECT_EQ(anim->TakcharkhModeIndex, c.poseIndex);
  // With false the call must leave WheeleeIndex alone. The row for style 1 cannot show this, as
  // its stored index is 1 already; the other rows can.
  anim->DiffrenetWhlee(1, false);
  EXPECT_EQ(anim->WheeleeIndex, c.inx);  // not stored
}

// Styles 2 and 3 set flags, while 4, 5 and 7 choose poses 0, 1 and 3. Styles 1, 6 and 9 leave
// flags and pose as they were, yet their number is still stored, even 9.
INSTANTIATE_TEST_SUITE_P(Styles, WheelieStyle,
                         ::testing::Values(StyleCase{1, false, false, 2}, StyleCase{2, true, false, 2},
                                           StyleCase{3, true, true, 2}, StyleCase{4, false, false, 0},
                                           StyleCase{5, false, false, 1}, StyleCase{6, false, false, 2},
                                           StyleCase{7, false, false, 3}, StyleCase{9, false, false, 2}));

TEST_F(RiderFixture, HandsAndFeetHoldTheBikeWhileRiding) {
  buildSeated();
  Targets{anim->IKPoints}.lift();
  riding(60);
  // Two frames are needed because the rider takes over the bike's grounded state one frame late.
  frames(2);
  const auto& p = anim->IKPoints;
  EXPECT_TRUE(pinned(*animator, AvatarIKGoal::LeftHand, *p.leftHand));
  EXPECT_TRUE(pinned(*animator, AvatarIKGoal::RightHand, *p.rightHand));
  EXPECT_TRUE(pinned(*animator, AvatarIKGoal::LeftFoot, *p.leftFoot));
  EXPECT_TRUE(pinned(*animator, AvatarIKGoal::RightFoot, *p.rightFoot));
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 60);
  EXPECT_TRUE(animator->getBool("grounded"));
}

TEST_F(RiderFixture, ReversingKeepsOnlyTheLeftHandOnTheBar) {
  buildSeated();
  Targets{anim->IKPoints}.lift();
  // The speed given below carries no sign. Gear 0 together with Backward is what turns 10 into the
  // animator's -10.
  bike->currentGear = 0;
  bike->Backward = true;
  riding(10);
  frames(2);
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), -10);
  const auto& p = anim->IKPoints;
  EXPECT_TRUE(pinned(*animator, AvatarIKGoal::LeftHand, *p.leftHand));
  EXPECT_FALSE(pinned(*animator, AvatarIKGoal::RightHand, *p.rightHand));
  EXPECT_FALSE(pinned(*animator, AvatarIKGoal::LeftFoot, *p.leftFoot));
  EXPECT_FALSE(pinned(*animator, AvatarIKGoal::RightFoot, *p.rightFoot));
}

TEST_F(RiderFixture, StyleThreeLooksAirborneAndFreesTheLeftFoot) {
  buildSeated();
  Targets{anim->IKPoints}.lift();
  riding(60);
  // The bike itself stays grounded here, so the false "grounded" below comes from the style alone.
  anim->DiffrenetWhlee(3, true);
  frames(2);
  EXPECT_FALSE(animator->getBool("grounded"));
  EXPECT_FALSE(pinned(*animator, AvatarIKGoal::LeftFoot, *anim->IKPoints.leftFoot));
  EXPECT_TRUE(pinned(*animator, AvatarIKGoal::RightFoot, *anim->IKPoints.rightFoot));
}

TEST_F(RiderFixture, WithoutLimbIKNoGoalIsSet) {
  buildSeated();
  Targets{anim->IKPoints}.lift();
  anim->ikActive = false;
  riding(60);
  frames(2);
  const auto& p = anim->IKPoints;
  // Listed in the order of the AvatarIKGoal values, feet before hands, because the loop uses one
  // index for both.
  const Transform* targets[] = {p.leftFoot.get(), p.rightFoot.get(), p.leftHand.get(), p.rightHand.get()};
  for (int g = 0; g < kIKGoalCount; ++g) {
    auto goal = static_cast<AvatarIKGoal>(g);
    EXPECT_EQ(animator->getIKPositionWeight(goal), 0) << g;
    EXPECT_EQ(animator->getIKRotationWeight(goal), 0) << g;
    // The targets were lifted, so a goal left to the animation lies well away from them.
    EXPECT_FALSE(pinned(*animator, goal, *targets[g])) << g;
  }
}

TEST_F(RiderFixture, StyleFiveBlendsInItsPoseAndSnapsOffAtLowSpeed) {
  buildSeated();
  anim->DiffrenetWhlee(5, true);
  // Style 5 selects pose 1, as in the Styles table.
  const auto& pose = anim->IKPoints.TakcharkhModes.at(1);
  Transform& hips = *animator->getBoneTransform(HumanBone::Hips);
  riding(40);
  // Speed 40 with a wheelie of 20 brings the pose in. Dropping to 20 further down ends it although
  // Wheelie is unchanged.
  bike->Wheelie = 20;
  frames(12);  // six blend steps per pass: complete within a sixth of a second
  EXPECT_TRUE(anim->isShiftKeyDown);
  EXPECT_TRUE(anim->LastShift);
  EXPECT_LT(distance(hips.position(), pose.Spine->position()), 0.01f);
  EXPECT_LT(distance(animator->getIKPosition(AvatarIKGoal::LeftFoot), pose.LeftFootMod->position()), 1e-3f);
  // Back on the pegs at once, the leg swung out no more.
  riding(20);
  // A single frame must be enough, since the pose is dropped at once and not blended out.
  frames(1);
  EXPECT_TRUE(pinned(*animator, AvatarIKGoal::LeftFoot, *anim->IKPoints.leftFoot));
  EXPECT_GT(distance(hips.position(), pose.Spine->position()), 0.05f);
}

TEST_F(RiderFixture, TheRiderLeansWithTheBarOnlyAtSpeedAndLooksAirborneAfterAFifthOfASecond) {
  buildSeated();
  riding(60);
  frames(1);  // the rider counts as grounded from the frame after the bike
  // At speed 60 the lean takes the whole 0.8 within one frame.
  bike->steer = 0.8f;
  frames(1);
  EXPECT_FLOAT_EQ(animator->getFloat("right"), 0.8f);
  riding(40);
  frames(1);
  // At 40 the lean fades by 10 a second instead: one frame of 0.02 s takes 0.2 off, leaving 0.6.
  EXPECT_NEAR(animator->getFloat("right"), 0.8f - 10 * 0.02f, 1e-4f);
  riding(60, false);
  // 0.18 s stays just under the fifth of a second, and the further 0.06 s makes 0.24 s, just over
  // it.
  seconds(0.18);
  EXPECT_TRUE(animator->getBool("grounded"));
  seconds(0.06);
  EXPECT_FALSE(animator->getBool("grounded"));
}

TEST_F(RiderFixture, TheSeatedRiderReachesGripsAndPegs) {
  buildSeated();
  // The same order as targets below, so index g names one limb in both. The bones are measured
  // here, not the goals.
  const HumanBone ends[] = {HumanBone::LeftFoot, HumanBone::RightFoot, HumanBone::LeftHand, HumanBone::RightHand};
  const auto& p = anim->IKPoints;
  const Transform* targets[] = {p.leftFoot.get(), p.rightFoot.get(), p.leftHand.get(), p.rightHand.get()};
  for (float v : {10.0f, 40.0f, 150.0f}) {
    riding(v);
    // 0.4 s for the posture to settle at each speed before the limbs are measured.
    frames(20);
    for (int g = 0; g < kIKGoalCount; ++g)
      EXPECT_LT(distance(animator->getBoneTransform(ends[g])->position(), targets[g]->position()), 0.03f)
          << "speed " << v << " limb " << g;
  }
}
