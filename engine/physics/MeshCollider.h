#pragma once
// Triangle-mesh colliders. Static ones (no body) may follow a moving object: the world moves them
// with their transform each step. Under a dynamic body a mesh is either its convex hull or, when
// not convex, a moving triangle mesh.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Triangles as positions and index triples, in the collider's local space.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

class MeshCollider : public Collider {
 public:
  std::shared_ptr<const TriangleMesh> mesh;
  bool convex = false;
  ShapeDesc shapeDesc() const override;
  bool hasShape(const ShapeDesc& d) const override;
  static void describe(Describer<MeshCollider>& d);
};

// A flat grid of size x size metres centred on the origin, facing up; handy for ground meshes.
std::shared_ptr<TriangleMesh> makeGridMesh(float size, int cells);
// An axis-aligned box of the given full extents as triangles.
std::shared_ptr<TriangleMesh> makeBoxMesh(Vec3 size);

}  // namespace engine
