// The Hub's attractions walked into as a player would, from a few metres away: a trampoline and
// the bounce pad throw the character up as a ragdoll and it gets up again, the pool drowns it and
// the level reloads, and the portal leads to the Yard and its portal back out in front of it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/Scenes.h"
#include "content/character/PlayerCharacter.h"
#include "content/hub/HubAttractions.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/character/AdvancedRagdollController.h"
#include "game/character/ThirdPersonController.h"
#include "game/motorbike/BikeCamera.h"
#include "tests/support/InputFeed.h"

using namespace engine;
using game::AdvancedRagdollController;
using game::ThirdPersonController;
using State = AdvancedRagdollController::RagdollState;

namespace {

class HubLevelFlow : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.02;  // a busy phone's frame

  void SetUp() override {
    content::registerScenes(rt.scenes());
    rt.loadSceneNow("Hub");
    frames(5);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kDt);
  }
  void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }
  ThirdPersonController& player() {
    return *rt.scene().findIncludingInactive(content::kPlayerCharacterName)->getComponent<ThirdPersonController>();
  }
  AdvancedRagdollController& ragdoll() { return *player().getComponent<AdvancedRagdollController>(); }
  // Puts the player down at a spot, standing still.
  void placeAt(Vec3 p) {
    ThirdPersonController& c = player();
    c.transform().setPosition(p);
    c.rb->setPosition(p);
    c.rb->setVelocity(Vec3(0));
    frames(10);
  }
  // Steers toward a point relative to the camera, as the stick would, until `until` holds, the
  // point is reached or the time runs out; true when `until` held.
  template <class F>
  bool walkToward(Vec3 goal, F until, double maxSeconds = 20) {
    bool met = false;
    for (int i = 0; i < static_cast<int>(maxSeconds / kDt) && !met; ++i) {
      ThirdPersonController& c = player();
      const Vec3 to = goal - c.transform().position();
      if (std::hypot(to.x, to.z) < 0.3f) break;
      const float wanted = std::atan2(to.x, to.z) * kRad2Deg;
      const float input = (wanted - c.MyCamera->transform().eulerAngles().y) * kDeg2Rad;
      rt.input().setScriptAxis("Horizontal", std::sin(input));
      rt.input().setScriptAxis("Vertical", std::cos(input));
      frames(1);
      met = until();
    }
    rt.input().setScriptAxis("Horizontal", 0);
    rt.input().setScriptAxis("Vertical", 0);
    return met;
  }
  Vec3 at(const char* name) { return rt.scene().find(name)->transform().position(); }
  Runtime rt{RuntimeOptions::quiet()};
  testsupport::Keys& keys = rt.addSystem(std::make_unique<testsupport::Keys>(rt.input()));
};

TEST_F(HubLevelFlow, TrampolinesAndTheBouncePadThrowTheWalkerUpAndItGetsUpAgain) {
  struct Case {
    const char* name;
    float lowestThrow;  // metres the hips rise at least above the ground
  } cases[] = {{"Trampoline2", 1.5f}, {content::kBouncePadName, 3.5f}};
  for (const Case& k : cases) {
    SetUp();
    Vec3 centre = at(k.name);
    placeAt(Vec3(centre.x, 0.1f, centre.z - 6));
    ASSERT_TRUE(walkToward(Vec3(centre.x, 0, centre.z), [&] { return ragdoll().State == State::Ragdolled; })) << k.name;
    float highest = -1e9f;
    for (int i = 0; i < 100; ++i) {
      frames(1);
      highest = std::max(highest, ragdoll().Hips->position().y);
    }
    EXPECT_GT(highest, k.lowestThrow) << k.name;
    for (int i = 0; i < 1000 && player().DisableAllMove; ++i) frames(1);
    EXPECT_FALSE(player().DisableAllMove) << k.name;
    EXPECT_EQ(ragdoll().State, State::Animated) << k.name;
    EXPECT_EQ(player().Health, 100) << k.name;
    EXPECT_NEAR(player().transform().up().y, 1, 1e-4f) << k.name;
  }
}

TEST_F(HubLevelFlow, GOnAMotorbikeResetsTheBikeAndNeverThrowsTheRider) {
  frames(150);  // the bikes settle in their bays
  const Vec3 bike = at("Moto3");
  placeAt(Vec3(bike.x - 0.9f, 0.1f, bike.z));
  auto press = [&](auto set) {
    set(true);
    frames(1);
    set(false);
    frames(1);
  };
  press([&](bool down) { rt.input().setScriptButton("Interact", down); });
  ASSERT_FALSE(player().object().activeSelf());  // riding: the character is put away
  game::BikeCamera* hud = rt.scene().findObjectOfType<game::BikeCamera>();
  ASSERT_TRUE(hud);
  press([&](bool down) { keys.pending.push_back({Key::G, down}); });
  EXPECT_GT(hud->restTime, 0);
  EXPECT_EQ(ragdoll().State, State::Animated);
  press([&](bool down) { rt.input().setScriptButton("Interact", down); });
  ASSERT_TRUE(player().object().activeSelf());
  seconds(1);
  EXPECT_EQ(ragdoll().State, State::Animated);
  EXPECT_FALSE(player().DisableAllMove);
}

TEST_F(HubLevelFlow, ThePoolDrownsThePlayerAndTheLevelStartsAgainFourSecondsLater) {
  const Vec3 water = at(content::kWaterName);
  placeAt(Vec3(water.x, 0.1f, water.z - 20));  // at the foot of the ramp up to the deck
  ASSERT_TRUE(walkToward(
      Vec3(water.x, 0, water.z), [&] { return player().IsDead; }, 30));
  EXPECT_GE(rt.log().count("Killed by Dead Zone"), 1u);
  EXPECT_LT(Time::timeScale(), 0.2f);  // the slow motion of the death
  const Scene* drowned = &rt.scene();
  const double died = rt.clock().timeExact();
  while (&rt.scene() == drowned && rt.clock().timeExact() < died + 10) frames(1);
  EXPECT_NEAR(rt.clock().timeExact() - died, 4, 0.05);  // game seconds, stretched by the slow motion
  EXPECT_EQ(rt.scene().name(), "Hub");
  EXPECT_LT(Time::timeSinceLevelLoad(), 0.05f);
  frames(2);
  EXPECT_FALSE(player().IsDead);
  EXPECT_LT(distance(player().transform().position(), at(content::kSpawnPointName)), 0.5f);
}

TEST_F(HubLevelFlow, ThePortalLeadsToTheYardAndItsPortalBackOutInFrontOfIt) {
  const Vec3 portal = at(content::kPortalToYardName);
  placeAt(Vec3(portal.x, 0.1f, portal.z - 8));
  ASSERT_TRUE(walkToward(Vec3(portal.x, 0, portal.z + 2), [&] { return rt.scene().name() == "Yard"; }));
  frames(5);
  EXPECT_EQ(rt.previousSceneName(), "Hub");
  EXPECT_LT(distance(player().transform().position(), at(content::kSpawnPointName)), 1.0f);
  ASSERT_TRUE(player().MyCamera);

  const Vec3 back = at("PortalToHub");
  ASSERT_TRUE(walkToward(
      Vec3(back.x, 0, back.z + 2), [&] { return rt.scene().name() == "Hub"; }, 60));
  frames(5);
  const Vec3 arrival = at("SpawnPoint Yard");
  EXPECT_LT(distance(player().transform().position(), arrival), 0.5f);
  EXPECT_GT(distance(arrival, at(content::kPortalToYardName)), 3);  // clear of the way back in
  EXPECT_EQ(rt.scene().name(), "Hub");
}

}  // namespace
