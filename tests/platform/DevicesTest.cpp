// Device input through SDL's event queue: keys, mouse, wheel, touches, the mouse as a finger,
// game controllers (SDL's virtual joystick), and the default bindings they drive.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/SdlDevices.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// Feeds made-up SDL events to a Runtime that has an SdlDevices system. The helpers only queue
// events; frame() lets the system read them, so a test pushes first, runs a frame and then checks
// the state. Events pushed before the same frame() arrive together.
class Devices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected positions depend on this size: touch fractions are scaled by it, and its height
    // turns SDL's downward y into an upward one.
    rt.input().setScreenSize({1280, 720});
    // The Runtime owns the system; this pointer only borrows it and is valid as long as rt is.
    devices = &rt.addSystem(std::make_unique<SdlDevices>(rt));
    rt.loadSceneNow("t", [](Scene&) {});
  }
  // SDL copies the event into its queue, so passing a local one is fine. The call returns 1 only
  // when the event was queued; 0 means that a filter dropped it. A failed ASSERT leaves this
  // helper but not the test that called it.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the scancode is set and the key symbol stays zero, so these tests cover the mapping by
    // physical key.
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    push(e);
  }
  void mouseButton(int button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  // The position and the relative motion are separate fields that SDL would fill in together. Here
  // the caller must supply both, and nothing checks that they agree.
  void motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    push(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downward.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  void frame() { rt.frame(kDt); }

  Runtime rt;
  SdlDevices* devices = nullptr;
};

}  // namespace

TEST(DeviceTables, ScancodesMouseAndControllerMap) {
  struct Case {
    SDL_Scancode sc;
    Key key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_A, Key::A},
      {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_1, Key::Alpha1},
      {SDL_SCANCODE_0, Key::Alpha0},
      {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_LSHIFT, Key::LeftShift},
      {SDL_SCANCODE_LCTRL, Key::LeftControl},
      {SDL_SCANCODE_SPACE, Key::Space},
      {SDL_SCANCODE_UP, Key::UpArrow},
      {SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDL_SCANCODE_RETURN, Key::Return},
      {SDL_SCANCODE_F, Key::F},
      {SDL_SCANCODE_CAPSLOCK, Key::None},
  };
  // Caps Lock stands in the table for a scancode without a key of its own, which must give None.
  for (const Case& c : cases) EXPECT_EQ(SdlDevices::keyFromScancode(c.sc), c.key) << SDL_GetScancodeName(c.sc);
  EXPECT_EQ(SdlDevices::mouseButtonKey(SDL_BUTTON_LEFT), Key::Mouse0);
  EXPECT_EQ(SdlDevices::mouseButtonKey(SDL_BUTTON_RIGHT), Key::Mouse1);
  EXPECT_EQ(SdlDevices::mouseButtonKey(SDL_BUTTON_MIDDLE), Key::Mouse2);
  // The expected axis numbers 3 and 5 are the positions of these axes in SDL's own enumeration.
  EXPECT_EQ(SdlDevices::gamepadAxis(SDL_CONTROLLER_AXIS_RIGHTY), 3);
  EXPECT_EQ(SdlDevices::gamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 5);
  EXPECT_EQ(SdlDevices::gamepadButton(SDL_CONTROLLER_BUTTON_A), joystickKey(0));
  EXPECT_EQ(SdlDevices::gamepadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), joystickKey(14));
  // BUTTON_MAX is one past the last real button, so it checks the upper bound of the lookup.
  EXPECT_EQ(SdlDevices::gamepadButton(SDL_CONTROLLER_BUTTON_MAX), Key::None);
}

TEST(DeviceTables, DefaultSettingsNameEveryAxisAndButton) {
  InputState in;
  for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Crouch", "Fire1",
                           "Fire2", "Jump", "Run", "Roll", "Reload", "Interact", "Next", "Previous"})
    EXPECT_TRUE(in.hasAxis(name)) << name;
  // "Press [F] to ..." is the game's prompt.
  in.setKey(Key::F, true);
  // There is no Runtime here to run frames, so the axes are brought up to date by hand after the
  // key is set.
  in.updateAxes(0.016f);
  EXPECT_TRUE(in.getButton("Interact"));
}

TEST_F(Devices, KeysDriveRawStateAndNamedAxes) {
  key(SDL_SCANCODE_W, true);
  key(SDL_SCANCODE_LSHIFT, true);
  frame();
  EXPECT_TRUE(Input::getKeyDown(Key::W));
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 1);
  EXPECT_TRUE(Input::getButton("Run"));
  key(SDL_SCANCODE_W, true, true);  // auto-repeat is not a new press
  frame();
  EXPECT_FALSE(Input::getKeyDown(Key::W));
  EXPECT_TRUE(Input::getKey(Key::W));
  key(SDL_SCANCODE_W, false);
  frame();
  EXPECT_TRUE(Input::getKeyUp(Key::W));
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0);
}

TEST_F(Devices, MousePositionDeltaButtonsAndWheel) {
  // With a height of 720, y = 50 becomes 720 - 50 = 670, and the relative motion of -3 becomes +3.
  motion(100, 50, 5, -3);
  mouseButton(SDL_BUTTON_LEFT, true, 100, 50);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = 2;
  push(w);
  frame();
  // Positions count from the lower-left corner; moving up is a positive delta.
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 670));
  EXPECT_EQ(rt.input().mouseDelta(), Vec2(5, 3));
  // The default axes scale by 0.1: a motion of 5 gives 0.5, 3 gives 0.3, and 2 wheel steps give
  // 0.2.
  EXPECT_NEAR(Input::getAxis("Mouse X"), 0.5f, 1e-5f);
  EXPECT_NEAR(Input::getAxis("Mouse Y"), 0.3f, 1e-5f);
  EXPECT_NEAR(Input::getAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getButton("Fire1"));
  EXPECT_EQ(Input::touchCount(), 0);  // the mouse is no finger on the desktop
  // A frame without events clears the motion, which belongs to one frame, but keeps the button,
  // which is held until its release event.
  frame();
  EXPECT_EQ(rt.input().mouseDelta(), Vec2(0));
  EXPECT_TRUE(Input::getMouseButton(0));
}

TEST_F(Devices, TouchesKeepSmallStableIndices) {
  // SDL's finger ids can be any number; the game sees 0 and 1 instead, in the order the fingers
  // went down.
  finger(SDL_FINGERDOWN, 1000, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 2000, 0.25f, 0.75f);
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(640, 360));
  EXPECT_EQ(Input::getTouch(1).fingerId, 1);
  // 0.25 * 1280 = 320 and (1 - 0.75) * 720 = 180.
  EXPECT_EQ(Input::getTouch(1).position, Vec2(320, 180));
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
  finger(SDL_FINGERUP, 1000, 0.5f, 0.5f);
  finger(SDL_FINGERMOTION, 2000, 0.3f, 0.75f);
  frame();
  // A lifted finger stays in the list for one more frame, so the game can see its Ended phase.
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Moved);
  // The finger moved from 0.25 to 0.3 of the width: 384 - 320 = 64 pixels.
  EXPECT_EQ(Input::getTouch(1).deltaPosition.x, 64);
  // A new finger takes the lowest free number; the one still down keeps its own.
  finger(SDL_FINGERDOWN, 3000, 0.9f, 0.1f);
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // List position and finger number are different things: the finger still down moves up to
  // position 0 but keeps number 1, while the new one comes second with the freed number 0.
  EXPECT_EQ(Input::getTouch(0).fingerId, 1);
  EXPECT_EQ(Input::getTouch(1).fingerId, 0);
  EXPECT_EQ(Input::getTouch(1).position, Vec2(1152, 648));
}

TEST_F(Devices, MobileModeMakesTheMouseOneFinger) {
  // Off by default, as the desktop mouse test shows with its touch count of 0.
  rt.input().mouseAsTouch = true;
  mouseButton(SDL_BUTTON_LEFT, true, 200, 100);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(200, 620));
  motion(210, 90, 10, -10);
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  // From (200, 620) to (210, 630): the y of 90 is flipped to 720 - 90, so moving up the window
  // gives a positive delta.
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(10, 10));
  mouseButton(SDL_BUTTON_LEFT, false, 210, 90);
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  motion(300, 300, 90, 210);  // moving without the button is no touch
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Devices, EscapeFreesALockedCursorUntilTheNextClick) {
  key(SDL_SCANCODE_ESCAPE, true);  // nothing to free yet
  frame();
  EXPECT_FALSE(devices->cursorReleased());
  key(SDL_SCANCODE_ESCAPE, false);
  // The lock is requested through the input state, and a frame runs before the next Escape so that
  // the devices see both the lock and the key's release.
  rt.input().cursorLock = CursorLock::Locked;
  rt.input().cursorVisible = false;
  frame();
  key(SDL_SCANCODE_ESCAPE, true);
  frame();
  EXPECT_TRUE(devices->cursorReleased());
  EXPECT_TRUE(Input::getKey(Key::Escape));  // the game still sees the key
  // The release is kept by the devices alone. The lock the game asked for stays in place, so the
  // next click can bring it back without the game doing anything.
  EXPECT_EQ(rt.input().cursorLock, CursorLock::Locked);
  key(SDL_SCANCODE_ESCAPE, false);
  mouseButton(SDL_BUTTON_LEFT, true, 640, 360);
  frame();
  EXPECT_FALSE(devices->cursorReleased());
}

TEST_F(Devices, WindowCloseQuits) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  frame();
  EXPECT_TRUE(rt.quitRequested());
}

// No controller is opened here: the events are written by hand, so the mapping is tested without
// SDL's joystick support.
TEST_F(Devices, ControllerEventsMapToSticksTriggersAndButtons) {
  auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = v;
    push(e);
  };
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // SDL reports a stick pushed forward as negative, so the sign has to be turned to give Vertical
  // +1.
  axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // stick pushed forward
  axis(SDL_CONTROLLER_AXIS_RIGHTX, -16384);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  push(b);
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1);
  // Half deflection to the left is -0.5, and the stick's look axis multiplies by 3, giving -1.5.
  EXPECT_NEAR(Input::getAxis("Mouse X"), -1.5f, 1e-3f);
  EXPECT_TRUE(Input::getButton("Fire1"));
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  // A trigger let go to 45% is still held (hysteresis); at 30% it is released.
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 14700);
  // 14700 / 32767 is about 0.449 and 9800 / 32767 about 0.299, so the release point must lie
  // between these two values.
  frame();
  EXPECT_TRUE(Input::getButton("Fire1"));
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 9800);
  frame();
  EXPECT_FALSE(Input::getButton("Fire1"));
  EXPECT_TRUE(Input::getButtonUp("Fire1"));
}

TEST_F(Devices, VirtualGamepadThroughSdl) {
  SDL_VirtualJoystickDesc desc;
  // Clears the fields that are not set below, including the optional callbacks, which would
  // otherwise hold stray pointers.
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  // SDL can be built without virtual joysticks, so failing to attach one skips the test instead of
  // failing it.
  if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  // The setters below need an open joystick handle. This one belongs to the test and is separate
  // from the controller that the devices open.
  SDL_Joystick* joy = SDL_JoystickOpen(index);
  ASSERT_NE(joy, nullptr) << SDL_GetError();
  frame();  // the device-added event opens it as a controller
  ASSERT_EQ(devices->openControllers(), 1);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_Y, 1);
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -1);
  EXPECT_NEAR(Input::getAxis("Mouse Y"), -3, 1e-3f);  // stick down looks down
  EXPECT_TRUE(Input::getButton("Interact"));
  SDL_JoystickClose(joy);
  SDL_JoystickDetachVirtual(index);
  frame();
  // Unplugging must also clear what the pad last reported: the stick was still fully left when it
  // was detached, and Horizontal has to return to 0.
  EXPECT_EQ(devices->openControllers(), 0);
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0);
}
