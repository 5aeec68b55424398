/*
 * Checks what the static KorvInput facade reports for given keyboard, script and touch states, in
 * the desktop and the mobile layout. A typical test builds a HUD scene, writes the engine's input
 * state or a control component, runs a frame so that the scene's input system takes the values in,
 * and then reads the facade. An expectation placed before that frame would still see the previous
 * state. A second build within a test replaces the scene, so controls have to be looked up again
 * after it.
 */
#include "HudFixture.h"

using namespace engine;
using hudtest::HudTest;
using Korv_INPUT_SYSTEM::KorvInput;

namespace {

// Kept by hand: a button added to the enum is checked at rest only once it is listed here. The
// idle test's total of 33 is 11 entries times 3 reads and changes with the list.
constexpr KorvInput::Buttons kAllButtons[] = {
    KorvInput::ShotButton,         KorvInput::AmingButton,
    KorvInput::JumpButton,         KorvInput::RunButton,
    KorvInput::RollButton,         KorvInput::CrouchButton,
    KorvInput::ReloadButton,       KorvInput::PickupButton,
    KorvInput::EnterVehicleButton, KorvInput::PreviousWeaponButton,
    KorvInput::NextWeaponButton,
};

}  // namespace

class FacadeTest : public HudTest {};

TEST_F(FacadeTest, IdleStateReadsZeroAxesAndNoFlags) {
  for (bool mobile : {false, true}) {
    build(mobile);
    frames(3);
    for (auto a :
         {KorvInput::MoveHorizontal, KorvInput::MoveVertical, KorvInput::RotateHorizontal, KorvInput::RotateVertical})
      EXPECT_EQ(KorvInput::GetAxis(a), 0) << "axis " << a << " mobile " << mobile;
    int flags = 0;
    for (auto b : kAllButtons) {
      EXPECT_FALSE(KorvInput::GetButton(b)) << b;
      EXPECT_FALSE(KorvInput::GetButtonDown(b)) << b;
      EXPECT_FALSE(KorvInput::GetButtonUp(b)) << b;
      flags += 3;
    }
    EXPECT_EQ(flags, 33);
  }
}

// InputButtons is a cached reference to the scene's input system, renewed through
// GetKorvInputInstance. `first` belongs to the scene that the second build replaces, so it is
// compared only before that build.
TEST_F(FacadeTest, FacadeFindsTheNewSceneSystemAfterAReload) {
  build(false);
  frame();
  game::KorvInputSystem* first = &system();
  KorvInput::GetKorvInputInstance();
  EXPECT_EQ(KorvInput::InputButtons.get(), first);
  build(false);
  frame();
  KorvInput::GetKorvInputInstance();
  EXPECT_EQ(KorvInput::InputButtons.get(), &system());
}

// Stick and keyboard are summed and clamped. With the stick at 0 the keyboard value stands in for
// it and so counts double: 0.3 gives 0.6, while -0.2 with the stick at 0.5 gives a plain 0.3.
TEST_F(FacadeTest, RestingStickCountsTheKeyboardAxisTwice) {
  struct Case {
    float keyboard, stick, expected;
  } cases[] = {
      {0.6f, 0, 1},                          // 0.6 + 0.6, clamped
      {0.3f, 0, 0.6f},                       // 0.3 + 0.3
      {-0.3f, 0, -0.6f},   {0.8f, 0.5f, 1},  // 0.8 + 0.5, clamped: a deflected stick no longer repeats the keyboard
      {-0.2f, 0.5f, 0.3f},
  };
  build(false);
  frame();
  for (const Case& c : cases) {
    on<game::JoystickVirtual>("Joystick")._inputVector = Vec3(c.stick, 0, c.stick);
    frameWith([&](InputState& in) {
      in.setScriptAxis("Horizontal", c.keyboard);
      in.setScriptAxis("Vertical", c.keyboard);
    });
    EXPECT_NEAR(KorvInput::GetAxis(KorvInput::MoveHorizontal), c.expected, 1e-6) << c.keyboard << " " << c.stick;
    EXPECT_NEAR(KorvInput::GetAxis(KorvInput::MoveVertical), c.expected, 1e-6) << c.keyboard << " " << c.stick;
  }
}

TEST_F(FacadeTest, DirectionButtonsOverrideWithBackAndLeftWinning) {
  build(false);
  frame();
  auto hold = [&](std::initializer_list<const char*> names, bool on) {
    for (const char* n : names) button(n).IsPressed = on;
  };
  hold({"ForwardButton"}, true);
  // With the stick at rest, -0.4 on the keyboard would read -0.8. A result of exactly 1 shows that
  // the button replaces the axis and is not added to it.
  frameWith([](InputState& in) { in.setScriptAxis("Vertical", -0.4f); });
  EXPECT_EQ(KorvInput::GetAxis(KorvInput::MoveVertical), 1);
  hold({"BackButton", "RightButton", "LeftButton"}, true);
  frame();
  EXPECT_EQ(KorvInput::GetAxis(KorvInput::MoveVertical), -1);
  EXPECT_EQ(KorvInput::GetAxis(KorvInput::MoveHorizontal), -1);
  hold({"BackButton", "LeftButton"}, false);
  frame();
  EXPECT_EQ(KorvInput::GetAxis(KorvInput::MoveVertical), 1);
  EXPECT_EQ(KorvInput::GetAxis(KorvInput::MoveHorizontal), 1);
}

// The brake button brakes: it holds the kit vehicles' brake entry (the next-weapon hold), never
// the jump hold that they read as full throttle, and it switches no weapon.
TEST_F(FacadeTest, BrakeButtonHoldsTheBrakeEntryOnly) {
  build(false);
  frame();
  button("BrakeButton").IsPressed = true;
  frame();
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::NextWeaponButton));
  EXPECT_FALSE(KorvInput::GetButtonDown(KorvInput::NextWeaponButton));
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::JumpButton));
  // Released, the brake entry follows its own sources again.
  button("BrakeButton").IsPressed = false;
  frame();
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::NextWeaponButton));
  // A held "Next" stays held under the brake, never cleared by it.
  button("BrakeButton").IsPressed = true;
  // The down edge expected below comes from "Next" going down in this same frame, not from the
  // brake, which was shown above to raise none.
  frameWith([](InputState& in) { in.setScriptButton("Next", true); });
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::NextWeaponButton));
  EXPECT_TRUE(KorvInput::GetButtonDown(KorvInput::NextWeaponButton));
}

// On mobile the aim hold follows the press edge and not the button's held state, so it lasts one
// frame even while the control stays pressed.
TEST_F(FacadeTest, MobileAimIsHeldOnlyInTheFrameOfThePress) {
  build(true);
  frame();
  button("AimingButton").OnPointerDown({});
  frame();
  EXPECT_TRUE(KorvInput::GetButtonDown(KorvInput::AmingButton));
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::AmingButton));
  frame();
  EXPECT_TRUE(button("AimingButton").IsPressed);
  EXPECT_FALSE(KorvInput::GetButtonDown(KorvInput::AmingButton));
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::AmingButton));
  button("AimingButton").OnPointerUp({});
  frame();
  EXPECT_TRUE(KorvInput::GetButtonUp(KorvInput::AmingButton));
  frame();
  EXPECT_FALSE(KorvInput::GetButtonUp(KorvInput::AmingButton));
}

TEST_F(FacadeTest, ShootAndAimFollowTheModeOnly) {
  // Desktop: the engine buttons; a touch on the shoot control is not consulted.
  build(false);
  frame();
  button("ShotButton").IsPressed = true;
  frame();
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::ShotButton));
  frameWith([](InputState& in) {
    in.setScriptButton("Fire1", true);
    in.setScriptButton("Fire2", true);
  });
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::ShotButton));
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::AmingButton));
  // Mobile: the touch controls; "Fire1" and "Fire2" are not consulted.
  build(true);
  frameWith([](InputState& in) {
    in.setScriptButton("Fire1", true);
    in.setScriptButton("Fire2", true);
  });
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::ShotButton));
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::AmingButton));
  button("ShotButton").IsPressed = true;
  frame();
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::ShotButton));
}

// In these cases an axis of -1 inverts the button's hold and an axis of 1 passes it on, while at 0
// the hold reads false even with the button held. The released entry follows the axis alone and is
// a level, not an edge: it stays true as long as the axis is up.
TEST_F(FacadeTest, CrouchAxisOverridesHeldAndReleasedEntries) {
  struct Case {
    float axis;
    bool buttonHeld;
    bool held, released;
  } cases[] = {
      {-1, false, true, false},    {-1, true, false, false},  // the axis and the button cancel out
      {1, false, false, true},     {1, true, false, true},
      {0, true, false, false},     {-0.9f, false, false, false},  // the threshold itself does not count
      {0.9f, false, false, false},
  };
  build(false);
  frame();
  // The cases share one scene and run in order. After {0, true} the button goes from held to free,
  // yet the next case expects no release, because the axis decides that entry.
  for (const Case& c : cases) {
    // Two frames: the released entry is true on every frame the axis is pushed up.
    for (int i = 0; i < 2; ++i) {
      frameWith([&](InputState& in) {
        in.setScriptAxis("Crouch", c.axis);
        in.setScriptButton("Crouch", c.buttonHeld);
      });
      EXPECT_EQ(KorvInput::GetButton(KorvInput::CrouchButton), c.held) << c.axis << " " << c.buttonHeld;
      EXPECT_EQ(KorvInput::GetButtonUp(KorvInput::CrouchButton), c.released) << c.axis << " " << c.buttonHeld;
    }
  }
}

// With the crouch axis at rest, the touch control's hold and release are both overridden, as the
// button's are in the cases above. Only its down edge gets through to the facade.
TEST_F(FacadeTest, CrouchTouchReleaseIsMaskedByTheAxisButItsPressShows) {
  build(true);
  frame();
  button("CrouchButton").OnPointerDown({});
  frame();
  EXPECT_TRUE(KorvInput::GetButtonDown(KorvInput::CrouchButton));
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::CrouchButton));
  button("CrouchButton").OnPointerUp({});
  frame();
  EXPECT_FALSE(KorvInput::GetButtonUp(KorvInput::CrouchButton));
}

TEST_F(FacadeTest, InteractFeedsPickupAndEnterVehicle) {
  build(false);
  frame();
  frameWith([](InputState& in) { in.setKey(Key::F, true); });
  EXPECT_TRUE(KorvInput::GetButtonDown(KorvInput::PickupButton));
  EXPECT_TRUE(KorvInput::GetButtonDown(KorvInput::EnterVehicleButton));
  frame();
  EXPECT_FALSE(KorvInput::GetButtonDown(KorvInput::PickupButton));
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::EnterVehicleButton));
  frameWith([](InputState& in) { in.setKey(Key::F, false); });
  EXPECT_TRUE(KorvInput::GetButtonUp(KorvInput::PickupButton));
  EXPECT_TRUE(KorvInput::GetButtonUp(KorvInput::EnterVehicleButton));
}

TEST_F(FacadeTest, EnumValuesOutOfRangeReadZero) {
  build(false);
  frame();
  game::KorvInputSystem& s = system();
  // These fields are made non-zero so that an out-of-range value falling through to one of them
  // would show. No frame runs before the reads, because the input pass would compute the fields
  // again from idle devices.
  s.MoveHorizontal = s.MoveVertical = s.RotateHorizontal = s.RotateVertical = 1;
  s.PressedNextWeapon = s.PressedShooting = true;
  EXPECT_EQ(KorvInput::GetAxis(static_cast<KorvInput::Axis>(4)), 0);
  EXPECT_EQ(KorvInput::GetAxis(static_cast<KorvInput::Axis>(-1)), 0);
  EXPECT_FALSE(KorvInput::GetButton(static_cast<KorvInput::Buttons>(11)));
  EXPECT_FALSE(KorvInput::GetButtonDown(static_cast<KorvInput::Buttons>(11)));
  EXPECT_FALSE(KorvInput::GetButtonUp(static_cast<KorvInput::Buttons>(-1)));
  // Valid values read the same fields as set, so the zeros above come from the range check and not
  // from empty fields.
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::NextWeaponButton));
  EXPECT_EQ(KorvInput::GetAxis(KorvInput::RotateVertical), 1);
}

// The axis is the sum of both fields' movement in the frame divided by 5: (10 + 10) / 5 = 4. With
// one field left out it would be 2.
TEST_F(FacadeTest, MobileRotationAddsBothTouchFieldsOverFive) {
  build(true);
  // Until the panels switch, the driving buttons overlap the on-foot ones and could take the touch
  // meant for the shoot button.
  settle();
  const Vec2 look = openLookPoint(), shot = centreOf("ShotButton");
  frameWith([&](InputState& in) {
    in.touch(0, TouchPhase::Began, look);
    in.touch(1, TouchPhase::Began, shot);
  });
  ASSERT_TRUE(on<game::Touchfield>("Touch").Pressed);
  ASSERT_TRUE(on<game::Touchfield>("ShotButton").Pressed);
  frameWith([&](InputState& in) {
    in.touch(0, TouchPhase::Moved, look + Vec2(10, 0));
    in.touch(1, TouchPhase::Moved, shot + Vec2(10, 0));
  });
  EXPECT_FLOAT_EQ(KorvInput::GetAxis(KorvInput::RotateHorizontal), 4);
  EXPECT_FLOAT_EQ(KorvInput::GetAxis(KorvInput::RotateVertical), 0);
  // The shoot button under the finger also counts as held.
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::ShotButton));
}

TEST_F(FacadeTest, PointerEventsReachTheControlsBeforeThePass) {
  // A scripted press lands in the frame's pointer pass; the one-frame edge is seen that frame
  // although the button clears it at the end of the frame.
  build(true);
  settle();
  frameWith([](InputState& in) { in.queueUiPress({"JumpButton", true}); });
  // The control has already dropped its edge here, so the input system must read it after the
  // pointer pass and before that reset. At any other point in the frame the press would be lost.
  EXPECT_FALSE(button("JumpButton").IsPressedDown);
  EXPECT_TRUE(KorvInput::GetButtonDown(KorvInput::JumpButton));
  EXPECT_TRUE(KorvInput::GetButton(KorvInput::JumpButton));
}

TEST_F(FacadeTest, MobileButtonsFollowTheCharactersState) {
  build(true, true);
  game::ThirdPersonController& p = player();
  // Punching uses the shoot button without a weapon, so it is turned off to see that button
  // hidden.
  p.EnabledPunchAttacks = false;
  frame();
  auto shown = [&](const char* n) { return object(n).activeSelf(); };
  EXPECT_FALSE(shown("WeaponButton"));
  EXPECT_FALSE(shown("ReloadButton"));
  EXPECT_FALSE(shown("AimingButton"));
  EXPECT_FALSE(shown("ShotButton"));
  EXPECT_FALSE(shown("VehicleButton"));
  p.IsArmed = true;
  p.ToPickupWeapon = true;
  p.ToEnterVehicle = true;
  frame();
  EXPECT_TRUE(shown("WeaponButton"));
  EXPECT_TRUE(shown("ReloadButton"));
  EXPECT_TRUE(shown("AimingButton"));
  EXPECT_TRUE(shown("ShotButton"));
  EXPECT_TRUE(shown("VehicleButton"));
  // Driving keeps the enter button for leaving; punches keep the shoot button as it is.
  setDriving(true);
  // The prompt flag is cleared so that driving alone has to keep the button visible.
  p.ToEnterVehicle = false;
  p.EnabledPunchAttacks = true;
  p.IsArmed = false;
  frame();
  EXPECT_TRUE(shown("VehicleButton"));
  EXPECT_TRUE(shown("ShotButton"));
  EXPECT_FALSE(shown("AimingButton"));
}
