// Level reset and level change: the reload after death, P and Escape, and the transition
// trigger that only the player opens.

#include <gtest/gtest.h>

#include <memory>

#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/character/ThirdPersonController.h"
#include "game/frontend/SceneController.h"
#include "game/frontend/SimpleLevelTransition.h"
#include "tests/support/InputFeed.h"

using namespace engine;
using game::SceneController;
using game::ThirdPersonController;

namespace {

// Counts what enters its object's trigger.
class EnterCounter : public Behaviour {
 public:
  int entered = 0;
  void OnTriggerEnter(Collider&) override { ++entered; }
};

// The constructor only registers the two scenes; "Level" is built in start() and again on each
// reload. A test therefore sets settings and withPlayer before start(), and levelBuilds tells how
// many times the level was built.
struct LevelFlowTest : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  // The runtime owns the system and this is only a reference to it. It must be declared after rt,
  // which its initialiser uses.
  testsupport::Keys& keys = rt.addSystem(std::make_unique<testsupport::Keys>(rt.input()));
  SceneController settings;  // what the scene's controller is given
  bool withPlayer = true;
  int levelBuilds = 0;

  LevelFlowTest() {
    rt.scenes().add("Level", [this](Scene& s) {
      ++levelBuilds;
      SceneObject& ground = s.createObject("Ground");
      // A centre at -0.5 and a height of 1 put the top of the ground at y = 0, where the player is
      // placed.
      ground.transform().setPosition(Vec3(0, -0.5f, 0));
      ground.addComponent<BoxCollider>().size = Vec3(40, 1, 40);
      // The way to "Other", 6 m north.
      SceneObject& portal = s.createObject("Portal");
      portal.transform().setPosition(Vec3(0, 1, 6));
      portal.addComponent<BoxCollider>().isTrigger = true;
      portal.addComponent<game::SimpleLevelTransition>().DesiredLevelName = "Other";
      portal.addComponent<EnterCounter>();
      s.createObject("Main Camera").addComponent<Camera>();
      if (withPlayer) {
        content::addOnFootHud(s, false);
        content::addPlayerCharacter(s, Vec3(0), Quat(1, 0, 0, 0));
      }
      SceneController& c = s.createObject("SceneController").addComponent<SceneController>();
      // The flags are copied while the scene is built, so a later change to settings reaches the
      // controller only with the next load.
      c.ResetLevelWhenPlayerDie = settings.ResetLevelWhenPlayerDie;
      c.ResetLevelWhenPressP = settings.ResetLevelWhenPressP;
      c.ExitGameWhenPressEsc = settings.ExitGameWhenPressEsc;
    });
    rt.scenes().add("Other", [](Scene& s) { s.createObject("Lamp"); });
  }
  void start() {
    rt.loadSceneNow("Level");
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(1.0 / 60);
  }
  // Takes two frames, one with the key down and one with it up, so a second press of the same key
  // counts as new.
  void press(Key k) {
    keys.pending.push_back({k, true});
    frames(1);
    keys.pending.push_back({k, false});
    frames(1);
  }
  // Looked up on each call because a reload replaces the character; a reference kept from before
  // it would dangle.
  ThirdPersonController& player() {
    return *rt.scene().find(content::kPlayerCharacterName)->getComponent<ThirdPersonController>();
  }
};

TEST_F(LevelFlowTest, TheLevelReloadsOnceFourSecondsAfterTheDeath) {
  settings.ResetLevelWhenPlayerDie = true;
  start();
  player().SlowmotionWhenDie = false;
  player().Health = 0;
  frames(1);
  ASSERT_TRUE(player().IsDead);
  const double died = rt.clock().timeExact();
  while (rt.clock().timeExact() < died + 3.95) frames(1);
  EXPECT_EQ(levelBuilds, 1);
  // The loop stopped between 3.95 and 3.97 s after the death. Six frames add 0.1 s, which passes
  // four seconds while the new level is still younger than the 0.1 s checked below.
  frames(6);
  EXPECT_EQ(levelBuilds, 2);
  EXPECT_EQ(rt.scene().name(), "Level");
  EXPECT_FALSE(player().IsDead);
  EXPECT_EQ(player().Health, 100);
  EXPECT_LT(Time::timeSinceLevelLoad(), 0.1f);
  // Ten more seconds, well over twice the delay, would expose a second reload.
  frames(600);
  EXPECT_EQ(levelBuilds, 2);
}

TEST_F(LevelFlowTest, PAndEscapeDoNothingUnlessTheSceneEnablesThem) {
  start();
  press(Key::P);
  press(Key::Escape);
  EXPECT_EQ(levelBuilds, 1);
  EXPECT_FALSE(rt.quitRequested());

  settings.ResetLevelWhenPressP = true;
  settings.ExitGameWhenPressEsc = true;
  start();
  press(Key::P);
  // One build from each start() and one from P.
  EXPECT_EQ(levelBuilds, 3);
  press(Key::Escape);
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(LevelFlowTest, ASceneWithoutACharacterSkipsTheDeathCheck) {
  withPlayer = false;
  settings.ResetLevelWhenPlayerDie = true;
  start();
  // Five seconds, so the four-second reload would have come if the missing character counted as
  // dead.
  frames(300);
  EXPECT_FALSE(rt.scene().find("SceneController")->getComponent<SceneController>()->pl);
  EXPECT_EQ(levelBuilds, 1);
  for (const LogLine& line : rt.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(LevelFlowTest, OnlyThePlayerOpensTheTransition) {
  start();
  SceneObject& crate = rt.scene().createObject("Crate");
  crate.transform().setPosition(Vec3(0, 3, 6));
  crate.addComponent<RigidBody>();
  crate.addComponent<BoxCollider>().size = Vec3(0.5f);
  frames(90);  // it falls through the portal's trigger to the ground
  // Shows that the crate did enter the trigger; otherwise the scene name below would prove
  // nothing.
  EXPECT_GE(rt.scene().find("Portal")->getComponent<EnterCounter>()->entered, 1);
  EXPECT_EQ(rt.scene().name(), "Level");

  Transform& p = player().transform();
  // Puts the player straight into the portal. The transform goes with the old scene, so p must not
  // be used after these frames.
  p.setPosition(Vec3(0, 0, 6));
  frames(2);
  EXPECT_EQ(rt.scene().name(), "Other");
  EXPECT_EQ(rt.previousSceneName(), "Level");
}

}  // namespace
