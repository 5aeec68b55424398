/*
 * Drives the on-screen jump button, joystick and look field, and checks both their own state and
 * what KorvInput reports to game code. Every test starts on a HUD that has been built and left to
 * settle. Input arrives either through a control's pointer handlers, called directly, or through
 * frameWith, whose lambda writes touches, axes or mouse positions into the InputState for a frame.
 * A control's fields can be read right after a direct call, but KorvInput is asked only after a
 * frame has run. Button edges last one frame, so the number and place of the frame calls are part
 * of each check.
 */
#include "HudFixture.h"

using namespace engine;
using hudtest::HudTest;
using Korv_INPUT_SYSTEM::KorvInput;

class TouchControlsTest : public HudTest {
 protected:
  void SetUp() override {
    build(true);
    settle();
  }
  game::JoystickVirtual& stick() { return on<game::JoystickVirtual>("Joystick"); }
  // Screen point of a position given in fractions of the stick background's rectangle.
  Vec2 onBackground(float fx, float fy) {
    // Corners 0 and 2 are opposite ones, and x and y are scaled apart from each other, so this
    // holds for a rectangle that is not rotated. Fractions (1, 0.5) give the middle of the right
    // edge.
    auto c = on<RectTransform>("Joystick").worldCorners();
    return {c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy};
  }
};

// Both handlers run before any frame does, so the release has to take back IsPressedDown. Game
// code sees such a quick tap as a button up with no button down before it.
TEST_F(TouchControlsTest, PressAndReleaseInOneFrameShowOnlyTheRelease) {
  game::ButtonVirtual& jump = button("JumpButton");
  jump.OnPointerDown({});
  jump.OnPointerUp({});
  EXPECT_FALSE(jump.IsPressed);
  EXPECT_FALSE(jump.IsPressedDown);
  EXPECT_TRUE(jump.IsPressedUp);
  frame();
  // KorvInput still reports the release for this frame although the control's own flag is cleared
  // by the time the frame is over.
  EXPECT_FALSE(KorvInput::GetButtonDown(KorvInput::JumpButton));
  EXPECT_TRUE(KorvInput::GetButtonUp(KorvInput::JumpButton));
  // Both routines ran at the end of that frame.
  EXPECT_FALSE(jump.IsPressedUp);
  frame();
  EXPECT_FALSE(KorvInput::GetButtonUp(KorvInput::JumpButton));
}

TEST_F(TouchControlsTest, FirstFingerUpReleasesAButtonTwoFingersHold) {
  const Vec2 at = centreOf("JumpButton");
  frameWith([&](InputState& in) {
    in.touch(0, TouchPhase::Began, at);
    in.touch(1, TouchPhase::Began, at + Vec2(5, 5));
  });
  EXPECT_TRUE(button("JumpButton").IsPressed);
  // Finger 1 stays on the button, yet the press ends: it is a single state, not a count of
  // fingers.
  frameWith([&](InputState& in) { in.touch(0, TouchPhase::Ended, at); });
  EXPECT_FALSE(button("JumpButton").IsPressed);
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::JumpButton));
}

TEST_F(TouchControlsTest, StickMapsTheBackgroundAndClampsFarOutside) {
  game::JoystickVirtual& s = stick();
  // Centre reads 0, the right edge +1, the top edge +1.
  struct Case {
    Vec2 at;
    Vec3 expected;
  } cases[] = {{{0.5f, 0.5f}, {0, 0, 0}}, {{1, 0.5f}, {1, 0, 0}}, {{0.5f, 1}, {0, 0, 1}}, {{0, 0.5f}, {-1, 0, 0}}};
  // No release comes between the presses, so each result must depend on the new position alone. A
  // fraction f maps to 2f - 1: 0 gives -1, 0.5 gives 0 and 1 gives 1. The vertical fraction lands
  // in z, and y stays 0.
  for (const Case& c : cases) {
    PointerEventData e;
    e.position = onBackground(c.at.x, c.at.y);
    s.OnPointerDown(e);
    EXPECT_NEAR(s.InputVector().x, c.expected.x, 1e-3) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(s.InputVector().z, c.expected.z, 1e-3) << c.at.x << "," << c.at.y;
    EXPECT_EQ(s.InputVector().y, 0);
  }

  // A real finger dragged far up and right of the stick: length 1, the knob at its stop.
  s.OnPointerUp({});
  const Vec2 centre = onBackground(0.5f, 0.5f);
  frameWith([&](InputState& in) { in.touch(0, TouchPhase::Began, centre); });
  EXPECT_TRUE(s.IsPressed);
  // The drag is equal in x and y, so the vector clamped to length 1 has about 0.707 in each.
  frameWith([&](InputState& in) { in.touch(0, TouchPhase::Moved, centre + Vec2(900, 900)); });
  EXPECT_NEAR(glm::length(s.InputVector()), 1, 1e-5);
  EXPECT_NEAR(s.InputVector().x, s.InputVector().z, 1e-2);  // up and right alike
  const Vec2 size = on<RectTransform>("Joystick").sizeDelta;
  const Vec2 knob = on<RectTransform>("JoystickKnob").anchoredPosition;
  EXPECT_NEAR(knob.x, s.InputVector().x * size.x * s.JoystickMaxDistance, 1e-3);
  EXPECT_NEAR(knob.y, s.InputVector().z * size.y * s.JoystickMaxDistance, 1e-3);
  // Uses the width alone for a diagonal offset, which is right only while the background is
  // square.
  EXPECT_NEAR(glm::length(knob), s.JoystickMaxDistance * size.x, 1e-2);
  EXPECT_NEAR(KorvInput::GetAxis(KorvInput::MoveHorizontal), s.InputVector().x, 1e-6);

  // The finger lifts far outside the stick and must still release it, because the press belongs to
  // the control where it began.
  frameWith([&](InputState& in) { in.touch(0, TouchPhase::Ended, centre + Vec2(900, 900)); });
  EXPECT_FALSE(s.IsPressed);
  EXPECT_EQ(s.InputVector(), Vec3(0));
  EXPECT_EQ(on<RectTransform>("JoystickKnob").anchoredPosition, Vec2(0, 0));
}

TEST_F(TouchControlsTest, StickFallsBackToTheKeyboardOnlyAtExactlyZero) {
  game::JoystickVirtual& s = stick();
  frameWith([](InputState& in) {
    in.setScriptAxis("Horizontal", 1);
    in.setScriptAxis("Vertical", -1);
  });
  EXPECT_EQ(s.Horizontal(), 1);
  EXPECT_EQ(s.Vertical(), -1);
  // No frame runs in between, so the axes are still 1 and -1. Even a tilt of 0.001 wins over them:
  // the stick has no dead zone, and the two sources are not added up.
  s._inputVector = Vec3(0.001f, 0, -0.002f);
  EXPECT_FLOAT_EQ(s.Horizontal(), 0.001f);
  EXPECT_FLOAT_EQ(s.Vertical(), -0.002f);
}

TEST_F(TouchControlsTest, TouchFieldFollowsTheMouseAndRestsAfterRelease) {
  game::Touchfield& field = on<game::Touchfield>("Touch");
  PointerEventData e;
  // With the mouse's pointer id the field follows the mouse position rather than a touch.
  e.pointerId = kMousePointerId;
  e.position = {800, 300};
  frameWith([&](InputState& in) {
    in.setMousePosition({800, 300});
    field.OnPointerDown(e);
  });
  EXPECT_EQ(field.TouchDistance, Vec2(0, 0));
  // The distance is measured from the last frame, not from the press: 830 - 800 = 30 and 290 - 300
  // = -10. The same position again gives zero, and the next move counts from 830, 290.
  frameWith([](InputState& in) { in.setMousePosition({830, 290}); });
  EXPECT_EQ(field.TouchDistance, Vec2(30, -10));
  frameWith([](InputState& in) { in.setMousePosition({830, 290}); });
  EXPECT_EQ(field.TouchDistance, Vec2(0, 0));
  frameWith([](InputState& in) { in.setMousePosition({850, 300}); });
  EXPECT_EQ(field.TouchDistance, Vec2(20, 10));
  field.OnPointerUp(e);
  frameWith([](InputState& in) { in.setMousePosition({900, 400}); });
  EXPECT_EQ(field.TouchDistance, Vec2(0, 0));
  EXPECT_EQ(KorvInput::GetAxis(KorvInput::RotateHorizontal), 0);
}

// When finger 0 lifts, finger 1 may move up in the list of touches. The field has to find its
// finger by id, not by its place there, or the look would stop or jump.
TEST_F(TouchControlsTest, TouchFieldKeepsItsFingerWhenAnEarlierFingerLifts) {
  const Vec2 look = openLookPoint(), stickAt = onBackground(0.5f, 0.5f);
  frameWith([&](InputState& in) { in.touch(0, TouchPhase::Began, stickAt); });
  frameWith([&](InputState& in) { in.touch(1, TouchPhase::Began, look); });
  frameWith([&](InputState& in) { in.touch(0, TouchPhase::Ended, stickAt); });
  frameWith([&](InputState& in) { in.touch(1, TouchPhase::Moved, look + Vec2(10, 0)); });
  EXPECT_EQ(on<game::Touchfield>("Touch").TouchDistance, Vec2(10, 0));
  // Ten pixels of drag read as 2, a factor of 0.2.
  EXPECT_FLOAT_EQ(KorvInput::GetAxis(KorvInput::RotateHorizontal), 2);
}

TEST_F(TouchControlsTest, HidingControlsReleasesThem) {
  // A hidden control never gets its pointer up; it must not stay held unseen.
  game::ButtonVirtual& jump = button("JumpButton");
  game::JoystickVirtual& s = stick();
  jump.OnPointerDown({});
  PointerEventData e;
  e.position = onBackground(1, 0.5f);
  s.OnPointerDown(e);
  frame();
  // Both controls must really be held first, otherwise the release checks below would pass without
  // testing anything.
  ASSERT_TRUE(KorvInput::GetButton(KorvInput::JumpButton));
  ASSERT_NEAR(KorvInput::GetAxis(KorvInput::MoveHorizontal), 1, 1e-3);
  // Switching off this one object reaches both the button and the stick, and their state must be
  // cleared at once, before another frame runs.
  object("MobileButtons").setActive(false);
  EXPECT_FALSE(jump.IsPressed);
  EXPECT_FALSE(jump.IsPressedVisual);
  EXPECT_FALSE(s.IsPressed);
  EXPECT_EQ(s.InputVector(), Vec3(0));
  // The release a finger lifting would have given is seen once, hidden or not.
  frame();
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::JumpButton));
  EXPECT_TRUE(KorvInput::GetButtonUp(KorvInput::JumpButton));
  frame();
  EXPECT_FALSE(KorvInput::GetButtonUp(KorvInput::JumpButton));
  // Showing the controls again must bring back neither the old press nor a second release.
  object("MobileButtons").setActive(true);
  frame();
  EXPECT_FALSE(KorvInput::GetButton(KorvInput::JumpButton));
  EXPECT_FALSE(KorvInput::GetButtonUp(KorvInput::JumpButton));
  EXPECT_EQ(KorvInput::GetAxis(KorvInput::MoveHorizontal), 0);
}
