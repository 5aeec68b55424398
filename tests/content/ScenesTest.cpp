// Every registered scene, as a player meets it: the frame's input reaches the character and its
// camera in that frame, and nothing the player rides or is falls out of the world for good.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/world/FallCatcher.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/cameras/CamPivotController.h"
#include "game/character/ThirdPersonController.h"
#include "game/input/KorvInputSystem.h"
#include "game/motorbike/BikeControl.h"

using namespace engine;

namespace {

// Tests step the game by this fixed time, so frame counts mean game time: 30 frames are half a
// second.
constexpr double kFrame = 1.0 / 60;

// Fills a registry of its own, because the names are needed when googletest lists the tests,
// before any fixture has a Runtime.
std::vector<std::string> sceneNames() {
  SceneRegistry registry;
  content::registerScenes(registry);
  return registry.names();
}

class EveryScene : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    content::registerScenes(rt.scenes());
    scene = &rt.loadSceneNow(GetParam());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
  }
  Runtime rt{RuntimeOptions::quiet()};
  Scene* scene = nullptr;
};

TEST_P(EveryScene, InputReachesTheCharacterAndItsCameraInTheFrameItCame) {
  auto* input = scene->findObjectOfType<game::KorvInputSystem>();
  auto* player = scene->findObjectOfType<game::ThirdPersonController>();
  if (!input || !player) GTEST_SKIP() << "no player on foot here";
  auto* camera = scene->findObjectOfType<game::CamPivotController>();
  frames(30);
  // The axes stay untouched during the 30 frames before, so a reader one frame behind would still
  // see 0 after the single frame that follows.
  rt.input().setScriptAxis("Horizontal", 1);
  rt.input().setScriptAxis("Mouse X", 1);
  frames(1);
  EXPECT_EQ(player->HorizontalX, 1) << "the character read last frame's input";
  if (camera) {
    EXPECT_NE(camera->ymouse, 0) << "the camera read last frame's input";
  }
}

TEST_P(EveryScene, ABikeOrTheCharacterFallingOutOfTheWorldIsPutBack) {
  std::vector<Transform*> fallers;
  for (auto* bike : scene->findObjectsOfType<game::BikeControl>()) fallers.push_back(&bike->transform());
  for (auto* c : scene->findObjectsOfType<game::ThirdPersonController>()) fallers.push_back(&c->transform());
  if (fallers.empty()) GTEST_SKIP() << "nothing here rides or walks";
  auto* floor = scene->findObjectOfType<content::FallCatcher>();
  ASSERT_NE(floor, nullptr);
  frames(30);
  for (Transform* t : fallers) {
    // Taken after the scene has settled, and once per faller, so each is compared with its own
    // resting place and not with the authored one.
    const Vec3 was = t->position();
    RigidBody& rb = *t->getComponent<RigidBody>();
    // Far below the world and still falling, as after a fall through the ground.
    const Vec3 below(was.x, floor->floorHeight - 500, was.z);
    t->setPosition(below);
    rb.setVelocity(Vec3(0, -100, 0));
    // Three frames are 0.05 s, enough for two physics steps of 0.02 s. At 100 m/s down, a body
    // nobody catches would only sink further below the floor.
    frames(3);
    EXPECT_GT(t->position().y, floor->floorHeight) << t->object().name();
    EXPECT_LT(distance(t->position(), was), 5) << t->object().name() << " is put back near where it started";
    EXPECT_GT(rb.velocity().y, -10) << t->object().name() << " does not keep the speed of its fall";
  }
}

// The scene's name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, ::testing::ValuesIn(sceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
