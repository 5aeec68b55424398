// The character and the HUD join the Hub with one call each.

#include <gtest/gtest.h>

#include "content/character/PlayerCharacter.h"
#include "content/hub/HubScene.h"
#include "content/hud/OnFootHud.h"
#include "engine/core/Runtime.h"
#include "game/character/ThirdPersonController.h"
#include "game/input/ButtonVirtual.h"
#include "game/input/GameManagerAndUI.h"
#include "game/input/KorvInputSystem.h"

using namespace engine;

TEST(HubPlacement, CharacterStandsOnTheSpawnPointWithTheHud) {
  Runtime rt{RuntimeOptions::quiet()};
  rt.loadSceneNow("HubWithPlayer", [](Scene& s) {
    content::buildHub(s);
    content::addPlayerCharacter(s);
    content::addOnFootHud(s, false);
  });
  // A second and a half of simulated time (90 / 60), so the position is measured after physics has
  // had time to settle the character.
  for (int i = 0; i < 90; ++i) rt.frame(1.0 / 60);
  Scene& s = rt.scene();
  SceneObject* spawn = s.find(content::kSpawnPointName);
  SceneObject* player = s.find(content::kPlayerCharacterName);
  // Stops the test here if either is absent, since both are dereferenced below.
  ASSERT_TRUE(spawn && player);
  const Vec3 d = player->transform().position() - spawn->transform().position();
  // Sideways drift is measured on x and z alone; height has its own, looser tolerance.
  EXPECT_LT(glm::length(Vec2(d.x, d.z)), 0.05f);
  EXPECT_NEAR(d.y, 0, 0.1f);  // resting on the pad, not sunk into it or fallen through
  auto* c = player->getComponent<game::ThirdPersonController>();
  // The test assigns no camera itself, so the link has to come out of the three calls above.
  EXPECT_TRUE(c->MyCamera);
  auto* hud = s.findObjectOfType<game::GameManagerAndUI>();
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->PlayerCharacter.get(), c);
  EXPECT_TRUE(s.findObjectOfType<game::KorvInputSystem>()->BrakeButton);
  // Covers scene loading as well as the frames, and prints each offending line.
  for (auto& line : rt.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}
