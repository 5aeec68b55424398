// The riding HUD: speed, gear and needle, viewpoint cycling, the reset, the random wheelie style
// and the touch controls that ride the bike.

#include <gtest/gtest.h>

#include <set>

#include "content/cameras/FollowCameraRig.h"
#include "content/hud/RidingHud.h"
#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeCamera.h"
#include "tests/motorbike/BikeFixture.h"
#include "tests/support/ScreenBoxes.h"

using namespace engine;

namespace {

// A ridden bike with the follow camera and the riding HUD. A test calls buildWithHud() first,
// since hud and canvas are null until then, and drives the HUD through key() and ui() or by
// calling its methods directly.
struct RidingHudFixture : bike_test::BikeFixture {
  game::BikeCamera* hud = nullptr;
  SceneObject* canvas = nullptr;

  void buildWithHud(bool touch = true) {
    buildRidden([&](game::BikeControl& b) {
      // Touch mode is set while the bike is being built, so it matches the HUD layout chosen
      // below.
      if (touch) b.controlMode = game::BikeControl::ControlMode::touch;
    });
    game::BikeCameraFallow& follow = content::makeFollowCameraRig(rt.scene());
    follow.SetTarget(*moto);
    content::RidingHud h = content::addRidingHud(rt.scene(), follow, touch);
    hud = &h.hud;
    canvas = &h.canvas;
    frames(1);
  }
  // A key that went down this frame, seen by the HUD's update.
  void key(Key k) {
    // The HUD's update is called by hand while the key is down, and the key is released before the
    // frame runs. One call therefore counts as one press: C moves the viewpoint by exactly one.
    rt.input().setKey(k, true);
    hud->Update();
    rt.input().setKey(k, false);
    frames(1);
  }
  void ui(const char* name, bool press) {
    // The press is only queued here; the frame after it delivers it, so results can be checked
    // once ui() returns.
    rt.input().queueUiPress({name, press});
    frames(1);
  }
  Text& gearText() { return *hud->BikeUI.GearText; }
};

struct GearCase {
  const char* name;
  bool automatic;
  bool neutral;
  int gear;
  // Signed, unlike the bike's own speed: a negative value means rolling backward.
  float speed;
  const char* text;
  Color colour;
};

const Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

class GearDisplay : public RidingHudFixture, public ::testing::WithParamInterface<GearCase> {};

}  // namespace

TEST_P(GearDisplay, TextAndColour) {
  const GearCase& c = GetParam();
  buildWithHud();
  // The controller is off, so it cannot overwrite the gear and speed set below.
  bike->setEnabled(false);
  bike->bikeSetting.automaticGear = c.automatic;
  bike->NeutralGear = c.neutral;
  bike->currentGear = c.gear;
  bike->speed = std::abs(c.speed);
  // Negative speeds roll backward along the bike; the rest move forward or stand.
  rt.frame(1.0 / 60);
  // Direction is read from the body's velocity, as bike->speed has no sign: -5 becomes about -1.85
  // along the bike's forward axis. It is set after the frame and ShowBikeUI() follows directly, so
  // no physics step can change it in between.
  hud->myRigidbody->setVelocity(bike->transform().forward() * (c.speed / 2.7f));
  hud->ShowBikeUI();
  EXPECT_EQ(gearText().text, c.text);
  EXPECT_EQ(gearText().color, c.colour);
}

// In gear 0 an automatic shows R only when rolling back, and N at rest or rocking forward. A
// manual shows R in gear 0 even while moving forward, and its neutral flag wins over the gear:
// gear 1 still reads N.
INSTANTIATE_TEST_SUITE_P(Gearboxes, GearDisplay,
                         ::testing::Values(GearCase{"AutomaticAtRestInGear3", true, false, 3, 0, "3", kGreen},
                                           GearCase{"AutomaticJustBoarded", true, false, 0, 0, "N", kWhite},
                                           GearCase{"AutomaticGear0RockingForward", true, false, 0, 3, "N", kWhite},
                                           GearCase{"AutomaticRollingBack", true, false, 0, -5, "R", kRed},
                                           GearCase{"AutomaticMovingInGear2", true, false, 2, 30, "2", kGreen},
                                           GearCase{"ManualNeutral", false, true, 1, 30, "N", kWhite},
                                           GearCase{"ManualGear0", false, false, 0, 3, "R", kRed},
                                           GearCase{"ManualGear4", false, false, 4, 80, "4", kGreen}),
                         [](const ::testing::TestParamInfo<GearCase>& i) { return std::string(i.param.name); });

TEST_F(RidingHudFixture, SpeedIsTruncatedAndTheNeedleTurnsADegreePerTwentyRpm) {
  buildWithHud();
  bike->setEnabled(false);
  bike->speed = 99.9f;
  hud->ShowBikeUI();
  EXPECT_EQ(hud->BikeUI.speedText->text, "99");
  struct Needle {
    float rpm, angle, rotation;
  };
  // The angle is (rpm - 3500) / 20, so 0 rpm gives -175 and 5300 gives 90. At 7000 it would be 175
  // but is held at 90. The needle turns by the negated angle, read back within 0 to 360: -175
  // shows as 175, and 90 as 270.
  for (Needle n : {Needle{0, -175, 175}, Needle{3500, 0, 0}, Needle{5300, 90, 270}, Needle{7000, 90, 270}}) {
    bike->motorRPM = n.rpm;
    hud->ShowBikeUI();
    EXPECT_FLOAT_EQ(hud->thisAngle, n.angle) << n.rpm;
    EXPECT_NEAR(hud->BikeUI.tachometerNeedle->transform().eulerAngles().z, n.rotation, 0.01f) << n.rpm;
  }
}

// The needle sweeps the whole dial: the speed and gear digits sit beside it, and on the touch
// layout no riding control covers either, on a desktop's screen or a phone's.
TEST_F(RidingHudFixture, TheDigitsStandClearOfTheDialAndTheTouchControls) {
  buildWithHud(true);
  using testsupport::screenBox;
  // One 16:9 screen and one 20:9, as the layout shifts with the shape of the screen.
  for (Vec2 screen : {Vec2(1280, 720), Vec2(2400, 1080)}) {
    rt.input().setScreenSize(screen);
    // The layout needs a frame to follow the new screen size before any box is read.
    frames(1);
    // The needle's parent stands for the whole dial; the needle's own box would cover only where
    // it points now.
    const testsupport::ScreenBox dial =
        screenBox(hud->BikeUI.tachometerNeedle->object().transform().parent()->object());
    const testsupport::ScreenBox speed = screenBox(hud->BikeUI.speedText->object());
    const testsupport::ScreenBox gear = screenBox(hud->BikeUI.GearText->object());
    EXPECT_FALSE(dial.overlaps(speed)) << screen.x;
    EXPECT_FALSE(dial.overlaps(gear)) << screen.x;
    EXPECT_FALSE(speed.overlaps(gear)) << screen.x;
    SceneObject* panel = rt.scene().find(content::kRidingTouchPanelName);
    // A missing panel must stop the test here, because the loop below dereferences it.
    ASSERT_NE(panel, nullptr);
    for (const Transform* c : panel->transform().children()) {
      const testsupport::ScreenBox b = screenBox(c->object());
      for (const auto& [what, box] : {std::pair{"dial", dial}, std::pair{"speed", speed}, std::pair{"gear", gear}})
        EXPECT_FALSE(b.overlaps(box)) << c->object().name() << " over the " << what << " at " << screen.x;
    }
  }
}

TEST_F(RidingHudFixture, ViewpointsCycleThroughOnePastTheLast) {
  buildWithHud();
  // Three views have indices 0 to 2, yet Switch also takes 3 before it returns to 0.
  hud->cameraSwitchView.resize(3);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    hud->CameraSwitch();
    seen.push_back(hud->Switch);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
  key(Key::C);
  EXPECT_EQ(hud->Switch, 2);
}

TEST_F(RidingHudFixture, GPressedTwiceWithinTwoSecondsResetsOnce) {
  buildWithHud();
  seconds(1);
  key(Key::G);
  EXPECT_GT(body().velocity().y, 5);  // popped up
  EXPECT_GT(hud->restTime, 1.9f);
  seconds(1);
  // Taken just before the second press. An accepted reset would throw the bike up again and set
  // restTime back to about 2; an ignored one leaves about 1 s on it.
  const float vy = body().velocity().y;
  key(Key::G);
  EXPECT_LT(body().velocity().y, vy + 1);
  EXPECT_LT(hud->restTime, 1.1f);
  // With the second already gone, 1.2 s more takes the wait past two seconds, so the next press
  // counts.
  seconds(1.2);
  key(Key::G);
  EXPECT_GT(hud->restTime, 1.9f);
}

TEST_F(RidingHudFixture, TheResetStandsAFallenBikeUp) {
  buildWithHud();
  body().setRotation(euler(0, 20, 90));
  seconds(0.5);
  key(Key::G);
  seconds(2);
  // An up.y over 0.95 means the bike leans less than about 18 degrees.
  EXPECT_GT(moto->transform().up().y, 0.95f);
}

TEST_F(RidingHudFixture, BoostDrawsARandomStyleOnlyWithTheRandomChoice) {
  buildWithHud();
  // With a fixed style, here 5, a boost must leave Randomy at the 0 stored below.
  Prefs::setInt("DefWhelee", 5);
  Prefs::setInt("Randomy", 0);
  hud->BikeShift(true);
  EXPECT_EQ(Prefs::getInt("Randomy"), 0);
  EXPECT_TRUE(bike->shift);
  Prefs::setInt("DefWhelee", 8);
  std::set<int> drawn;
  // Randomy still holds 0 here and 0 is not in the expected set, so the very first boost has to
  // draw. Even if only the hundred presses draw, evenly spread values would miss one of the seven
  // about once in 700,000 runs.
  for (int i = 0; i < 200; ++i) {
    hud->BikeShift(i % 2 == 0);
    drawn.insert(Prefs::getInt("Randomy"));
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(RidingHudFixture, TouchControlsRideTheBike) {
  buildWithHud();
  ui("RideThrottleButton", true);
  EXPECT_EQ(bike->accelFwd, 1);
  seconds(4);
  EXPECT_GT(bike->speed, 40);
  ui("RideRightButton", true);
  EXPECT_EQ(bike->steerAmount, 1);
  // steerAmount follows the button at once, while steer builds up towards it and needs time.
  seconds(0.5);
  EXPECT_GT(bike->steer, 0.9f);
  ui("RideRightButton", false);
  EXPECT_EQ(bike->steerAmount, 0);
  ui("RideThrottleButton", false);
  EXPECT_EQ(bike->accelFwd, 0);
  ui("RideBoostButton", true);
  EXPECT_TRUE(bike->shift);
  ui("RideBoostButton", false);
  EXPECT_FALSE(bike->shift);
  // The throttle was released above, so the brake works against no drive while the drop is
  // measured.
  const float before = bike->speed;
  ui("RideBrakeButton", true);
  EXPECT_TRUE(bike->brake);
  seconds(2);
  EXPECT_LT(bike->speed, before - 15);
  ui("RideBrakeButton", false);
  ui("RideBackButton", true);
  EXPECT_EQ(bike->accelBack, -1);
  ui("RideBackButton", false);
  EXPECT_EQ(bike->accelBack, 0);
  // Unlike the boost, which ends on release, the indicators stay on after a press and release.
  ui("RideIndicatorsButton", true);
  ui("RideIndicatorsButton", false);
  EXPECT_TRUE(bike->isIndicatorOn);
  ui("RideCameraButton", true);
  ui("RideCameraButton", false);
  // One tap moves the viewpoint by one: the release must not count as a second press.
  EXPECT_EQ(hud->Switch, 1);
}

TEST_F(RidingHudFixture, TheDesktopLayoutHasNoTouchControls) {
  buildWithHud(false);
  EXPECT_EQ(rt.scene().find(content::kRidingTouchPanelName), nullptr);
  // The needle proves the HUD was built, so the missing panel is due to the layout.
  EXPECT_NE(rt.scene().find("TachometerNeedle"), nullptr);
}
