// The render resolution: the native size recorded at the first start and divided by the
// scene's quality factor at every start.

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/frontend/PixelQualityScale.h"

using namespace engine;
using game::PixelQualityScale;

namespace {

struct PixelQualityScaleTest : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  // Starts a scene with the component on a screen of this size.
  PixelQualityScale& start(int screenWidth, int screenHeight, float quality) {
    rt.input().setScreenSize(Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
    rt.loadSceneNow("Level", [quality](Scene& s) {
      s.createObject("Quality").addComponent<PixelQualityScale>().ResolutionQuality = quality;
    });
    rt.frame(1.0 / 60);
    return *rt.scene().find("Quality")->getComponent<PixelQualityScale>();
  }
};

TEST_F(PixelQualityScaleTest, TheFirstStartRecordsTheNativeSizeAndEveryStartDividesIt) {
  const PixelQualityScale& first = start(1920, 1080, 1.5f);
  EXPECT_EQ(Prefs::getInt(game::kNativeWidthKey), 1920);
  EXPECT_EQ(Prefs::getInt(game::kNativeHeightKey), 1080);
  EXPECT_EQ(first.start_current_resolution.width, 1920);
  EXPECT_EQ(Screen::renderWidth(), 1280);
  EXPECT_EQ(Screen::renderHeight(), 720);
  EXPECT_EQ(rt.log().count("Resolution: Width: 1280Height: 720"), 1u);
  EXPECT_EQ(Screen::width(), 1920);  // the screen itself keeps its size
  // Next start, on a screen that now reads smaller: still the recorded size, divided.
  start(1280, 720, 1.5f);
  EXPECT_EQ(Prefs::getInt(game::kNativeWidthKey), 1920);
  EXPECT_EQ(Screen::renderWidth(), 1280);
  EXPECT_EQ(Screen::renderHeight(), 720);
}

TEST_F(PixelQualityScaleTest, QualityOneKeepsTheNativeSize) {
  start(1920, 1080, 1);
  EXPECT_EQ(Screen::renderWidth(), 1920);
  EXPECT_EQ(Screen::renderHeight(), 1080);
  EXPECT_EQ(rt.log().count("Resolution: Width: 1920Height: 1080"), 1u);
}

TEST_F(PixelQualityScaleTest, AQualityOfZeroOrBelowWarnsAndDrawsAtTheNativeSize) {
  for (float quality : {0.0f, -2.0f}) {
    rt.log().clear();
    start(1920, 1080, quality);
    EXPECT_EQ(Screen::renderWidth(), 1920) << quality;
    EXPECT_EQ(Screen::renderHeight(), 1080) << quality;
    bool warned = false;
    for (const LogLine& line : rt.log().lines())
      warned |= line.level == LogLevel::Warning && line.text.find("ResolutionQuality") != std::string::npos;
    EXPECT_TRUE(warned) << quality;
  }
}

}  // namespace
