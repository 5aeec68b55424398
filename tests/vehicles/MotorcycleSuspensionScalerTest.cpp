// A telescopic part of a motorcycle: aimed at its wheel anchor, stretched to it (within the
// limit), and the anchor moved onto the wheel collider's pose.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/MotorcycleSuspensionScaler.h"

namespace vehicles_test {

using namespace engine;
using game::MotorcycleSuspensionScaler;

struct ScalerFixture : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  Transform* part = nullptr;
  Transform* anchor = nullptr;
  MotorcycleSuspensionScaler* scaler = nullptr;

  // The part at (0, 1, 0), its anchor `away` metres behind it and a little below.
  void build(float away) {
    rt.loadSceneNow("scaler", [&](Scene& s) {
      SceneObject& a = s.createObject("Anchor");
      a.transform().setPosition(Vec3(0, 0.99f, -away));
      anchor = &a.transform();
      SceneObject& p = s.createObject("Fork");
      p.transform().setPosition(Vec3(0, 1, 0));
      part = &p.transform();
      scaler = &p.addComponent<MotorcycleSuspensionScaler>();
      scaler->WheelTarget = anchor;
    });
  }
};

struct StretchCase {
  const char* name;
  float maxDistance;
  float lengthOffset;
  float zScale;  // after a frame, from 1
};

class Stretch : public ScalerFixture, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(Stretch, ToTheAnchorWithinTheLimit) {
  const StretchCase& c = GetParam();
  build(0.6f);
  scaler->MaxDistance = c.maxDistance;
  scaler->LenghtOffset = c.lengthOffset;
  rt.frame(0.02);
  EXPECT_NEAR(part->localScale().z, c.zScale, 1e-3f);
  EXPECT_FLOAT_EQ(part->localScale().x, 1);
}

// The anchor is 0.6 m away: 1.2 with two per metre.
INSTANTIATE_TEST_SUITE_P(MotorcycleSuspensionScaler, Stretch,
                         ::testing::Values(StretchCase{"NoLimit", 0, 2, 1.2f}, StretchCase{"AtTheLimit", 1, 2, 1},
                                           StretchCase{"BelowTheLimit", 2, 2, 1.2f},
                                           StretchCase{"OnePerMetre", 0, 1, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The part only pitches in its parent's frame (its own yaw is cleared), so an anchor behind it is
// pointed away from and, inverted, one ahead of it is pointed at.
TEST_F(ScalerFixture, PointsAwayFromTheAnchorOrAtItInverted) {
  build(0.6f);
  scaler->Scale = false;
  rt.frame(0.02);
  EXPECT_GT(dot(part->forward(), normalized(part->position() - anchor->position())), 0.9999f);
  anchor->setPosition(Vec3(0, 0.99f, 0.6f));
  scaler->InvertLookAt = true;
  rt.frame(0.02);
  EXPECT_GT(dot(part->forward(), normalized(anchor->position() - part->position())), 0.9999f);
}

struct AnchorCase {
  const char* name;
  float zScale;  // the part's
  float ahead;   // where the anchor lands, along the bars' forward from the wheel pose (m)
};

class AnchorOnTheWheel : public ScalerFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorOnTheWheel, OffsetCancelsAtScaleOne) {
  const AnchorCase& c = GetParam();
  build(0.6f);
  WheelCollider* wheel = nullptr;
  Transform* bars = nullptr;
  rt.scene().createObject("Bars").transform().setRotation(euler(0, 90, 0));
  bars = &rt.scene().find("Bars")->transform();
  SceneObject& w = rt.scene().createObject("Wheel");
  w.transform().setPosition(Vec3(0.5f, 0.4f, 1));
  wheel = &w.addComponent<WheelCollider>();
  scaler->Scale = false;
  scaler->LookAt = false;
  part->setLocalScale(Vec3(1, 1, c.zScale));
  scaler->WheelColliderTarget = wheel;
  scaler->HandleBarForwardDirection = bars;
  rt.frame(0.02);
  Vec3 pose;
  Quat r;
  wheel->getWorldPose(pose, r);
  EXPECT_LT(distance(anchor->position(), pose + bars->forward() * c.ahead), 1e-5f);
}

// With the default offset 0.1: c + f x 0.1 x (1 - scale).
INSTANTIATE_TEST_SUITE_P(MotorcycleSuspensionScaler, AnchorOnTheWheel,
                         ::testing::Values(AnchorCase{"ScaleOne", 1, 0}, AnchorCase{"ScaleTwo", 2, -0.1f},
                                           AnchorCase{"ScaleHalf", 0.5f, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScalerFixture, WithoutAnAnchorNothingMoves) {
  build(0.6f);
  scaler->WheelTarget = nullptr;
  const Quat before = part->rotation();
  rt.frame(0.02);
  EXPECT_EQ(part->localScale(), Vec3(1));
  EXPECT_LT(angle(part->rotation(), before), 1e-4f);
}

}  // namespace vehicles_test
