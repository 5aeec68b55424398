#pragma once
// Shared set-up for the UI tests: a fresh runtime on a 1920x1080 screen (one pixel per canvas
// unit) with a canvas, and a device stand-in that writes the input state at the frame's start.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Build.h"
#include "tests/support/InputFeed.h"

namespace uitest {

using testsupport::Feed;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.input().setScreenSize({1920, 1080});
    rt.log().setEcho(false);
    feed = &rt.addSystem(std::make_unique<Feed>(rt.input()));
    scene = &rt.loadSceneNow("ui", [](engine::Scene&) {});
    canvas = &engine::createCanvas(*scene);
  }
  // Runs one frame whose device pass does what the function says.
  void frame(std::function<void(engine::InputState&)> devices = nullptr) {
    feed->next = std::move(devices);
    rt.frame(1.0 / 60);
  }
  engine::Transform& root() { return canvas->transform(); }
  engine::EventSystem& events() { return scene->system<engine::EventSystem>(); }

  engine::Runtime rt;
  Feed* feed = nullptr;
  engine::Scene* scene = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
