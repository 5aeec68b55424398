/*
 * Checks what the HUD shows for a given game state, from ammunition, prompts and frame rate to
 * panels, crosshair, button animation, mask cutout and message trigger. The tests change the
 * player, its weapon, the "Lang" preference, a key or the frame length, run frames, and then
 * compare texts, colours, scales and visibility. Tests that depend on the switched mobile panels
 * call settle() first. Object lookups also find hidden objects, so a reference can be taken
 * whatever the HUD currently shows.
 */
#include "HudFixture.h"
#include "content/Scenes.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiSystem.h"
#include "game/character/pending/Weapon.h"
#include "game/input/CutoutMask.h"
#include "game/input/FPSCounter.h"
#include "game/input/MobileHUDAnimation.h"
#include "game/input/UIMenssengerTrigger.h"

using namespace engine;
using hudtest::HudTest;

class GameHudTest : public HudTest {
 protected:
  // Each call adds a new weapon object and points the player at it; weapons from earlier calls
  // stay in the scene. The reference is returned so that a test can go on changing the weapon in
  // use.
  game::Weapon& armWith(const char* name, int magazine, int reserve) {
    SceneObject& o = scene().createObject(name);
    auto& w = o.addComponent<game::Weapon>();
    w.WeaponName = name;
    w.BulletsAmounts = magazine;
    w.TotalBullets = reserve;
    player().WeaponInUse = &w;
    player().IsArmed = true;
    return w;
  }
  Text& text(const char* name) { return on<Text>(name); }
};

// "No ammo" in red needs both counts used up: 0/5 and 3/0 still show their numbers in white, and a
// magazine of -1 with no reserve counts as empty.
TEST_F(GameHudTest, AmmunitionReadsMagazineOverReserveOrNoAmmo) {
  build(false, true);
  Prefs::setInt("Lang", 1);
  frame();
  struct Case {
    int magazine, reserve;
    const char* shown;
    Color color;
  } cases[] = {
      {7, 140, "7/140", {1, 1, 1, 1}}, {0, 5, "0/5", {1, 1, 1, 1}},      {3, 0, "3/0", {1, 1, 1, 1}},
      {0, 0, "No ammo", {1, 0, 0, 1}}, {-1, 0, "No ammo", {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    armWith("Pistol", c.magazine, c.reserve);
    frame();
    EXPECT_EQ(text("BulletsCount").text, c.shown);
    EXPECT_EQ(text("BulletsCount").color, c.color) << c.shown;
    EXPECT_EQ(text("WeaponName").text, "Pistol");
  }
  // In Farsi, the authored language, the empty magazine reads in Farsi.
  Prefs::setInt("Lang", 0);
  armWith("Pistol", 0, 0);
  frame();
  EXPECT_EQ(text("BulletsCount").text, "بدون مهمات");
  player().WeaponInUse.reset();
  frame();
  EXPECT_EQ(text("BulletsCount").text, "");
  EXPECT_EQ(text("WeaponName").text, "");
}

TEST_F(GameHudTest, VehiclePromptWinsOverPickup) {
  build(false, true);
  frame();
  // The prompt is in the chosen language: English when "Lang" is not 0, Farsi otherwise.
  struct Case {
    bool pickup, vehicle;
    const char* english;
    const char* farsi;
  } cases[] = {
      {true, false, "Press [F] to pick up weapon", "برای برداشتن سلاح [F] را بزنید"},
      {true, true, "Press [F] to drive the vehicle", "برای رانندگی [F] را بزنید"},
      {false, true, "Press [F] to drive the vehicle", "برای رانندگی [F] را بزنید"},
      {false, false, "", ""},
  };
  // The language changes within one scene, so the prompt has to follow the preference while
  // running. The value 2 shows that English is not tied to 1.
  for (int lang : {1, 0, 2}) {
    Prefs::setInt("Lang", lang);
    for (const Case& c : cases) {
      player().ToPickupWeapon = c.pickup;
      player().ToEnterVehicle = c.vehicle;
      frame();
      EXPECT_EQ(text("InteractText").text, lang ? c.english : c.farsi) << "Lang " << lang;
    }
  }
}

TEST_F(GameHudTest, F2HidesAndShowsTheHud) {
  build(false, true);
  frame();
  SceneObject& hud = object(content::kHudCanvasName);
  ASSERT_TRUE(hud.activeInHierarchy());
  frameWith([](InputState& in) { in.setKey(Key::F2, true); });
  EXPECT_FALSE(hud.activeInHierarchy());
  // The toggle acts on the press edge. Letting the key go changes nothing by itself, but without
  // it the next setKey would find the key already down and make no new press.
  frameWith([](InputState& in) { in.setKey(Key::F2, false); });
  EXPECT_FALSE(hud.activeInHierarchy());
  frameWith([](InputState& in) { in.setKey(Key::F2, true); });
  EXPECT_TRUE(hud.activeInHierarchy());
  // Without the designer flag the key does nothing.
  manager().HiddenUIWhenPressF2 = false;
  frameWith([](InputState& in) { in.setKey(Key::F2, false); });
  frameWith([](InputState& in) { in.setKey(Key::F2, true); });
  EXPECT_TRUE(hud.activeInHierarchy());
}

TEST_F(GameHudTest, FrameRateShowsNothingUntilAnIntervalWasMeasuredThenItsRateAndColour) {
  build(false);
  game::FPSCounter& counter = on<game::FPSCounter>("FPSText");
  // The frame counts below rest on this value: 0.5 s is 25 frames of 0.02 s, or 100 frames of
  // 1/200 s.
  ASSERT_EQ(counter.RefreshRate, 0.5f);
  // A window's first frames come in a burst, each a ten-millionth of a second apart.
  rt.frame(1e-7);
  rt.frame(1e-7);
  EXPECT_EQ(text("FPSText").text, "");
  int frames = 0;
  while (text("FPSText").text.empty() && frames < 100) {
    rt.frame(0.02);
    ++frames;
  }
  EXPECT_EQ(frames, 25) << "the first reading comes after one refresh interval";
  // A whole interval of 0.02 s frames.
  for (int i = 0; i < 25; ++i) rt.frame(0.02);
  EXPECT_EQ(text("FPSText").text, "50FPS");
  EXPECT_EQ(counter.FrameRate(), 50);
  const Color c = text("FPSText").color;
  // The colour shifts from red to green as the rate rises: at 50 the green part is 5/6, the same
  // as 50/60, and red is the remaining 1/6. At 200 it is full green.
  EXPECT_NEAR(c.r, 1.0 / 6, 1e-5);
  EXPECT_NEAR(c.g, 5.0 / 6, 1e-5);
  EXPECT_EQ(c.b, 0);
  EXPECT_EQ(c.a, 1);
  // Fast frames stay green; without a text the counter does nothing.
  for (int i = 0; i < 100; ++i) rt.frame(1.0 / 200);
  EXPECT_EQ(text("FPSText").text, "200FPS");
  EXPECT_EQ(text("FPSText").color, Color(0, 1, 0, 1));
  counter.FPSText.reset();
  rt.frame(0.1);
  counter.UpdateFrameRateOnScreen();
  EXPECT_EQ(text("FPSText").text, "200FPS");
}

TEST_F(GameHudTest, MobilePanelsSwitchWithDrivingAfterTheFirstTenthOfASecond) {
  build(true, true);
  frame();
  SceneObject& onFoot = object("MobileButtons");
  SceneObject& driving = object("MobileDrivingButtons");
  // Authored visibility first, so the input system could find every control.
  EXPECT_FALSE(manager().ControlMobilePanels);
  EXPECT_TRUE(driving.activeSelf());
  EXPECT_TRUE(object("Touch").activeSelf());
  settle();
  EXPECT_TRUE(manager().ControlMobilePanels);
  EXPECT_TRUE(onFoot.activeSelf());
  EXPECT_FALSE(driving.activeSelf());
  setDriving(true);
  frame();
  EXPECT_FALSE(onFoot.activeSelf());
  EXPECT_TRUE(driving.activeSelf());
  setDriving(false);
  frame();
  EXPECT_TRUE(onFoot.activeSelf());
  EXPECT_FALSE(driving.activeSelf());
}

TEST_F(GameHudTest, DesktopHidesTheMobileLayoutFromTheFirstFrame) {
  build(false, true);
  frame();
  EXPECT_FALSE(object("Touch").activeSelf());
  EXPECT_FALSE(object("MobileUI").activeSelf());
  settle();
  EXPECT_FALSE(object("MobileUI").activeSelf());
  // The input system found every control while they were still shown.
  game::KorvInputSystem& s = system();
  EXPECT_TRUE(s.ShotButton && s.ShotButtonTouchfield && s.Touchfield && s.MovementJoystick && s.BrakeButton &&
              s.EnterVehicleButton && s.RunButtonRight && s.PickWeaponButton && s.Game);
  EXPECT_EQ(s.ShotButton->object().name(), "ShotButton");
  EXPECT_EQ(s.RunButtonRight->object().name(), "RightRunButton");
  EXPECT_EQ(s.PickWeaponButton->object().name(), "WeaponButton");
  EXPECT_EQ(s.EnterVehicleButton->object().name(), "VehicleButton");
}

TEST_F(GameHudTest, CrosshairGrowsWithSpreadAndEasesBack) {
  build(false, true);
  frame();
  game::GameManagerAndUI& m = manager();
  ASSERT_EQ(m.CrosshairStartSize, Vec3(1));
  game::Weapon& w = armWith("Rifle", 10, 100);
  w.ShotErrorProbability = 10;
  // Starting at the rest size leaves this frame's ease nothing to do, so the frame adds exactly 10
  // x 3 x 0.15 = 4.5 to 1.
  m.CurrentSize = 1;
  frame();
  // 10 x 3 x 0.15 after the ease, shown from the next frame on.
  EXPECT_NEAR(m.CurrentSize, 5.5f, 1e-5);
  EXPECT_NEAR(m.Crosshair->transform().localScale().x, 1, 1e-5);
  w.ShotErrorProbability = 0;
  frame();
  // The ease runs before the size is shown and covers 5/60 of the 4.5 above rest: 5.5 - 0.375 =
  // 5.125.
  EXPECT_NEAR(m.Crosshair->transform().localScale().x, 5.5f - 4.5f * 5 / 60.0f, 1e-4);
  // Hidden while driving unless aiming.
  setDriving(true);
  frame();
  EXPECT_FALSE(m.Crosshair->object().activeSelf());
  setDriving(false);
  frame();
  EXPECT_TRUE(m.Crosshair->object().activeSelf());
}

TEST_F(GameHudTest, PressedButtonsEaseInUnscaledTimeExceptPickup) {
  build(true);
  settle();
  // With scaled time stopped, only an animation on unscaled time can still move the buttons.
  // settle() comes first so that the panels have switched before the stop.
  Time::setTimeScale(0);
  game::MobileHUDAnimation& anim = on<game::MobileHUDAnimation>("MobileUI");
  EXPECT_EQ(anim.MobileButtons.size(), 17u);
  button("JumpButton").OnPointerDown({});
  button("WeaponButton").OnPointerDown({});
  const Color pickupBefore = on<Image>("WeaponButton").color;
  // 120 frames are 2 s, enough for the ease to come within 0.01 of its target: alpha 1 and scale
  // 1.15 when pressed, 0.5 and 1 when released.
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_NEAR(on<Image>("JumpButton").color.a, 1, 1e-2);
  EXPECT_NEAR(on<Image>("JumpButton").transform().localScale().x, 1.15f, 1e-2);
  EXPECT_EQ(on<Image>("WeaponButton").color, pickupBefore);
  EXPECT_EQ(on<Image>("WeaponButton").transform().localScale(), Vec3(1));
  button("JumpButton").OnPointerUp({});
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_NEAR(on<Image>("JumpButton").color.a, 0.5f, 1e-2);
  EXPECT_NEAR(on<Image>("JumpButton").transform().localScale().x, 1, 1e-2);
  // The scale is set through a static call and not on this test's runtime, so it is put back for
  // whatever runs next.
  Time::setTimeScale(1);
}

TEST_F(GameHudTest, CutoutDrawsOutsideItsMask) {
  build(false);
  frame();
  SceneObject& maskObject = object("MenssagesPanel");
  Image& shape = maskObject.addComponent<Image>();
  maskObject.addComponent<Mask>();
  auto& hole = createUiObject(maskObject.transform(), "Hole").addComponent<game::CutoutMask>();
  auto& plain = createUiObject(maskObject.transform(), "Plain").addComponent<Image>();
  // The returned list is not used; the call has the UI system go over the new mask and its
  // children before their stencil settings are read.
  scene().findSystem<UiSystem>()->items();
  (void)shape;
  // Both children test against the same stencil reference with opposite comparisons: the plain
  // image draws where the mask has marked the stencil, the cutout everywhere else.
  EXPECT_EQ(hole.materialForRendering().getInt("_StencilComp"), static_cast<int>(StencilComp::NotEqual));
  EXPECT_EQ(plain.materialForRendering().getInt("_StencilComp"), static_cast<int>(StencilComp::Equal));
  EXPECT_EQ(hole.materialForRendering().stencilRef, plain.materialForRendering().stencilRef);
}

TEST_F(GameHudTest, MessageTriggerShowsItsTextWhileThePlayerStandsInIt) {
  content::registerScenes(rt.scenes());
  rt.loadSceneNow("CharacterDemo");
  for (int i = 0; i < 10; ++i) frame();
  SceneObject& panel = object("MenssagesPanel");
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(text("MenssageText").text, "به دستروا خوش آمدید");
  EXPECT_TRUE(on<RigidBody>("WelcomeZone").isKinematic);
  // The player is moved in one step instead of walking out, and the frames after it give the
  // trigger time to notice that it left.
  object(content::kPlayerCharacterName).transform().setPosition(Vec3(15, 0.05f, 15));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(text("MenssageText").text, "");
}
