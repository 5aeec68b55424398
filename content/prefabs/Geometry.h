#pragma once
// Vertex and index arrays of authored world pieces, built on the CPU before they become meshes
// and colliders. Triangles are clockwise seen from the front (left-handed, y up).

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace content {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

struct Geometry {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }

  uint32_t addVertex(Vec3 p, Vec3 n, Vec2 uv, Color c = Color::white());
  void addTriangle(uint32_t a, uint32_t b, uint32_t c);
  // A quad of four corners in clockwise order seen from the front; the normal is computed.
  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color = Color::white(), Vec2 uvScale = Vec2(1));
  // The same with a given normal (for quads that may collapse to a triangle).
  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color, Vec2 uvScale = Vec2(1));
  // A cone standing on `base` with `sides` flat faces.
  void addCone(Vec3 base, float radius, float height, int sides, Color color);
  // An axis-aligned box centred at `center` (local), rotated by `yawDegrees` about y, then moved.
  void addBox(Vec3 center, Vec3 size, Color color = Color::white(), float yawDegrees = 0, Vec3 offset = Vec3(0));
  void append(const Geometry& other);
  // Every vertex through a rotation about y and a translation.
  void transform(float yawDegrees, Vec3 offset);

  // Whether the arrays agree with each other and every index is in range.
  bool valid() const;
};

// The planar direction of a yaw angle in degrees (0 = +z, 90 = +x) and its right-hand side.
inline Vec2 yawDirection(float yawDegrees) {
  float r = yawDegrees * engine::kDeg2Rad;
  return {std::sin(r), std::cos(r)};
}
inline Vec2 rightOf(Vec2 dir) { return {dir.y, -dir.x}; }
inline float yawOf(Vec2 dir) { return std::atan2(dir.x, dir.y) * engine::kRad2Deg; }

}  // namespace content
