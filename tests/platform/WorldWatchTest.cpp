// The soak's referee on a small fixture world: a 100 m square of ground, a crate on it, and
// where asked a fall catcher spanning the ground 30 m under it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/WorldWatch.h"

using namespace engine;

namespace {

struct Spot {
  const char* name;
  bool catcher;
  std::vector<Vec3> path;  // where the crate is put, one place per frame
  std::string breach;      // the start of the breach, or "" when the world holds
};

std::string caseName(const ::testing::TestParamInfo<Spot>& info) { return info.param.name; }

class WatchedCrate : public ::testing::TestWithParam<Spot> {
 protected:
  Runtime rt{RuntimeOptions::quiet()};
  SceneObject* crate = nullptr;

  void build(bool catcher) {
    rt.loadSceneNow("Fixture", [&](Scene& s) {
      SceneObject& ground = s.createObject("Ground");
      ground.transform().setPosition(Vec3(0, -0.5f, 0));
      ground.addComponent<BoxCollider>().size = Vec3(100, 1, 100);
      if (catcher) {
        SceneObject& c = s.createObject("Catcher");
        c.transform().setPosition(Vec3(0, -30, 0));
        auto& box = c.addComponent<BoxCollider>();
        box.size = Vec3(1000, 2, 1000);
        box.isTrigger = true;
      }
      crate = &s.createObject("Crate");
      crate->transform().setPosition(Vec3(0, 0.5f, 0));
      crate->addComponent<BoxCollider>();
      crate->addComponent<RigidBody>().isKinematic = true;
    });
    rt.frame(0.02);
  }
};

}  // namespace

TEST_P(WatchedCrate, BreachesAreNamedAndTheWorldHoldsOtherwise) {
  const Spot& spot = GetParam();
  build(spot.catcher);
  WorldWatch watch({});
  std::string found;
  for (Vec3 p : spot.path) {
    crate->transform().setPosition(p);
    found = watch.check(rt);
    if (!found.empty()) break;
  }
  if (spot.breach.empty()) {
    EXPECT_EQ(found, "");
  } else {
    EXPECT_NE(found.find("\"Crate\" " + spot.breach), std::string::npos) << found;
    EXPECT_NE(found.find("scene Fixture"), std::string::npos) << found;
  }
}

const float kNan = std::nanf("");

INSTANTIATE_TEST_SUITE_P(
    Fixture, WatchedCrate,
    ::testing::Values(
        Spot{"OnTheGround", false, {{0, 0.5f, 0}, {40, 20, -40}}, ""},
        Spot{"NotANumber", false, {{0, kNan, 0}}, "has a non-finite position"},
        Spot{"LaunchedHigh", false, {{0, 5, 0}, {0, 90, 0}}, "is above the world"},
        Spot{"ThroughTheGround", false, {{0, -60, 0}}, "sank through the ground"},
        Spot{"FarBeyondTheEdge", false, {{300, 1, 0}}, "is beyond the world's edge"},
        // Without a catcher a body that goes over the edge may fall for ever,
        // drifting back under the ground as it goes.
        Spot{"OverTheEdgeUncaught", false, {{60, -5, 0}, {60, -500, 0}, {0, -900, 0}}, ""},
        Spot{"OverTheEdgeBelowTheCatcher", true, {{60, -5, 0}, {60, -90, 0}}, "fell below the fall catcher"},
        Spot{"OnTheCatcher", true, {{60, -29, 0}}, ""}),
    caseName);

// An inspected object is watched too, body or not.
TEST(WorldWatch, InspectedObjectsAreWatched) {
  Runtime rt(RuntimeOptions::quiet());
  SceneObject* marker = nullptr;
  rt.loadSceneNow("Fixture", [&](Scene& s) {
    s.createObject("Ground").addComponent<BoxCollider>().size = Vec3(10, 1, 10);
    marker = &s.createObject("Marker");
  });
  rt.frame(0.02);
  marker->transform().setPosition(Vec3(0, 1000, 0));
  EXPECT_EQ(WorldWatch({}).check(rt), "");
  EXPECT_NE(WorldWatch({"Marker"}).check(rt).find("\"Marker\" is above the world"), std::string::npos);
}

// A run whose heap keeps growing fails at its end; one that settles does not.
TEST(WorldWatch, AHeapThatKeepsGrowingFailsTheRun) {
  Runtime rt(RuntimeOptions::quiet());
  rt.loadSceneNow("Fixture", [](Scene&) {});
  WorldWatch settled({}), leaking({});
  std::vector<std::unique_ptr<char[]>> held;
  constexpr size_t kChunk = 2 << 20;
  for (int frame = 0; frame < 60; ++frame) {
    rt.frame(0.02);
    ASSERT_EQ(settled.check(rt), "");
  }
  for (int frame = 0; frame < 60; ++frame) {
    held.push_back(std::make_unique<char[]>(kChunk));
    held.back()[kChunk - 1] = 1;
    rt.frame(0.02);
    ASSERT_EQ(leaking.check(rt), "");
  }
  EXPECT_EQ(settled.finish(), "");
  EXPECT_NE(leaking.finish().find("the heap kept growing"), std::string::npos);
}
