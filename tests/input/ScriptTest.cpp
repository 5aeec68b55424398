// Input scripts and recordings: every number checked, every event kind written and read back
// unchanged, and the device pass's writes seen by a recording tap replay to the same state.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "engine/input/Script.h"

using namespace engine;

namespace {

// One script that must be refused. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits or underscores. The text is a whole script and may have good lines
// before the bad one. The error is compared in full, line number included.
struct BadLine {
  const char* name;
  const char* text;
  const char* error;
};

std::string caseName(const ::testing::TestParamInfo<BadLine>& info) { return info.param.name; }

class ScriptBadLine : public ::testing::TestWithParam<BadLine> {};

// Folds whatever InputState::hash feeds in into one number, so two states can be compared without
// listing their fields. A field that hash leaves out would not be noticed by a test that relies on
// this.
uint64_t inputHash(const InputState& in) {
  StateHash h;
  in.hash(h);
  return h.digest();
}

InputEvent keyEvent(Key k, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = k;
  e.down = down;
  return e;
}

}  // namespace

// Out of range, not finite or not a number at all: the line is refused with its number.
TEST_P(ScriptBadLine, IsRefusedWithItsLineNumber) {
  auto r = parseInputScript(GetParam().text);
  EXPECT_EQ(r.error, GetParam().error);
  // Good lines ahead of the bad one are dropped too: TimeNan starts with a valid key line and
  // HashNotHex with a valid frame line, yet both lists must come back empty.
  EXPECT_TRUE(r.events.empty());
  EXPECT_TRUE(r.frames.empty());
}

// Many rows sit just past a limit: touch id 1000 against 999, 17 hex digits against 16, gamepad
// axis 6 against 5. Others fit one type but not the next: 1e39 is a fine double but beyond a
// float, whose largest value is about 3.4e38, and 1e999 is beyond a double as well.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ScriptBadLine,
    ::testing::Values(
        BadLine{"JoystickButtonBeyondInt", "0 key joystick button 99999999999 down\n",
                "line 1: unknown key \"joystick button 99999999999\""},
        BadLine{"JoystickButtonBeyondPad", "0 key joy button 20 down\n", "line 1: unknown key \"joy button 20\""},
        BadLine{"TimeNan", "0 key W down\nnan key W up\n",
                "line 2: expected a time in seconds from 0 to 1000000, got \"nan\""},
        BadLine{"TimeInf", "inf key W up\n", "line 1: expected a time in seconds from 0 to 1000000, got \"inf\""},
        BadLine{"TimeHuge", "1e308 key W up\n", "line 1: expected a time in seconds from 0 to 1000000, got \"1e308\""},
        BadLine{"TimeBeyondDouble", "1e999 key W up\n",
                "line 1: expected a time in seconds from 0 to 1000000, got \"1e999\""},
        BadLine{"TouchIdHuge", "0 touch 1e300 down 1 2\n", "line 1: touch id must be a whole number from 0 to 999"},
        BadLine{"TouchIdFraction", "0 touch 1.5 down 1 2\n", "line 1: touch id must be a whole number from 0 to 999"},
        BadLine{"TouchIdOfAScriptedPress", "0 touch 1000 down 1 2\n",
                "line 1: touch id must be a whole number from 0 to 999"},
        BadLine{"TouchAtNan", "0 touch 0 down nan 2\n", "line 1: touch position must be two numbers"},
        BadLine{"AxisNan", "0 axis Vertical nan\n", "line 1: axis events end with a value"},
        BadLine{"AxisBeyondFloat", "0 axis Vertical 1e39\n", "line 1: axis events end with a value"},
        BadLine{"MouseInf", "0 mouse delta inf 0\n", "line 1: mouse delta events end with two numbers"},
        BadLine{"MouseWhat", "0 mouse wiggle 1 2\n",
                "line 1: mouse events are: mouse position|delta <x> <y> or mouse scroll <value>"},
        BadLine{"GamepadAxisSix", "0 gamepad 6 0.5\n", "line 1: gamepad events are: gamepad <axis 0-5> <value>"},
        BadLine{"ScreenZero", "0 screen 0 720\n",
                "line 1: screen events are: screen <width> <height>, whole pixels from 1 to 16384"},
        BadLine{"FrameNan", "0 frame nan\n", "line 1: frame lines are: frame <seconds from 0 to 3600>"},
        BadLine{"HashNotHex", "0 frame 0.1\n0.1 hash xyz\n", "line 2: hash lines are: hash <up to 16 hex digits>"},
        BadLine{"HashTooLong", "0 frame 0.1\n0.1 hash 00000000000000001\n",
                "line 2: hash lines are: hash <up to 16 hex digits>"},
        BadLine{"HashBeforeAnyFrame", "0 hash 12\n", "line 1: a hash line follows a frame line"}),
    caseName);

// Every kind of event, written as a line and read back: the same event at the same time.
TEST(ScriptLine, EveryEventReadsBackAsWritten) {
  auto make = [](InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
  };
  std::vector<InputEvent> events;
  events.push_back(keyEvent(Key::LeftShift, true));
  events.push_back(keyEvent(Key::JoystickButton19, false));
  InputEvent axis = make(InputEvent::Kind::Axis);
  // The name holds a space, so a reader that took a single word for it would fail. The value 0.1f
  // has no exact binary form and must be written with enough digits to give the same float back.
  axis.name = "Mouse ScrollWheel";
  axis.value = 0.1f;
  events.push_back(axis);
  InputEvent button = make(InputEvent::Kind::Button);
  button.name = "Jump down";  // a name ending like the event does
  button.down = false;
  events.push_back(button);
  for (TouchPhase p :
       {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Canceled}) {
    InputEvent t = make(InputEvent::Kind::Touch);
    // The largest id a script line may carry; 1000 is refused in the table above.
    t.index = 999;
    t.phase = p;
    // The smallest positive float, about 1.4e-45, must come back as itself and not as zero.
    t.position = Vec2(std::numeric_limits<float>::denorm_min(), -1234.5678f);
    events.push_back(t);
  }
  InputEvent ui = make(InputEvent::Kind::Ui);
  ui.name = "RideThrottleButton";
  ui.down = false;
  events.push_back(ui);
  InputEvent mouse = make(InputEvent::Kind::MousePosition);
  mouse.position = Vec2(640.25f, 1e-7f);
  events.push_back(mouse);
  InputEvent delta = make(InputEvent::Kind::MouseDelta);
  // Float comparison treats -0 and 0 as equal, so a lost sign is left for the text comparison at
  // the end of the loop to catch. The other number lies just below the largest float.
  delta.position = Vec2(-0.0f, 3.4e38f);
  events.push_back(delta);
  InputEvent scroll = make(InputEvent::Kind::Scroll);
  scroll.value = -3;
  events.push_back(scroll);
  InputEvent pad = make(InputEvent::Kind::Gamepad);
  pad.index = 5;
  // The float next to -1. Written with six significant digits it would turn into -1.
  pad.value = -0.99999994f;
  events.push_back(pad);
  InputEvent screen = make(InputEvent::Kind::Screen);
  screen.position = Vec2(1920, 1080);
  events.push_back(screen);

  // The small addend changes digits from the twelfth decimal on, so a time written with fewer
  // digits fails the exact comparison below.
  const double time = 1.0 / 3.0 + 1e-12;
  for (const InputEvent& e : events) {
    std::string line = formatScriptLine(time, e);
    auto r = parseInputScript(line + "\n");
    // These two stop the test on a failure, because the lines after them read events[0], which
    // must exist.
    ASSERT_EQ(r.error, "") << line;
    ASSERT_EQ(r.events.size(), 1u) << line;
    EXPECT_EQ(r.events[0].time, time) << line;
    EXPECT_TRUE(r.events[0].input == e) << line;
    // Writing the parsed event again must give the same text, which also shows differences that
    // the event's own comparison counts as equal.
    EXPECT_EQ(formatScriptLine(r.events[0].time, r.events[0].input), line);
  }
}

// A recording's frame and hash lines: each event and hash belongs to the frame line before it,
// and a plain script run leaves both out.
TEST(ScriptLine, RecordingLinesNumberTheirFrames) {
  // Two frames: the first has a key press and a hash, the second only the release. Frames count
  // from 0, so the press and the hash belong to frame 0 and the release to frame 1.
  std::string text = formatFrameLine(0.02, 0.02) + "\n" + formatScriptLine(0.02, keyEvent(Key::W, true)) + "\n" +
                     formatHashLine(0.02, 0xabcull) + "\n" + formatFrameLine(0.04, 0.02) + "\n" +
                     formatScriptLine(0.04, keyEvent(Key::W, false)) + "\n";
  auto r = parseInputScript(text);
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.frames.size(), 2u);
  // The second frame starts at 0.04 but lasts 0.02, so this would fail if the line's time were
  // taken for its length.
  EXPECT_EQ(r.frames[1].dt, 0.02);
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0].frame, 0);
  EXPECT_EQ(r.events[1].frame, 1);
  ASSERT_EQ(r.hashes.size(), 1u);
  EXPECT_EQ(r.hashes[0].hash, 0xabcull);
  EXPECT_EQ(r.hashes[0].frame, 0);
  // The hash is padded to 16 digits: abc has three, so thirteen zeros go in front.
  EXPECT_EQ(formatHashLine(0.02, 0xabcull), "0.02 hash 0000000000000abc");
}

// What the device pass writes, and nothing game code writes later in the frame, reaches the tap;
// applying the tapped events to a fresh state gives the same state.
TEST(InputTap, SeesTheDevicePassAndReplaysToTheSameState) {
  Runtime rt(RuntimeOptions::quiet());
  InputState& live = rt.input();
  std::vector<InputEvent> tapped;
  // Set before the frame begins, so that no write of the device pass is missed.
  live.setTap([&](const InputEvent& e) { tapped.push_back(e); });
  live.beginFrame();
  live.setKey(Key::W, true);
  live.setKey(Key::W, false);  // down and up in one frame
  live.addMouseDelta(Vec2(3, -2));
  live.setMousePosition(Vec2(100, 200));
  live.addScroll(1);
  live.setGamepadAxis(2, 0.5f);
  live.touch(0, TouchPhase::Began, Vec2(10, 10));
  live.setScriptAxis("Horizontal", -1);
  live.setScriptButton("Jump", true);
  live.queueUiPress({"JumpButton", true});
  // Relies on 1280 by 720 being the size the state starts with; with another one this call would
  // be tapped and the count below would be 12.
  live.setScreenSize(Vec2(1280, 720));  // unchanged: nothing to record
  live.setScreenSize(Vec2(800, 600));
  live.updateAxes(1.0f / 60);
  live.setScriptAxis("Vertical", 1);  // game code after the device pass
  // Two key changes, mouse delta, mouse position, scroll, gamepad, touch, axis, button, UI press
  // and one screen size make 11. The unchanged size and the axis set after updateAxes are left
  // out.
  EXPECT_EQ(tapped.size(), 11u);

  // The replay must keep the live order: begin the frame, apply the events, then update the axes
  // with the same step. The late Vertical write is repeated by hand because the tap left it out;
  // without it the hashes would differ.
  InputState replayed;
  replayed.beginFrame();
  for (const InputEvent& e : tapped) replayed.apply(e);
  replayed.updateAxes(1.0f / 60);
  replayed.setScriptAxis("Vertical", 1);
  EXPECT_EQ(inputHash(replayed), inputHash(live));
  // W was pressed and let go within the frame, so the release is seen only if both key events were
  // kept, not just the key's final state.
  EXPECT_TRUE(replayed.getKeyUp(Key::W));
  EXPECT_EQ(replayed.takeUiPresses().size(), 1u);
  EXPECT_EQ(replayed.screenSize(), Vec2(800, 600));
}
