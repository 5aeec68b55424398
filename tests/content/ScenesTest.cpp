// Every registered scene, as a player meets it: the frame's input reaches the character and its
// camera in that frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/cameras/CamPivotController.h"
#include "game/character/ThirdPersonController.h"
#include "game/input/KorvInputSystem.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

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
  rt.input().setScriptAxis("Horizontal", 1);
  rt.input().setScriptAxis("Mouse X", 1);
  frames(1);
  EXPECT_EQ(player->HorizontalX, 1) << "the character read last frame's input";
  if (camera) {
    EXPECT_NE(camera->ymouse, 0) << "the camera read last frame's input";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, ::testing::ValuesIn(sceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
