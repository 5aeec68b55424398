// Static colliders once the world has settled: the world no longer looks at them every step,
// yet every way of moving or changing one is seen by the next step's queries and bodies.
#include <functional>

#include "tests/physics/PhysicsFixture.h"

namespace engine::test {

namespace {

class Scenery : public PhysicsFixture {
 protected:
  // A ground, a 1 m block under a plain "Post" object at (0, 2, 0) and a box resting on the
  // ground, all asleep.
  Scenery() {
    staticBox(Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    post = &scene().createObject("Post");
    post->transform().setPosition(Vec3(0, 2, 0));
    block = &scene().createObject("Block", &post->transform());
    block->addComponent<BoxCollider>();
    rest = &dynamicBox(Vec3(10, 0.5f, 0), Vec3(1));
    seconds(3);
  }
  // Where a ray straight down at (x, z) first meets the Block, or NAN when it misses it.
  float blockTop(float x, float z, QueryTriggers triggers = QueryTriggers::UseGlobal) {
    RaycastHit hit;
    if (!world().raycast(Vec3(x, 20, z), Vec3(0, -1, 0), hit, 50, kDefaultRaycastLayers, triggers)) return NAN;
    return hit.collider && hit.collider->name() == "Block" ? hit.point.y : NAN;
  }
  SceneObject* post = nullptr;
  SceneObject* block = nullptr;
  SceneObject* rest = nullptr;
};

TEST_F(Scenery, EveryChangeToASettledStaticColliderIsSeenAtTheNextStep) {
  ASSERT_TRUE(rest->getComponent<RigidBody>()->isSleeping());
  ASSERT_NEAR(blockTop(0, 0), 2.5f, 1e-3f);
  BoxCollider& box = *block->getComponent<BoxCollider>();
  struct Case {
    const char* what;
    std::function<void()> change;
    float x, z;      // where the ray looks afterwards
    float expected;  // the block's top there, NAN for a miss
    QueryTriggers triggers = QueryTriggers::UseGlobal;
  };
  const Case cases[] = {
      {"own move", [&] { block->transform().setPosition(Vec3(5, 2, 0)); }, 5, 0, 2.5f},
      {"parent move", [&] { post->transform().setPosition(Vec3(0, 2, 5)); }, 5, 5, 2.5f},
      {"parent scale", [&] { post->transform().setLocalScale(Vec3(2)); }, 10, 5, 3.0f},
      {"reparented", [&] { block->transform().setParent(nullptr, false); }, 5, 0, 0.5f},
      {"size", [&] { box.size = Vec3(1, 3, 1); }, 5, 0, 1.5f},
      {"centre", [&] { box.center = Vec3(0, 1, 0); }, 5, 0, 2.5f},
      {"trigger", [&] { box.isTrigger = true; }, 5, 0, NAN, QueryTriggers::Ignore},
      {"solid again", [&] { box.isTrigger = false; }, 5, 0, 2.5f, QueryTriggers::Ignore},
      {"layer", [&] { block->setLayer(2); }, 5, 0, NAN},
  };
  for (const Case& c : cases) {
    c.change();
    steps(1);
    float top = blockTop(c.x, c.z, c.triggers);
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(top)) << c.what;
    else
      EXPECT_NEAR(top, c.expected, 1e-3f) << c.what;
  }
  // None of it woke the box resting apart.
  EXPECT_TRUE(rest->getComponent<RigidBody>()->isSleeping());
}

TEST_F(Scenery, ABodyLandsOnAStaticColliderMovedUnderIt) {
  post->transform().setPosition(Vec3(-10, 2, 0));
  SceneObject& falling = dynamicBox(Vec3(-10, 6, 0), Vec3(0.5f));
  seconds(2);
  // On the block (top 2.5 m), not on the post's old spot.
  EXPECT_NEAR(falling.transform().position().y, 2.75f, 0.03f);
}

}  // namespace

}  // namespace engine::test
