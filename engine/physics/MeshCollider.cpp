/*
 * Describes a mesh collider's shape to the physics code and builds two simple triangle meshes in
 * code. Both builders fill a new TriangleMesh with vertices first and then with index triples
 * pointing into them.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

ShapeDesc MeshCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  d.mesh = mesh;
  d.convex = convex;
  return d;
}

// Compares the mesh by identity, not by content, so vertices edited in place still count as the
// same shape.
bool MeshCollider::hasShape(const ShapeDesc& d) const {
  return d.kind == ShapeDesc::Kind::Mesh && d.mesh == mesh && d.convex == convex;
}

void MeshCollider::describe(Describer<MeshCollider>& d) {
  d.base<Collider>();
  d.field("convex", &MeshCollider::convex);
}

std::shared_ptr<TriangleMesh> makeGridMesh(float size, int cells) {
  auto m = std::make_shared<TriangleMesh>();
  cells = cells < 1 ? 1 : cells;
  float step = size / static_cast<float>(cells);
  float half = size * 0.5f;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) m->vertices.push_back(Vec3(-half + x * step, 0, -half + z * step));
  // Vertices lie row by row, cells + 1 to a row: with 2 cells, x = 1 and z = 2 give 2 * 3 + 1 = 7.
  auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Wound so the faces look up.
      m->indices.insert(m->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
      m->indices.insert(m->indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    }
  return m;
}

std::shared_ptr<TriangleMesh> makeBoxMesh(Vec3 size) {
  auto m = std::make_shared<TriangleMesh>();
  Vec3 h = size * 0.5f;
  // The bits of i choose the corner's signs, x from bit 0, y from bit 1, z from bit 2: corner 5 is
  // (+x, -y, +z). The face table below depends on this order.
  for (int i = 0; i < 8; ++i) m->vertices.push_back(Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  const uint32_t faces[] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                            2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
  m->indices.assign(std::begin(faces), std::end(faces));
  return m;
}

}  // namespace engine
