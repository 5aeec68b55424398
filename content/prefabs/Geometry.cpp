/*
 * Builds triangle meshes in parallel arrays: one entry per vertex in positions, normals, uvs and
 * colors, and three indices per triangle. Quads, cones and boxes add fresh vertices for each face,
 * so neighbouring faces share none and keep flat normals and their own texture coordinates. Larger
 * shapes come from appending smaller ones, with their indices shifted to fit.
 */
#include "content/prefabs/Geometry.h"

namespace content {

uint32_t Geometry::addVertex(Vec3 p, Vec3 n, Vec2 uv, Color c) {
  positions.push_back(p);
  normals.push_back(n);
  uvs.push_back(uv);
  colors.push_back(c);
  return static_cast<uint32_t>(positions.size() - 1);
}

void Geometry::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// A ground quad a (0,0,0), b (0,0,1), c (1,0,1) gives the normal (0,1,0), straight up. If a, b and
// c lie on one line the cross product is zero and yields no direction, so such quads need the
// overload that takes a normal.
void Geometry::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec2 uvScale) {
  // Clockwise from the front in a left-handed frame: the front normal is (b - a) x (c - a).
  addQuad(a, b, c, d, engine::normalized(engine::cross(b - a, c - a)), color, uvScale);
}

void Geometry::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Color color, Vec2 uvScale) {
  uint32_t i0 = addVertex(a, n, Vec2(0, 0) * uvScale, color);
  uint32_t i1 = addVertex(b, n, Vec2(1, 0) * uvScale, color);
  uint32_t i2 = addVertex(c, n, Vec2(1, 1) * uvScale, color);
  uint32_t i3 = addVertex(d, n, Vec2(0, 1) * uvScale, color);
  // Split along the a-c diagonal: when c and d coincide the second triangle has no area and the
  // first still draws.
  addTriangle(i0, i1, i2);
  addTriangle(i0, i2, i3);
}

// Makes the sloping faces only; the underside stays open.
void Geometry::addCone(Vec3 base, float radius, float height, int sides, Color color) {
  Vec3 apex = base + Vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(sides);
    float a1 = 2 * engine::kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
    Vec3 p0 = base + Vec3(std::sin(a0), 0, std::cos(a0)) * radius;
    Vec3 p1 = base + Vec3(std::sin(a1), 0, std::cos(a1)) * radius;
    Vec3 n = engine::normalized(engine::cross(apex - p1, p0 - p1));
    // Seen from outside, p1 (left), apex, p0 (right) runs clockwise.
    uint32_t i0 = addVertex(p1, n, Vec2(0, 0), color);
    uint32_t i1 = addVertex(apex, n, Vec2(0.5f, 1), color);
    uint32_t i2 = addVertex(p0, n, Vec2(1, 0), color);
    addTriangle(i0, i1, i2);
  }
}

void Geometry::addBox(Vec3 center, Vec3 size, Color color, float yawDegrees, Vec3 offset) {
  Geometry box;
  Vec3 h = size * 0.5f;
  auto p = [&](float sx, float sy, float sz) { return center + Vec3(sx * h.x, sy * h.y, sz * h.z); };
  // Each face listed clockwise as seen from outside.
  box.addQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color, Vec2(size.x, size.z));      // top
  box.addQuad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), color, Vec2(size.x, size.z));  // bottom
  box.addQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), color, Vec2(size.x, size.y));  // -z
  box.addQuad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), color, Vec2(size.x, size.y));      // +z
  box.addQuad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), color, Vec2(size.z, size.y));  // -x
  box.addQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), color, Vec2(size.z, size.y));      // +x
  // Turns about the local origin, not about `center`, so a box with an off-axis centre swings
  // round it. Working on the scratch box leaves the vertices already in this geometry where they
  // are.
  box.transform(yawDegrees, offset);
  append(box);
}

void Geometry::append(const Geometry& other) {
  // Must be read before the insert: with 8 vertices already here, index 3 of `other` becomes 11.
  auto base = static_cast<uint32_t>(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  colors.insert(colors.end(), other.colors.begin(), other.colors.end());
  indices.reserve(indices.size() + other.indices.size());
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

void Geometry::transform(float yawDegrees, Vec3 offset) {
  engine::Quat q = engine::euler(0, yawDegrees, 0);
  for (auto& p : positions) p = q * p + offset;
  // Normals are directions, so they turn but don't take the offset.
  for (auto& n : normals) n = q * n;
}

// An empty geometry passes, since its sizes agree and there is no index to check.
bool Geometry::valid() const {
  size_t n = positions.size();
  if (normals.size() != n || uvs.size() != n || colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  for (uint32_t i : indices)
    if (i >= n) return false;
  return true;
}

}  // namespace content
