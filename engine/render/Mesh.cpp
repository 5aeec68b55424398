/*
 * Generates the procedural shapes and maintains the data derived from a mesh's arrays. Shapes push
 * vertices and triangles into a Builder, whose done() calls changed() so that bounds and version
 * are set before the mesh is handed out. Round shapes describe a profile and let lathe() spin it
 * around y; box, plane and terrain lay out quads themselves. Winding is settled in one place,
 * Builder::tri.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Builds shapes with outward normals; triangles are turned to face along their vertex normals.
struct Builder {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

  // Returns the new vertex's index for use in tri() and quad().
  uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    mesh->positions.push_back(p);
    mesh->normals.push_back(n);
    mesh->uvs.push_back(uv);
    return static_cast<uint32_t>(mesh->positions.size() - 1);
  }
  // Swaps two corners when the face points against the sum of its vertex normals, so callers may
  // pass corners in either direction. The vertices must already have their normals.
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = mesh->positions;
    const auto& n = mesh->normals;
    Vec3 face = cross(p[b] - p[a], p[c] - p[a]);
    // Clockwise from the front: the standard cross product points toward the viewer.
    if (dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    mesh->indices.insert(mesh->indices.end(), {a, b, c});
  }
  // Corners go around the edge in order; the split runs along the a-c diagonal.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  std::shared_ptr<Mesh> done() {
    mesh->changed();
    return mesh;
  }
};

// A lathe around y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
  float radius, y;
  Vec2 normal;  // (radial, y)
  float v;
};

// Makes one ring of vertices per profile point and joins neighbouring rings.
void lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  // Indices start after the vertices already present, which lets cylinder() run several lathes
  // into one mesh.
  uint32_t base = static_cast<uint32_t>(b.mesh->positions.size());
  for (const ProfilePoint& pp : profile) {
    // The last column repeats the first position with u = 1 instead of 0; sharing it would squeeze
    // the whole texture backwards into the final segment.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float a = u * 2 * kPi;
      Vec3 dir(std::sin(a), 0, std::cos(a));
      Vec3 n = normalized(dir * pp.normal.x + Vec3(0, pp.normal.y, 0));
      b.vertex(Vec3(dir.x * pp.radius, pp.y, dir.z * pp.radius), n, Vec2(u, pp.v));
    }
  }
  uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    if (profile[r].radius == 0 && profile[r + 1].radius == 0) continue;
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // With 4 segments the stride is 5, so from base 0, r = 1 and s = 2 give i0 = 7, i1 = 8, i2 =
      // 13, i3 = 12.
      uint32_t i0 = base + static_cast<uint32_t>(r) * stride + s;
      uint32_t i1 = i0 + 1, i2 = i0 + stride + 1, i3 = i0 + stride;
      // Vertices of a ring with radius 0 coincide, so the triangle having two corners there would
      // have no area and is left out.
      if (profile[r].radius > 0) b.tri(i0, i1, i2);
      if (profile[r + 1].radius > 0) b.tri(i0, i2, i3);
    }
  }
}

}  // namespace

// The version rises even for an empty mesh, whose bounds become zero at the origin.
void Mesh::changed() {
  ++version_;
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Along an axis running from -1 to 3 the centre is 1 and the extent 2.
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

// The cross product's length is twice the triangle's area, so large faces weigh more in the shared
// normals. Triangles with an index out of range are skipped. The version is left alone, so call
// changed() afterwards.
void Mesh::recalculateNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    Vec3 n = cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) n = normalized(n);
}

bool Mesh::valid() const {
  size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) return false;
  if (!uvs.empty() && uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  // An index equal to the vertex count is already out of range.
  return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

// Faces don't share vertices: 24 in all, so each keeps its flat normal and full 0..1 uvs.
std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
  Builder b;
  Vec3 h = size * 0.5f;
  // Each face: normal, and two axes spanning it.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (auto& f : faces) {
    Vec3 n = f[0], u = f[1], v = f[2];
    // For size (2, 4, 6) the +x face is centred at x = 1, with du = (0, 0, 3) and dv = (0, 2, 0).
    // Opposite faces list the same axes, and tri() sorts out their winding.
    Vec3 c = n * h;
    Vec3 du = u * h, dv = v * h;
    uint32_t a = b.vertex(c - du - dv, n, {0, 0});
    uint32_t bb = b.vertex(c + du - dv, n, {1, 0});
    uint32_t cc = b.vertex(c + du + dv, n, {1, 1});
    uint32_t d = b.vertex(c - du + dv, n, {0, 1});
    b.quad(a, bb, cc, d);
  }
  return b.done();
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
  Builder b;
  // Fewer than 3 segments or 2 rings would enclose no volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    float polar = t * kPi;  // 0 at the bottom pole
    float s = std::sin(polar), c = -std::cos(polar);
    profile.push_back({radius * s, radius * c, {s, c}, t});
  }
  lathe(b, profile, segments);
  return b.done();
}

// Two half-sphere profiles pushed apart by the straight part; the wall comes from lathe() joining
// the last ring of the lower cap to the first of the upper.
std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments) {
  Builder b;
  segments = std::max(segments, 3);
  // Height 2 and radius 0.5 give 0.5, so the caps end at y = -1 and 1. A height below twice the
  // radius gives 0: a sphere, taller than asked.
  float half = std::max(height * 0.5f - radius, 0.0f);
  const int capRings = 8;
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= capRings; ++r) {
    float polar = static_cast<float>(r) / capRings * kPi * 0.5f;
    float s = std::sin(polar), c = -std::cos(polar);
    profile.push_back({radius * s, -half + radius * c, {s, c}, 0.25f * r / capRings});
  }
  for (int r = 0; r <= capRings; ++r) {
    float polar = kPi * 0.5f + static_cast<float>(r) / capRings * kPi * 0.5f;
    float s = std::sin(polar), c = -std::cos(polar);
    profile.push_back({radius * s, half + radius * c, {s, c}, 0.75f + 0.25f * r / capRings});
  }
  lathe(b, profile, segments);
  return b.done();
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  Builder b;
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  // Side, then the two caps with their own flat normals.
  lathe(b, {{radius, -h, {1, 0}, 0}, {radius, h, {1, 0}, 1}}, segments);
  // Reusing the side's rim vertices would blend the normals and round off the edge, so the caps
  // get their own.
  lathe(b, {{0, -h, {0, -1}, 0}, {radius, -h, {0, -1}, 1}}, segments);
  lathe(b, {{radius, h, {0, 1}, 0}, {0, h, {0, 1}, 1}}, segments);
  return b.done();
}

std::shared_ptr<Mesh> Mesh::plane(Vec2 size, int cellsX, int cellsZ) {
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  Builder b;
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      // With 2 cells and size.x = 10, x takes the values -5, 0 and 5; size.y is the length along
      // z.
      float u = static_cast<float>(x) / cellsX, v = static_cast<float>(z) / cellsZ;
      b.vertex(Vec3((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y), axis::up, Vec2(u, v));
    }
  uint32_t stride = static_cast<uint32_t>(cellsX + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(cellsZ); ++z)
    for (uint32_t x = 0; x < static_cast<uint32_t>(cellsX); ++x) {
      uint32_t i = z * stride + x;
      b.quad(i, i + 1, i + stride + 1, i + stride);
    }
  return b.done();
}

// Too few heights or a side under 2 samples gives an empty mesh, not null; the check also keeps
// the uv divisions away from zero. Surplus heights are ignored.
std::shared_ptr<Mesh> Mesh::terrain(const std::vector<float>& heights, int countX, int countZ, float cellSize) {
  Builder b;
  if (countX < 2 || countZ < 2 || heights.size() < static_cast<size_t>(countX) * static_cast<size_t>(countZ))
    return b.done();
  // The clamp lets the normals of border vertices ask for neighbours beyond the grid. Inside it,
  // ground rising 1 per cell of size 1 along x gives (-2, 2, 0), a normal leaning 45 degrees
  // toward -x.
  auto h = [&](int x, int z) {
    x = std::clamp(x, 0, countX - 1);
    z = std::clamp(z, 0, countZ - 1);
    return heights[static_cast<size_t>(z) * static_cast<size_t>(countX) + static_cast<size_t>(x)];
  };
  for (int z = 0; z < countZ; ++z)
    for (int x = 0; x < countX; ++x) {
      // Central differences give smooth normals across cells.
      Vec3 n = normalized(Vec3(h(x - 1, z) - h(x + 1, z), 2 * cellSize, h(x, z - 1) - h(x, z + 1)));
      b.vertex(Vec3(x * cellSize, h(x, z), z * cellSize), n,
               Vec2(static_cast<float>(x) / (countX - 1), static_cast<float>(z) / (countZ - 1)));
    }
  uint32_t stride = static_cast<uint32_t>(countX);
  for (uint32_t z = 0; z + 1 < static_cast<uint32_t>(countZ); ++z)
    for (uint32_t x = 0; x + 1 < static_cast<uint32_t>(countX); ++x) {
      uint32_t i = z * stride + x;
      b.quad(i, i + 1, i + stride + 1, i + stride);
    }
  return b.done();
}

}  // namespace engine
