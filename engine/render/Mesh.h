#pragma once
// Triangle meshes: vertex arrays, indices and bounds, and the procedural shapes scenes are built
// from. Meshes are shared (std::shared_ptr) between renderers; a change bumps the version so the
// renderer uploads it again (dynamic meshes).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  // half size
  float radius() const { return glm::length(extents); }
};

class Mesh {
 public:
  // Per vertex; normals, uvs and colours may be empty (normals are then computed, uvs read 0,
  // colours read white).
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  // Triangles, clockwise seen from the front (left-handed).
  std::vector<uint32_t> indices;

  // Call after editing the arrays: recomputes the bounds and bumps the version.
  void changed();
  void recalculateNormals();
  const Bounds& bounds() const { return bounds_; }
  uint64_t version() const { return version_; }
  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  // Whether the arrays are consistent (indices in range, optional arrays empty or full).
  bool valid() const;

  // Procedural shapes, centred on the origin unless said otherwise.
  static std::shared_ptr<Mesh> box(Vec3 size = Vec3(1));
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Along y; height includes both caps.
  static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int segments = 20);
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  // In the xz plane facing up, subdivided into cells.
  static std::shared_ptr<Mesh> plane(Vec2 size = Vec2(10), int cellsX = 1, int cellsZ = 1);
  // A grid of heights (row-major, x fastest), cell size in metres, origin at the first corner.
  static std::shared_ptr<Mesh> terrain(const std::vector<float>& heights, int countX, int countZ, float cellSize);

 private:
  Bounds bounds_;
  uint64_t version_ = 0;
};

}  // namespace engine
