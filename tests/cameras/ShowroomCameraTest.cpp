// The showroom camera: it circles its target, turns by itself while idle, orbits by dragging on
// its screen area, and does nothing without a target.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Build.h"
#include "game/cameras/Tarn_CameraCarSelection.h"
#include "game/cameras/Tarn_CarSelectionDrag.h"
#include "tests/support/InputFeed.h"

using namespace engine;
using game::Tarn_CameraCarSelection;

namespace {

constexpr double kDt = 0.02;
const Vec3 kCentre{2, 1, -3};

// Call `build` before any other helper: it fills `cam` and `feed`, plain pointers to objects that
// belong to the loaded scene and the runtime.
struct ShowroomCamera : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  Tarn_CameraCarSelection* cam = nullptr;
  testsupport::Feed* feed = nullptr;

  // The drag area is stretched over its whole canvas, so a touch starting mid-screen lands on it.
  // `Came` is set even when there is no target, so a drag still reaches the camera in that case.
  void build(bool withTarget) {
    feed = &rt.addSystem(std::make_unique<testsupport::Feed>(rt.input()));
    rt.loadSceneNow("Showroom", [&](Scene& s) {
      SceneObject& centre = s.createObject("ShowPoint");
      centre.transform().setPosition(kCentre);
      SceneObject& o = s.createObject("ShowroomCamera");
      o.transform().setPositionAndRotation(Vec3(0, 5, 0), euler(10, 30, 0));
      cam = &o.addComponent<Tarn_CameraCarSelection>();
      if (withTarget) cam->target = &centre.transform();
      Canvas& canvas = createCanvas(s);
      Image& area = addImage(canvas.transform(), "DragArea", {}, Color::clear());
      area.rectTransform().stretch();
      area.object().addComponent<game::Tarn_CarSelectionDrag>().Came = cam;
    });
  }
  void frames(double seconds) {
    // The small slack absorbs rounding in the running sum, which could otherwise add a frame: 0.1
    // seconds gives 5 frames, 1 second gives 50.
    for (double t = 0; t < seconds - 1e-9; t += kDt) rt.frame(kDt);
  }
  // A finger dragged across the screen area by `by` pixels, in steps of at most 10 pixels.
  void drag(Vec2 by) {
    const Vec2 from = rt.input().screenSize() * 0.5f;
    feed->next = [=](InputState& in) { in.touch(0, TouchPhase::Began, from); };
    rt.frame(kDt);
    Vec2 at = from;
    // The added 1 keeps the division below valid for short drags and each step under 10 pixels: 10
    // pixels become 2 steps of 5, 300 become 31 steps.
    const int steps = static_cast<int>(glm::length(by) / 10) + 1;
    for (int i = 0; i < steps; ++i) {
      at += by / static_cast<float>(steps);
      feed->next = [=](InputState& in) { in.touch(0, TouchPhase::Moved, at); };
      rt.frame(kDt);
    }
    feed->next = [=](InputState& in) { in.touch(0, TouchPhase::Ended, at); };
    // The finger lifts where it last moved to, so this frame adds no further travel.
    rt.frame(kDt);
  }
  Vec3 position() const { return cam->transform().position(); }
};

}  // namespace

TEST_F(ShowroomCamera, WithoutATargetNeitherTheIdleTurnNorADragMovesIt) {
  build(false);
  frames(0.1);
  const Vec3 at = position();
  const float x = cam->x, y = cam->y;
  EXPECT_NEAR(x, 30, 1e-3f);  // taken from the camera at set-up
  EXPECT_NEAR(y, 10, 1e-3f);
  frames(2);
  drag({200, -150});
  // Compared exactly, because without a target nothing may be written, not even a rounded copy of
  // the same pose.
  EXPECT_EQ(position(), at);
  EXPECT_EQ(cam->x, x);
  EXPECT_EQ(cam->y, y);
  EXPECT_TRUE(cam->selfTurn);
}

TEST_F(ShowroomCamera, ItCirclesTheTargetAtItsDistanceLookingAtIt) {
  build(true);
  frames(0.5);
  const Transform& t = cam->transform();
  EXPECT_NEAR(distance(t.position(), kCentre), cam->distance, 1e-3f);
  // A dot product of 0.9999 allows the view to be off the target by about 0.8 degrees.
  EXPECT_GT(dot(t.forward(), normalize(kCentre - t.position())), 0.9999f);
  EXPECT_NEAR(t.eulerAngles().x, cam->y, 1e-2f);
}

TEST_F(ShowroomCamera, DraggingUpLowersThePitchAndItStaysWithinItsLimits) {
  build(true);
  frames(0.1);
  const float y0 = cam->y;
  drag({0, 10});  // 10 pixels up: 10 × 120 × 0.02 = 24 degrees down
  EXPECT_NEAR(cam->y, y0 - 24, 1e-3f);
  // At 2.4 degrees a pixel this asks for 720 degrees, so the pitch must end on the limit itself,
  // hence the exact comparison.
  drag({0, 300});
  EXPECT_EQ(cam->y, -20);
  drag({0, -1000});
  EXPECT_EQ(cam->y, 80);
  // Sideways turns the yaw by 250 × 0.02 = 5 degrees a pixel.
  const float x0 = cam->x;
  // The tolerance also shows that no idle turning mixes in: one idle frame would add 125 × 0.02 =
  // 2.5 degrees.
  drag({-20, 0});
  EXPECT_NEAR(cam->x, x0 - 100, 1e-2f);
}

TEST_F(ShowroomCamera, TheIdleTurnStopsWhileDraggingAndResumesOneSecondLaterAt125DegreesASecond) {
  build(true);
  frames(0.1);
  // Idle: half the yaw drag gain per second.
  float x = cam->x;
  frames(1);
  EXPECT_NEAR(cam->x - x, 125, 0.1f);

  drag({10, 0});
  EXPECT_FALSE(cam->selfTurn);
  x = cam->x;
  // 45 frames stay short of the one-second wait; the 6 frames that follow bring it to 1.02
  // seconds, just past it.
  frames(0.9);
  EXPECT_FALSE(cam->selfTurn);
  EXPECT_EQ(cam->x, x);
  frames(0.12);
  EXPECT_TRUE(cam->selfTurn);
  x = cam->x;
  frames(1);
  EXPECT_NEAR(cam->x - x, 125, 0.1f);
}

TEST(ShowroomCameraClampAngle, BringsTheAngleOnceIntoAFullTurnThenClamps) {
  struct Row {
    float angle, min, max, expected;
  } rows[] = {
      {50, -20, 80, 50},       {100, -20, 80, 80},        {-30, -20, 80, -20}, {370, -20, 80, 10},
      {-370, -20, 80, -10},    {-400, -100, 80, -40},     {725, 0, 1000, 365}, {-725, -1000, 0, -365},
      {360, -1000, 1000, 360}, {-360, -1000, 1000, -360}, {350, -20, 80, 80},
  };
  // Only one turn is taken off or added, and only beyond 360 either way: 725 becomes 365, while
  // 360 stays. 350 is therefore not read as -10 but clamped to 80.
  for (const Row& r : rows)
    EXPECT_EQ(Tarn_CameraCarSelection::ClampAngle(r.angle, r.min, r.max), r.expected)
        << r.angle << " in [" << r.min << ", " << r.max << "]";
}
