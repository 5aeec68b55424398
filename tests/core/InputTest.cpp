/*
 * Feeds keys, gamepad, mouse, script values and touches into an InputState and reads them back as
 * named axes and buttons, then checks key names and the script parser. The fixture's state is
 * separate from its Runtime, so each test plays the frame loop itself: events go in, frame() works
 * out the axes, and next() begins the following frame. The runtime supplies the log that warnings
 * go to.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Script.h"

using namespace engine;

namespace {

struct InputFixture : ::testing::Test {
  InputState in;
  Runtime rt{RuntimeOptions::quiet()};
  void frame(float dt = 0.1f) { in.updateAxes(dt); }
  void next() { in.beginFrame(); }
};

}  // namespace

TEST_F(InputFixture, KeyAxesEaseWithSensitivityAndGravityAndSnapOnReversal) {
  // Sensitivity 3 and gravity 3 per second, frames of 0.1 s.
  in.setKey(Key::D, true);
  // Each frame adds 3 * 0.1 = 0.3; the fourth would reach 1.2 and is held at 1. The raw axis skips
  // the easing and reads 1 from the first frame.
  const float rising[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
  for (float expect : rising) {
    frame();
    EXPECT_NEAR(in.getAxis("Horizontal"), expect, 1e-5f);
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
    next();
  }
  in.setKey(Key::D, false);
  frame();
  // Gravity takes off the same 0.3: 1.0 - 0.3 = 0.7.
  EXPECT_NEAR(in.getAxis("Horizontal"), 0.7f, 1e-5f);
  next();
  // Reversing snaps through zero first.
  in.setKey(Key::LeftArrow, true);
  frame();
  // The left arrow drives the same axis as D. From 0.7 the value drops to 0 and then eases to
  // -0.3; without the snap it would read 0.4.
  EXPECT_NEAR(in.getAxis("Horizontal"), -0.3f, 1e-5f);
}

TEST_F(InputFixture, ButtonsAndKeysReportTheFrameTheyChange) {
  in.setKey(Key::Space, true);
  frame();
  EXPECT_TRUE(in.getButtonDown("Jump"));
  EXPECT_TRUE(in.getButton("Jump"));
  EXPECT_TRUE(in.getKeyDown(Key::Space));
  next();
  // No new event arrives for Space, so the press is no longer reported as new but the button is
  // still held.
  frame();
  EXPECT_FALSE(in.getButtonDown("Jump"));
  EXPECT_TRUE(in.getButton("Jump"));
  next();
  in.setKey(Key::Space, false);
  frame();
  EXPECT_TRUE(in.getButtonUp("Jump"));
  EXPECT_TRUE(in.getKeyUp(Key::Space));
  EXPECT_FALSE(in.getButton("Jump"));
  // A press and release inside one frame still counts as down and up.
  next();
  in.setKey(Key::F, true);
  in.setKey(Key::F, false);
  frame();
  EXPECT_TRUE(in.getKeyDown(Key::F));
  EXPECT_TRUE(in.getKeyUp(Key::F));
}

TEST_F(InputFixture, EveryNamedAxisAndButtonOfTheGameIsSetUp) {
  for (const char* n : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Crouch", "Fire1", "Fire2",
                        "Jump", "Run", "Roll", "Reload", "Interact", "Next", "Previous"})
    EXPECT_TRUE(in.hasAxis(n)) << n;
  EXPECT_EQ(in.getAxis("Nope"), 0);
  EXPECT_FALSE(in.getButton("Nope"));
  // Both lookups of the unknown name together leave one warning, so a lookup repeated every frame
  // does not flood the log.
  EXPECT_EQ(rt.log().count("Input axis or button \"Nope\" is not set up"), 1u);
}

TEST_F(InputFixture, GamepadStickMouseAndScriptFeedTheSameAxes) {
  // A stick pushed up reports a negative value, so the Vertical axis turns the sign round.
  in.setGamepadAxis(1, -0.8f);  // stick pushed up
  in.setGamepadAxis(0, 0.1f);   // inside the dead zone
  frame();
  EXPECT_NEAR(in.getAxis("Vertical"), 0.8f, 1e-5f);
  EXPECT_EQ(in.getAxis("Horizontal"), 0);
  in.addMouseDelta(Vec2(20, -10));
  frame();
  // Mouse movement arrives at a tenth of its size: 20 reads as 2 and -10 as -1.
  EXPECT_NEAR(in.getAxis("Mouse X"), 2.0f, 1e-5f);
  EXPECT_NEAR(in.getAxis("Mouse Y"), -1.0f, 1e-5f);
  next();
  in.setScriptAxis("Horizontal", -1);
  in.setScriptButton("Interact", true);
  frame();
  // A scripted axis takes its full value at once, where a key would have eased to -0.3 in this
  // frame.
  EXPECT_EQ(in.getAxis("Horizontal"), -1);
  EXPECT_TRUE(in.getButtonDown("Interact"));
}

TEST_F(InputFixture, TouchesKeepTheirIndexWhileDown) {
  in.touch(0, TouchPhase::Began, Vec2(10, 10));
  in.touch(1, TouchPhase::Began, Vec2(50, 50));
  ASSERT_EQ(in.touchCount(), 2);
  next();
  in.touch(0, TouchPhase::Ended, Vec2(12, 10));
  in.touch(1, TouchPhase::Moved, Vec2(55, 50));
  // Finger 0 keeps its slot in the frame it lifts, so finger 1 is still at index 1. The slot goes
  // at next(), finger 1 moves to index 0, and fingerId is what still identifies it.
  EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(in.getTouch(1).deltaPosition, Vec2(5, 0));
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
  next();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.getTouch(0).fingerId, 1);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
}

TEST(KeyNames, CanonicalAndSpacedNames) {
  EXPECT_EQ(keyFromName("page up"), Key::PageUp);
  EXPECT_EQ(keyFromName("PageDown"), Key::PageDown);
  EXPECT_EQ(keyFromName("left shift"), Key::LeftShift);
  EXPECT_EQ(keyFromName("g"), Key::G);
  EXPECT_EQ(keyFromName("F2"), Key::F2);
  EXPECT_EQ(keyFromName("space"), Key::Space);
  EXPECT_EQ(keyFromName("escape"), Key::Escape);
  EXPECT_EQ(keyFromName("joystick button 3"), Key::JoystickButton3);
  EXPECT_EQ(keyFromName("1"), Key::Alpha1);
  EXPECT_EQ(keyFromName("nonsense"), Key::None);
  // Goes round from key to name and back, so a key whose name is missing or shared with another
  // fails here.
  for (int k = 1; k < kKeyCount; ++k) EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k));
}

TEST(Script, ParsesEveryEventKind) {
  auto r = parseInputScript(
      "# a ride\n"
      "0 key W down\n"
      "0.5 axis Mouse X -0.25   # names with spaces\n"
      "1 button Jump down\n"
      "2 touch 1 move 10 20\n"
      "3 ui ShotButton press\n"
      "1.5 key left shift up\n");
  ASSERT_EQ(r.error, "");
  // The comment line makes no event. The shift event at 1.5 s is written last but lands at index
  // 3, between the events at 1 s and 2 s.
  ASSERT_EQ(r.events.size(), 6u);
  EXPECT_EQ(r.events[0].input.key, Key::W);
  EXPECT_EQ(r.events[1].input.name, "Mouse X");
  EXPECT_FLOAT_EQ(r.events[1].input.value, -0.25f);
  EXPECT_EQ(r.events[3].input.key, Key::LeftShift);  // sorted by time
  EXPECT_FALSE(r.events[3].input.down);
  EXPECT_EQ(r.events[4].input.position, Vec2(10, 20));
  EXPECT_EQ(r.events[5].input.name, "ShotButton");
}

TEST(Script, ReportsTheFirstBadLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"0 key W down\nsoon key W up\n", "line 2: expected a time in seconds from 0 to 1000000, got \"soon\""},
      {"0 key Warp down\n", "line 1: unknown key \"Warp\""},
      {"\n\n0 axis Vertical\n", "line 3: axis events end with a value"},
      {"0 axis Vertical full\n", "line 1: axis events end with a value"},
      {"0 jump now please\n", "line 1: unknown event kind \"jump\""},
      {"0 touch 1 tap 1 2\n", "line 1: touch phase must be down, move or up"},
      {"-1 key W down\n", "line 1: expected a time in seconds from 0 to 1000000, got \"-1\""},
  };
  for (auto& c : cases) {
    auto r = parseInputScript(c.text);
    EXPECT_EQ(r.error, c.error) << c.text;
    // A failed parse gives back no events, not even those of good lines before the bad one, as in
    // the first case.
    EXPECT_TRUE(r.events.empty());
  }
}
