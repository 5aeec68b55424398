// Procedural meshes: consistent arrays, outward faces, sizes; static batches merge scenery.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"

using namespace engine;

namespace {

// Every triangle's face normal (clockwise from the front) points away from the centre.
int inwardFaces(const Mesh& m, Vec3 centre) {
  int bad = 0;
  // Reads three indices at a time without a range check, so callers assert valid() first wherever
  // the mesh may be malformed.
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    // With a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0), clockwise seen from above, this gives (0,
    // 1, 0), so the normal points at the viewer.
    Vec3 n = cross(b - a, c - a);
    // Triangles collapsed to a line or point have no direction to judge. The length is twice the
    // area, so this skips areas under about 5e-7.
    if (sqrLength(n) < 1e-12f) continue;
    // Compares the normal with the line from the centre to the triangle's middle. A face edge-on
    // to the centre gives 0 and counts as bad, so the centre must lie strictly behind every face.
    if (dot(n, (a + b + c) / 3.0f - centre) <= 0) ++bad;
  }
  return bad;
}

}  // namespace

TEST(Mesh, PrimitivesAreClosedOutwardAndSized) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    // Half sizes: a box of {2, 4, 6} has extents {1, 2, 3}. The capsule's height of 3 includes its
    // caps, hence 1.5.
    Vec3 extents;
  };
  const Case cases[] = {
      {"box", Mesh::box({2, 4, 6}), {1, 2, 3}},
      {"sphere", Mesh::sphere(1.5f), {1.5f, 1.5f, 1.5f}},
      {"capsule", Mesh::capsule(0.5f, 3), {0.5f, 1.5f, 0.5f}},
      {"cylinder", Mesh::cylinder(0.5f, 2), {0.5f, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.mesh->valid());
    EXPECT_GT(c.mesh->triangleCount(), 0u);
    EXPECT_EQ(inwardFaces(*c.mesh, Vec3(0)), 0);
    EXPECT_NEAR(c.mesh->bounds().extents.x, c.extents.x, 1e-3f);
    EXPECT_NEAR(c.mesh->bounds().extents.y, c.extents.y, 1e-3f);
    EXPECT_NEAR(c.mesh->bounds().extents.z, c.extents.z, 1e-3f);
    for (const Vec3& n : c.mesh->normals) EXPECT_NEAR(length(n), 1, 1e-3f);
  }
}

TEST(Mesh, PlaneAndTerrainFaceUpAndFollowHeights) {
  auto plane = Mesh::plane({10, 20}, 4, 2);
  // 4 by 2 cells need 5 * 3 = 15 vertices and 4 * 2 * 2 = 16 triangles.
  EXPECT_EQ(plane->vertexCount(), 15u);
  EXPECT_EQ(plane->triangleCount(), 16u);
  // A centre in the plane itself would give a dot product of 0 for each face, so it is put one
  // unit below.
  EXPECT_EQ(inwardFaces(*plane, Vec3(0, -1, 0)), 0);
  EXPECT_NEAR(plane->bounds().extents.z, 10, 1e-4f);

  // A 3 by 3 grid with spacing 2 and only the middle height raised. Index 4 is that peak, at x = 1
  // * 2, and heights from 0 to 3 give a vertical extent of 1.5.
  std::vector<float> h = {0, 0, 0, 0, 3, 0, 0, 0, 0};
  auto t = Mesh::terrain(h, 3, 3, 2);
  ASSERT_TRUE(t->valid());
  EXPECT_EQ(t->triangleCount(), 8u);
  EXPECT_FLOAT_EQ(t->positions[4].y, 3);
  EXPECT_FLOAT_EQ(t->positions[4].x, 2);
  EXPECT_FLOAT_EQ(t->bounds().extents.y, 1.5f);
  // The peak's neighbour slopes away from the peak.
  EXPECT_LT(t->normals[3].x, 0);
  // Too few heights give an empty mesh, not a crash.
  EXPECT_EQ(Mesh::terrain({1, 2}, 3, 3, 1)->vertexCount(), 0u);
}

TEST(Mesh, DynamicEditsBumpVersionAndBounds) {
  Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  m.indices = {0, 1, 2};
  m.recalculateNormals();
  // Taken after the normals are computed, so only changed() can account for the increase.
  uint64_t v = m.version();
  m.changed();
  EXPECT_GT(m.version(), v);
  // This winding faces down, so only the axis of the normal is checked, not its sign.
  EXPECT_NEAR(std::fabs(m.normals[0].y), 1, 1e-5f);
  m.positions.push_back({5, 5, 5});
  m.changed();
  // No triangle uses the new vertex, yet the bounds take it in: x now runs from 0 to 5, half of
  // which is 2.5.
  EXPECT_FLOAT_EQ(m.bounds().extents.x, 2.5f);
  m.indices.push_back(7);
  EXPECT_FALSE(m.valid());
}

TEST(StaticBatch, MergesByTextureAndCellAndBakesColour) {
  Runtime rt;
  auto red = Material::make(Color::red());
  auto textured = Material::make(Color::white());
  textured->setTexture(Texture::checker(Color::white(), Color::black()));
  auto glass = Material::make({1, 1, 1, 0.5f});
  rt.loadSceneNow("t", [&](Scene& s) {
    auto make = [&](Vec3 p, std::shared_ptr<Material> m, bool isStatic) {
      auto& o = s.createObject("b");
      o.transform().setPosition(p);
      o.addComponent<MeshRenderer>(Mesh::box(), m).setStatic(isStatic);
    };
    for (int i = 0; i < 10; ++i) make({i * 2.0f, 0, 0}, red, true);
    for (int i = 0; i < 5; ++i) make({i * 2.0f, 0, 5}, textured, true);
    make({200, 0, 0}, red, true);  // another cell
    make({0, 0, 0}, red, false);   // dynamic: not merged
    make({0, 0, 0}, glass, true);  // transparent: drawn apart
  });
  auto renderers = rt.scene().findObjectsOfType<MeshRenderer>();
  StaticBatch b = StaticBatch::build(renderers);
  // The near red boxes, the textured ones and the far red box: 10 + 5 + 1 = 16 sources. The
  // dynamic and the glass box are left out.
  ASSERT_EQ(b.parts.size(), 3u);
  int sources = 0;
  for (auto& p : b.parts) sources += p.sources;
  EXPECT_EQ(sources, 16);
  const StaticBatchPart& first = b.parts[0];
  EXPECT_EQ(first.sources, 10);
  // Each box has 24 vertices, four per face so that normals stay flat, and 10 * 24 = 240.
  EXPECT_EQ(first.mesh->vertexCount(), 240u);
  EXPECT_EQ(first.mesh->colors[0], Color::red());
  // Positions are in world space.
  EXPECT_NEAR(first.mesh->bounds().center.x, 9, 1e-4f);
  EXPECT_EQ(b.parts[1].texture, textured->texture());
}
