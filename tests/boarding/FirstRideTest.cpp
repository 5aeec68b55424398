// The first minute on a motorbike in the game's Hub, as a new player meets it: empty
// preferences, a frame time a phone gives (50 frames a second), walk into a bay and press F.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Scenes.h"
#include "content/boarding/Boarding.h"
#include "content/character/PlayerCharacter.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/boarding/EnterAndExitMoto.h"
#include "game/boarding/TelportToThis.h"
#include "game/motorbike/BikeControl.h"
#include "tests/support/InputFeed.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.02;  // s

// Starts each test in a freshly loaded Hub with all bikes parked. Tests drive it by setting input
// and then stepping frames.
struct FirstRide : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};  // preferences in memory: a fresh install
  testsupport::Keys* keys = nullptr;

  void SetUp() override {
    auto feed = std::make_unique<testsupport::Keys>(rt.input());
    // The runtime takes ownership of the feed on the next line, so the plain pointer is taken
    // first. It stays valid as long as rt does.
    keys = feed.get();
    rt.addSystem(std::move(feed));
    content::registerScenes(rt.scenes());
    rt.loadSceneNow("Hub");
    seconds(3);  // the parked bikes have settled and switched off
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame; plain truncation would lose one whenever the division
  // lands just under a whole number.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  SceneObject& moto(int n) { return *rt.scene().find("Moto" + std::to_string(n)); }
  game::BikeControl& bike(int n) { return *moto(n).getComponent<game::BikeControl>(); }
  // The character steps into the bay of bike n.
  void walkTo(int n) {
    SceneObject& player = *rt.scene().find(content::kPlayerCharacterName);
    // The bike's exit point serves as the place to stand, because it lies inside the boarding
    // trigger.
    const Vec3 at = moto(n).getComponent<game::EnterAndExitMoto>()->ExitMotoPos->position();
    player.transform().setPosition(at);
    player.getComponent<RigidBody>()->setPosition(at);
    player.getComponent<RigidBody>()->setVelocity(Vec3(0));
    seconds(0.5);
  }
  // Down and up go into separate frames, so code that waits for the release sees it. A press
  // therefore costs two frames of game time.
  void press(Key key) {
    keys->pending.push_back({key, true});
    frames(1);
    keys->pending.push_back({key, false});
    frames(1);
  }
  void pressF() {
    rt.input().setScriptButton("Interact", true);
    frames(1);
    rt.input().setScriptButton("Interact", false);
    frames(1);
  }
  void teleport() { rt.scene().find("TeleportPoint")->getComponent<game::TelportToThis>()->Telport(); }
  // Degrees about the vertical axis: 0 faces +z and 90 faces +x. Pitch does not count.
  float heading(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
  }
  // The remainder wraps the difference into -180 to 180. Headings of 179 and -179 differ by 358,
  // which wraps to -2 and gives an error of 2.
  static float headingError(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }
};

TEST_F(FirstRide, WalkingInAndPressingFLeavesTheParkedBikeWhereItStood) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("Moto" + std::to_string(n));
    walkTo(n);
    const Vec3 parked = moto(n).transform().position();
    const float parkedHeading = heading(moto(n).transform());
    pressF();
    ASSERT_TRUE(bike(n).enabled());
    float moved = 0, fastest = 0, turned = 0;
    // One second of riding without throttle. The largest values are kept, so a jolt that swings
    // back to the start still fails.
    for (int i = 0; i < 50; ++i) {
      frames(1);
      moved = std::max(moved, length(moto(n).transform().position() - parked));
      fastest = std::max(fastest, bike(n).speed);
      turned = std::max(turned, headingError(heading(moto(n).transform()), parkedHeading));
    }
    EXPECT_LT(moved, 0.05f);
    EXPECT_LT(fastest, 1.0f);
    EXPECT_LT(turned, 1.0f);
    // Gets off again, since walkTo for the next bike needs the character on foot.
    pressF();
    ASSERT_FALSE(bike(n).enabled());
  }
}

TEST_F(FirstRide, AFreshInstallWheeliesOnBoost) {
  walkTo(3);
  pressF();
  // Moves to the long straight, which gives room to reach 70.
  teleport();
  seconds(2);
  rt.input().setScriptAxis("Vertical", 1);
  // At most 1000 frames, or 20 s, so a bike that never gets there cannot hang the test.
  for (int i = 0; i < 1000 && bike(3).speed < 70; ++i) frames(1);
  rt.input().setKey(Key::LeftShift, true);
  float wheelie = 0;
  for (int i = 0; i < 125; ++i) {
    frames(1);
    // Keeps the peak over 2.5 s, because the front may already be coming down by the last frame.
    wheelie = std::max(wheelie, bike(3).Wheelie);
  }
  // The test writes neither preference, so these values must have been filled in by the game
  // itself.
  EXPECT_FLOAT_EQ(Prefs::getFloat("HWhelee"), 40);
  EXPECT_EQ(Prefs::getInt("DefWhelee"), 1);
  EXPECT_GT(wheelie, 30);
}

TEST_F(FirstRide, ABikeLeftWithTheThrottleHeldStopsAndKeepsNoDrive) {
  walkTo(3);
  pressF();
  teleport();
  seconds(2);
  rt.input().setScriptAxis("Vertical", 1);
  seconds(4);
  game::BikeControl& b = bike(3);
  // The keyboard axis does not set this up, so it is written by hand to check that getting off
  // clears it too.
  b.accelFwd = 1;  // as the touch throttle would have left it
  pressF();
  ASSERT_FALSE(b.enabled());
  for (const auto& w : b.wheels) {
    EXPECT_EQ(w.collider->motorTorque, 0);
    EXPECT_GT(w.collider->brakeTorque, 0);
  }
  EXPECT_EQ(b.accelFwd, 0);
  EXPECT_FALSE(b.brake);
  EXPECT_FALSE(b.shift);
  const Vec3 left = moto(3).transform().position();
  // The throttle axis stays held through these 12 s and is released only at the end, so the bike
  // must slow down despite it.
  seconds(12);
  EXPECT_LT(length(b.myRigidbody->velocity()), 0.5f) << "rolls to a stop";
  EXPECT_LT(length(moto(3).transform().position() - left), 120.0f);
  rt.input().setScriptAxis("Vertical", 0);
}

TEST_F(FirstRide, TeleportPutsTheBikeOnTheTargetsHeading) {
  walkTo(3);
  pressF();
  rt.input().setScriptAxis("Vertical", 0.6f);
  rt.input().setScriptAxis("Horizontal", 0.8f);
  seconds(3);
  rt.input().setScriptAxis("Vertical", 0);
  rt.input().setScriptAxis("Horizontal", 0);
  Transform& target = rt.scene().find("TeleportPoint")->transform();
  // Without a clear turn first, the heading check after the teleport would pass even if the
  // rotation were never set.
  ASSERT_GT(headingError(heading(moto(3).transform()), heading(target)), 20) << "the ride turned the bike";
  teleport();
  seconds(1);
  EXPECT_LT(headingError(heading(moto(3).transform()), heading(target)), 1);
  EXPECT_LT(length(moto(3).transform().position() - target.position()), 0.5f);
}

TEST_F(FirstRide, BoardingInSlowMotionRidesAtNormalSpeed) {
  walkTo(3);
  const Vec3 parked = moto(3).transform().position();
  press(Key::L);  // releasing L starts the slow motion
  ASSERT_LT(Time::timeScale(), 0.5f);
  pressF();
  ASSERT_TRUE(bike(3).enabled());
  // Boarding itself must restore both the time scale and the fixed step; nothing in the test
  // resets them.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  float fastest = 0;
  for (int i = 0; i < 100; ++i) {
    frames(1);
    fastest = std::max(fastest, bike(3).speed);
  }
  EXPECT_LT(fastest, 1.0f);
  EXPECT_LT(length(moto(3).transform().position() - parked), 0.05f);
}

TEST_F(FirstRide, TheKeyboardBoostDrawsANewRandomStyle) {
  walkTo(3);
  pressF();
  Prefs::setInt("DefWhelee", 8);
  // 0 lies outside the drawn range of 1 to 7, so any value inside it proves that a draw took
  // place.
  Prefs::setInt("Randomy", 0);
  rt.input().setKey(Key::LeftShift, true);
  frames(2);
  const int drawn = Prefs::getInt("Randomy");
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 7);
  rt.input().setKey(Key::LeftShift, false);
}

}  // namespace
