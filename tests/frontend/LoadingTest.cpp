// The loading panel shows for the first four seconds of game time, and a level loader shows it
// over the frame it is pressed in before the next scene replaces this one.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/frontend/DestroyAfterTimer.h"
#include "game/frontend/LevelLoader.h"

using namespace engine;

namespace {

struct Loading : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  SceneObject* panel = nullptr;
  void frames(double seconds, double dt = 0.02) {
    for (double t = 0; t < seconds - 1e-9; t += dt) rt.frame(dt);
  }
};

}  // namespace

TEST_F(Loading, ThePanelShowsAtSetUpAndHidesAfterFourSecondsOfGameTime) {
  rt.loadSceneNow("World", [this](Scene& s) {
    panel = &s.createObject("LoadingPanel");
    panel->setActive(false);
    s.createObject("Timer").addComponent<game::DestroyAfterTimer>().LoadingPanel = panel;
  });
  rt.clock().setTimeScale(0.5f);  // slow motion stretches the wait in real time
  frames(0.02);
  EXPECT_TRUE(panel->activeSelf());
  frames(7.9);
  EXPECT_TRUE(panel->activeSelf());
  frames(0.2);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Loading, ALoaderShowsThePanelAndTheNamedSceneFollowsAtTheEndOfTheFrame) {
  rt.scenes().add("Hub", [](Scene& s) { s.createObject("HubMarker"); });
  game::LevelLoader* loader = nullptr;
  rt.loadSceneNow("Garage", [&](Scene& s) {
    panel = &s.createObject("LoadingPanel");
    panel->setActive(false);
    loader = &s.createObject("Loader").addComponent<game::LevelLoader>();
    loader->LoadingPanel = panel;
  });
  rt.frame(0.02);
  loader->Load();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(rt.scene().name(), "Garage");
  rt.frame(0.02);
  EXPECT_EQ(rt.scene().name(), "Hub");
  EXPECT_NE(rt.scene().find("HubMarker"), nullptr);
}

TEST_F(Loading, AnUnknownSceneIsReportedAndNothingLoads) {
  game::LevelLoader* loader = nullptr;
  rt.loadSceneNow("Garage", [&](Scene& s) {
    loader = &s.createObject("Loader").addComponent<game::LevelLoader>();
    loader->SceneName = "Atlantis";
  });
  loader->Load();
  rt.frame(0.02);
  EXPECT_EQ(rt.scene().name(), "Garage");
  ASSERT_FALSE(rt.log().lines().empty());
  EXPECT_EQ(rt.log().lines().back().text, "LevelLoader: no scene named Atlantis");
}
