// Transform watchers: told once each time a transform's pose turns stale, whoever changed it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

struct Counter : TransformWatcher {
  int heard = 0;
  void transformChanged(Transform&) override { ++heard; }
};

class TransformWatch : public ::testing::Test {
 protected:
  // make() creates objects in the current scene, so an empty one is loaded first.
  TransformWatch() : rt(RuntimeOptions::quiet()) {
    rt.loadSceneNow("test", [](Scene&) {});
  }
  Transform& make(const char* name, Transform* parent = nullptr) {
    return rt.scene().createObject(name, parent).transform();
  }
  Runtime rt;
};

TEST_F(TransformWatch, EveryKindOfChangeIsHeardOnceUntilThePoseIsRead) {
  Transform& root = make("Root");
  Transform& mid = make("Mid", &root);
  Transform& leaf = make("Leaf", &mid);
  Transform& other = make("Other");
  Counter c;
  leaf.watch(c);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The order matters, as each change acts on what the earlier ones left: "new parent moves"
  // reaches the leaf only because "reparented" has put it under Other.
  const Change changes[] = {
      {"own move", [&] { leaf.setLocalPosition(Vec3(1, 0, 0)); }},
      {"own turn", [&] { leaf.setLocalRotation(euler(0, 30, 0)); }},
      {"own scale", [&] { leaf.setLocalScale(Vec3(2)); }},
      {"parent move", [&] { mid.setPosition(Vec3(0, 5, 0)); }},
      {"grandparent turn", [&] { root.setRotation(euler(0, 90, 0)); }},
      {"grandparent scale", [&] { root.setLocalScale(Vec3(3)); }},
      {"reparented", [&] { leaf.setParent(&other); }},
      {"new parent moves", [&] { other.setPosition(Vec3(7, 0, 0)); }},
  };
  for (const Change& ch : changes) {
    c.heard = 0;
    ch.make();
    ch.make();  // a second change before anyone reads the pose adds nothing
    EXPECT_EQ(c.heard, 1) << ch.what;
    // Reading the pose makes it fresh again. Without this the next change would find it still
    // stale and the watcher would hear nothing.
    leaf.position();
  }
  // Nothing is heard after unwatching.
  leaf.unwatch(c);
  // The loop ended with a read, so the pose is fresh here and a watcher still registered would be
  // told of the move.
  c.heard = 0;
  leaf.setPosition(Vec3(9));
  EXPECT_EQ(c.heard, 0);
}

TEST_F(TransformWatch, WatchingAStalePoseStillHearsTheNextChangeAndACopyHasNoWatchers) {
  Transform& parent = make("Parent");
  Transform& child = make("Child", &parent);
  parent.setPosition(Vec3(1, 0, 0));  // both stale, nobody has read them
  Counter c;
  // The pose is already stale, so a notice sent only on the step from fresh to stale would miss
  // the next move.
  child.watch(c);
  parent.setPosition(Vec3(2, 0, 0));
  EXPECT_EQ(c.heard, 1);
  // The child has no offset of its own, so it stands where its parent was last put.
  EXPECT_EQ(child.position(), Vec3(2, 0, 0));

  SceneObject& copy = rt.scene().instantiate(parent.object());
  c.heard = 0;
  // The copied child matches the watched one, and moving and reading it would raise the count if
  // the watcher had been copied along.
  copy.transform().child(0)->setPosition(Vec3(5));
  copy.transform().child(0)->position();
  EXPECT_EQ(c.heard, 0);
}

}  // namespace
