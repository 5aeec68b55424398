/*
 * Checks that a handle follows its target's life: it reads the component while its scene is
 * loaded, turns empty once another scene replaces it, and then throws MissingReference on use, as
 * a default or null handle does.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {
class Marker : public Behaviour {
 public:
  int value = 7;
};
}  // namespace

TEST(Handle, EmptiesWhenTheTargetGoesAndOutlivesItSafely) {
  Runtime rt(RuntimeOptions::quiet());
  Handle<Marker> kept;
  Handle<Behaviour> asBase;
  {
    rt.loadSceneNow("t", [&](Scene& s) {
      kept = &s.createObject("A").addComponent<Marker>();
      asBase = kept;
    });
    EXPECT_EQ(kept->value, 7);
    EXPECT_EQ(asBase.get(), kept.get());
    Handle<Marker> copy = kept;
    Handle<Marker> moved = std::move(copy);
    EXPECT_TRUE(moved);
    // Moving a handle empties its source, while kept still holds the target.
    EXPECT_FALSE(copy);
  }
  rt.loadSceneNow("other", [](Scene&) {});
  EXPECT_FALSE(kept);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(kept.get(), nullptr);
  EXPECT_TRUE(kept == nullptr);
  EXPECT_THROW((void)kept->value, MissingReference);
}

TEST(Handle, DefaultAndNullHandlesAreEmpty) {
  Handle<Transform> a, b(nullptr);
  EXPECT_FALSE(a);
  EXPECT_TRUE(a == b);
  EXPECT_THROW(a->position(), MissingReference);
}
