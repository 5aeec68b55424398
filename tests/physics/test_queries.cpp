// Queries: masks, triggers, all hits, casts, overlaps and input that finds nothing.

#include "PhysicsFixture.h"

namespace engine::test {

using Queries = PhysicsFixture;

// Three boxes stand in a row along +z with near faces at 1.5, 4.5 and 9.5, so whichever collider a
// ray from the origin reports shows what the mask and trigger setting filtered out.
TEST_F(Queries, MaskExcludesALayerAndTriggersFollowTheQuery) {
  SceneObject& wall = staticBox(Vec3(0, 0, 5), Vec3(4, 4, 1), Quat(1, 0, 0, 0), "Wall");
  wall.setLayer(nameToLayer("Walls"));
  SceneObject& terrain = staticBox(Vec3(0, 0, 10), Vec3(4, 4, 1), Quat(1, 0, 0, 0), "Hill");
  terrain.setLayer(nameToLayer("Terrain"));
  SceneObject& zone = staticBox(Vec3(0, 0, 2), Vec3(4, 4, 1), Quat(1, 0, 0, 0), "Zone");
  zone.getComponent<BoxCollider>()->isTrigger = true;
  steps(1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider->name(), "Zone");
  // The trigger mode is the last argument, so distance and mask must be spelled out to reach it.
  // With the zone ignored, the ray runs on to the wall's near face at 5 - 0.5 = 4.5.
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, INFINITY, kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  // A static box has no body, so callers must expect null here.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, INFINITY, layerMask({"Terrain"})));
  EXPECT_EQ(hit.collider->name(), "Hill");
  // The hill's near face is at 9.5, past the limit of 8.
  EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 8, layerMask({"Terrain"})));

  // Results come nearest first, and triggers are included by default.
  auto all = Physics::raycastAll(Vec3(0), Vec3(0, 0, 1));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->name(), "Zone");
  EXPECT_EQ(all[1].collider->name(), "Wall");
  EXPECT_EQ(all[2].collider->name(), "Hill");

  // "Ignore Raycast" is left out unless a mask asks for it.
  wall.setLayer(Layers::kIgnoreRaycast);
  steps(1);
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, INFINITY, kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->name(), "Hill");
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, INFINITY, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->name(), "Wall");
}

// Both boxes start above the same ground, 3 m apart so they never touch; only the layer pair
// differs.
TEST_F(Queries, LayerMatrixStopsCollisions) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20)).setLayer(nameToLayer("Terrain"));
  SceneObject& a = dynamicBox(Vec3(0, 1, 0), Vec3(1), 1, "Ghost");
  a.setLayer(nameToLayer("Vehicle Mesh Collider"));
  SceneObject& b = dynamicBox(Vec3(3, 1, 0), Vec3(1), 1, "Solid");
  Layers::instance().setCollision(nameToLayer("Vehicle Mesh Collider"), nameToLayer("Terrain"), false);
  seconds(1.5f);
  // Free fall for 1.5 s covers about 11 m, far below the ground, while the other box rests at half
  // its height.
  EXPECT_LT(a.transform().position().y, -2);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(layerMask({"Default", "Weapon"}), (1u << 0) | (1u << 14));
  EXPECT_EQ(nameToLayer("Vehicle Mesh Collider"), 12);
  // An unknown name gives -1, which must not be used as a shift count.
  EXPECT_EQ(nameToLayer("No Such Layer"), -1);
}

TEST_F(Queries, LinecastSphereCastAndOverlaps) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  SceneObject& box = dynamicBox(Vec3(0, 0.5f, 3), Vec3(1), 1, "Crate");
  steps(1);
  RaycastHit hit;
  EXPECT_TRUE(Physics::linecast(Vec3(0, 0.5f, 0), Vec3(0, 0.5f, 5), hit));
  EXPECT_EQ(hit.collider->name(), "Crate");
  EXPECT_EQ(hit.rigidbody, box.getComponent<RigidBody>());
  // The segment ends at z = 2, short of the crate's near face at 2.5.
  EXPECT_FALSE(Physics::linecast(Vec3(0, 0.5f, 0), Vec3(0, 0.5f, 2)));
  // A sphere of 0.5 passing 0.8 m beside the crate's centre line still touches it.
  ASSERT_TRUE(Physics::sphereCast(Vec3(0.8f, 1, 0), 0.5f, Vec3(0, 0, 1), hit, 10));
  EXPECT_EQ(hit.collider->name(), "Crate");
  // The crate's edge is 0.8 - 0.5 = 0.3 m off the path, so the centre stops sqrt(0.25 - 0.09) =
  // 0.4 m before the face, at about 2.1.
  EXPECT_NEAR(hit.distance, 2.5f - std::sqrt(0.25f - 0.09f), 0.05f);
  auto touching = Physics::overlapBox(Vec3(0, 0.5f, 3.4f), Vec3(0.2f));
  ASSERT_EQ(touching.size(), 1u);
  EXPECT_EQ(touching[0]->name(), "Crate");
  EXPECT_FALSE(Physics::checkBox(Vec3(0, 3, 3), Vec3(0.2f)));
  EXPECT_EQ(Physics::overlapSphere(Vec3(0, 0, 0), 0.6f).size(), 1u);  // the ground
}

// The ground lies 1 m below each origin, so a miss comes from the bad argument, not from empty
// space.
TEST_F(Queries, BadInputFindsNothing) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  steps(1);
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast(Vec3(0, 1, 0), Vec3(0), hit));
  EXPECT_FALSE(Physics::raycast(Vec3(0, 1, 0), Vec3(0, -1, 0), hit, -1));
  EXPECT_FALSE(Physics::sphereCast(Vec3(0, 1, 0), 0.1f, Vec3(0, -1, 0), hit, -0.5f));
  EXPECT_FALSE(Physics::sphereCast(Vec3(0, 1, 0), -1, Vec3(0, -1, 0), hit));
  // Counted from here so that the calls above do not affect the total.
  size_t before = warnings();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Physics::raycast(Vec3(NAN, 1, 0), Vec3(0, -1, 0), hit));
    EXPECT_FALSE(Physics::raycast(Vec3(0, 1, 0), Vec3(0, -INFINITY, 0), hit));
  }
  EXPECT_TRUE(Physics::overlapBox(Vec3(0, NAN, 0), Vec3(1)).empty());
  // Six bad raycasts and one bad overlap add just two warnings, so repeats stay quiet.
  EXPECT_EQ(warnings() - before, 2u);
  // Infinity is valid as a distance, though not in a direction.
  EXPECT_TRUE(Physics::raycast(Vec3(0, 1, 0), Vec3(0, -1, 0), hit, INFINITY));
}

}  // namespace engine::test
