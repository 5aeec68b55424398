/*
 * Loads the UiDemo scene, queues presses by element name, runs frames and reads the panel's fields
 * back to see that the controls reached them. The log must hold no error at the end.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/demo/UiDemo.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

using namespace engine;

// The demo panel headless: scripted presses reach its controls and its bound operations.
TEST(UiDemoScene, ScriptedPressesDriveTheBoundOperations) {
  Runtime rt;
  rt.log().setEcho(false);
  rt.input().setScreenSize({1280, 720});
  content::registerScenes(rt.scenes());
  rt.loadSceneNow("UiDemo");
  auto* panel = rt.scene().findObjectOfType<content::UiDemoPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->style, 1);
  EXPECT_FLOAT_EQ(panel->height, 40);
  // Tak2 is pressed and released before the same frame, while Ride is held from one frame to the
  // next. Both have to take effect.
  rt.input().queueUiPress({"Tak2", true});
  rt.input().queueUiPress({"Tak2", false});
  rt.input().queueUiPress({"Ride", true});
  rt.frame(1.0 / 60);
  rt.input().queueUiPress({"Ride", false});
  rt.frame(1.0 / 60);
  EXPECT_EQ(panel->style, 2);
  EXPECT_EQ(panel->presses, 1);
  EXPECT_FALSE(rt.scene().find("Tak1")->getComponent<Toggle>()->isOn());
  // The slider's centre is the middle of 10..90.
  rt.input().queueUiPress({"Height", true});
  rt.frame(1.0 / 60);
  EXPECT_FLOAT_EQ(panel->height, 50);
  EXPECT_EQ(rt.scene().find("HeightLabel")->getComponent<Text>()->text, "ارتفاع: ۵۰");
  for (auto& line : rt.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}
