/*
 * Models the ground as a square grid of heights centred on the origin: summed sine waves, pulled
 * down or up to one base level wherever something is built. The flatten calls only raise a weight
 * from 0 to 1 at each grid point; heights() later combines weights and waves and caches the result
 * until the next mark. Height, normal and slope queries and the mesh all read that cache, so they
 * agree with each other. Flatten before building the mesh, because a mesh already returned does
 * not follow later marks.
 */
#include "content/prefabs/Terrain.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// The curve is level at both ends, so blends built on it start and finish without a crease.
float smoothstep01(float t) {
  t = engine::clamp01(t);
  return t * t * (3 - 2 * t);
}

}  // namespace

TerrainShape::TerrainShape(const HillSettings& s) : settings_(s) {
  // The extra one counts both borders: a half size of 100 with cells of 4 gives 51 points per
  // side. If the cells do not divide the side evenly, the last point misses +halfSize.
  count_ = static_cast<int>(std::round(2 * s.halfSize / s.cellSize)) + 1;
  flat_.assign(static_cast<size_t>(count_ * count_), 0.0f);
}

Vec2 TerrainShape::gridPoint(int ix, int iz) const {
  return {-settings_.halfSize + static_cast<float>(ix) * settings_.cellSize,
          -settings_.halfSize + static_cast<float>(iz) * settings_.cellSize};
}

void TerrainShape::markFlat(int ix, int iz, float outside, float shoulder, float blend) {
  // Full weight up to the shoulder, then a smooth fade over the blend. With shoulder 2 and blend
  // 4, a point 3 outside is a quarter through the fade and gets about 0.84. The floor on blend
  // avoids dividing by zero.
  float f = outside <= shoulder ? 1.0f : 1.0f - smoothstep01((outside - shoulder) / std::max(blend, 1e-3f));
  float& cell = flat_[static_cast<size_t>(iz * count_ + ix)];
  // Overlapping shapes keep the stronger weight, so the order of the flatten calls does not matter
  // and none can undo another.
  cell = std::max(cell, f);
  dirty_ = true;
}

void TerrainShape::flattenAlong(const std::vector<PathSample>& line, float halfWidth, float shoulder, float blend) {
  float reach = halfWidth + shoulder + blend;
  float cs = settings_.cellSize;
  // Each segment touches only the grid points within its reach: rasterise segment by segment.
  for (size_t i = 1; i < line.size(); ++i) {
    Vec2 a = line[i - 1].point, b = line[i].point;
    Vec2 lo = glm::min(a, b) - Vec2(reach), hi = glm::max(a, b) + Vec2(reach);
    // Clamping to the grid also handles segments wholly outside it: the range comes out empty and
    // the loops do not run.
    int x0 = std::max(0, static_cast<int>(std::floor((lo.x + settings_.halfSize) / cs)));
    int x1 = std::min(count_ - 1, static_cast<int>(std::ceil((hi.x + settings_.halfSize) / cs)));
    int z0 = std::max(0, static_cast<int>(std::floor((lo.y + settings_.halfSize) / cs)));
    int z1 = std::min(count_ - 1, static_cast<int>(std::ceil((hi.y + settings_.halfSize) / cs)));
    Vec2 ab = b - a;
    // Two equal samples would give a zero length; the floor makes t come out as 0, so the distance
    // is measured from that point.
    float len2 = std::max(glm::dot(ab, ab), 1e-9f);
    for (int iz = z0; iz <= z1; ++iz)
      for (int ix = x0; ix <= x1; ++ix) {
        Vec2 p = gridPoint(ix, iz);
        float t = engine::clamp01(glm::dot(p - a, ab) / len2);
        // Negative on the strip itself, which is why it is raised to 0 before marking.
        float d = glm::length(p - (a + ab * t)) - halfWidth;
        if (d < shoulder + blend) markFlat(ix, iz, std::max(0.0f, d), shoulder, blend);
      }
  }
}

void TerrainShape::flattenRect(Vec2 centre, Vec2 half, float yawDegrees, float shoulder, float blend) {
  Vec2 fwd = yawDirection(yawDegrees), right = rightOf(fwd);
  // Half the diagonal covers the rectangle at any yaw, so the grid range need not depend on the
  // rotation.
  float reach = glm::length(half) + shoulder + blend;
  float cs = settings_.cellSize;
  int x0 = std::max(0, static_cast<int>(std::floor((centre.x - reach + settings_.halfSize) / cs)));
  int x1 = std::min(count_ - 1, static_cast<int>(std::ceil((centre.x + reach + settings_.halfSize) / cs)));
  int z0 = std::max(0, static_cast<int>(std::floor((centre.y - reach + settings_.halfSize) / cs)));
  int z1 = std::min(count_ - 1, static_cast<int>(std::ceil((centre.y + reach + settings_.halfSize) / cs)));
  for (int iz = z0; iz <= z1; ++iz)
    for (int ix = x0; ix <= x1; ++ix) {
      Vec2 d = gridPoint(ix, iz) - centre;
      // Distance outside the rectangle in its own axes.
      Vec2 local(std::abs(glm::dot(d, right)) - half.x, std::abs(glm::dot(d, fwd)) - half.y);
      // Negative parts mean inside along that axis and count as 0. Past a corner by 3 and 4 the
      // distance is 5, so the blend rounds the corners.
      float outside = glm::length(glm::max(local, Vec2(0)));
      if (outside < shoulder + blend) markFlat(ix, iz, outside, shoulder, blend);
    }
}

// The natural ground before any flattening; heights() applies the weights.
float TerrainShape::hillHeight(float x, float z) const {
  const HillSettings& s = settings_;
  float k = 2 * engine::kPi / s.wavelength;
  float kd = 2 * engine::kPi / s.detailWavelength;
  // Waves along different directions so that the hills do not line up in rows.
  float h = s.amplitude * 0.5f *
            (std::sin(k * x + 0.7f) * std::cos(k * 0.8f * z - 0.4f) + std::sin(k * 0.6f * (x + z) + 2.1f));
  h += s.detailAmplitude * std::sin(kd * (0.8f * x - 0.6f * z) + 1.3f) * std::cos(kd * 0.5f * (x + 0.3f * z));
  // The basin rises toward its rim so the world ends at a skyline, not at an edge.
  float edge = std::max(std::abs(x), std::abs(z));
  // The larger of the two coordinates makes the rise follow the square border. It adds nothing up
  // to edgeRiseStart and the full edgeRise from edgeRiseWidth further on.
  h += s.edgeRise * smoothstep01((edge - s.edgeRiseStart) / s.edgeRiseWidth);
  return s.baseHeight + h;
}

const std::vector<float>& TerrainShape::heights() const {
  if (dirty_) {
    heights_.resize(flat_.size());
    for (int iz = 0; iz < count_; ++iz)
      for (int ix = 0; ix < count_; ++ix) {
        Vec2 p = gridPoint(ix, iz);
        size_t i = static_cast<size_t>(iz * count_ + ix);
        float f = flat_[i];
        // Weight 1 lands exactly on the base height and 0 keeps the hill: ground 6 above the base
        // with weight 0.75 ends up 1.5 above it.
        heights_[i] = settings_.baseHeight + (hillHeight(p.x, p.y) - settings_.baseHeight) * (1 - f);
      }
    dirty_ = false;
  }
  return heights_;
}

float TerrainShape::height(float x, float z) const {
  const auto& h = heights();
  float cs = settings_.cellSize;
  // Stopping just short of the last point keeps ix + 1 on the grid: with 101 points gx ends at
  // 99.9999 and ix at 99. Positions outside the grid take the border's height.
  float gx = engine::clampf((x + settings_.halfSize) / cs, 0, static_cast<float>(count_ - 1) - 1e-4f);
  float gz = engine::clampf((z + settings_.halfSize) / cs, 0, static_cast<float>(count_ - 1) - 1e-4f);
  int ix = static_cast<int>(gx), iz = static_cast<int>(gz);
  float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
  auto H = [&](int dx, int dz) { return h[static_cast<size_t>((iz + dz) * count_ + ix + dx)]; };
  // Cells are split along the diagonal from (0,0) to (1,1), the same way the mesh is.
  if (fx >= fz) return H(0, 0) + (H(1, 0) - H(0, 0)) * fx + (H(1, 1) - H(1, 0)) * fz;
  return H(0, 0) + (H(1, 1) - H(0, 1)) * fx + (H(0, 1) - H(0, 0)) * fz;
}

float TerrainShape::flatness(float x, float z) const {
  float cs = settings_.cellSize;
  // Takes the nearest grid point without interpolating, so the result changes in steps between
  // points.
  int ix = std::clamp(static_cast<int>(std::round((x + settings_.halfSize) / cs)), 0, count_ - 1);
  int iz = std::clamp(static_cast<int>(std::round((z + settings_.halfSize) / cs)), 0, count_ - 1);
  return flat_[static_cast<size_t>(iz * count_ + ix)];
}

Vec3 TerrainShape::normal(float x, float z) const {
  float e = settings_.cellSize * 0.25f;
  float dx = height(x + e, z) - height(x - e, z);
  float dz = height(x, z + e) - height(x, z - e);
  // Central differences over a distance of 2e: ground climbing one for one along x gives dx = 2e,
  // hence a normal tilted 45 degrees back toward -x.
  return engine::normalized(Vec3(-dx, 2 * e, -dz));
}

// Samples a square of half side `radius` at half-cell steps, so its corners reach beyond that
// radius.
float TerrainShape::maxSlopeDegrees(float x, float z, float radius) const {
  float worst = 0;
  float step = settings_.cellSize * 0.5f;
  for (float dz = -radius; dz <= radius + 1e-3f; dz += step)
    for (float dx = -radius; dx <= radius + 1e-3f; dx += step) {
      Vec3 n = normal(x + dx, z + dz);
      worst = std::max(worst, std::acos(engine::clampf(n.y, -1, 1)) * engine::kRad2Deg);
    }
  return worst;
}

Geometry TerrainShape::buildMesh(Color low, Color high, Color flat) const {
  const auto& h = heights();
  Geometry g;
  g.positions.reserve(h.size());
  // The two main waves add up to at most the amplitude. The detail waves are not counted, so the
  // clamp below catches heights above this.
  float top = settings_.baseHeight + settings_.amplitude + settings_.edgeRise;
  for (int iz = 0; iz < count_; ++iz)
    for (int ix = 0; ix < count_; ++ix) {
      Vec2 p = gridPoint(ix, iz);
      float y = h[static_cast<size_t>(iz * count_ + ix)];
      float t = engine::clamp01((y - settings_.baseHeight) / std::max(1.0f, top - settings_.baseHeight));
      Color c = low * (1 - t) + high * t;
      // Worn ground next to what was built on it.
      float f = flat_[static_cast<size_t>(iz * count_ + ix)];
      c = c * (1 - f * 0.6f) + flat * (f * 0.6f);
      c.a = 1;
      g.addVertex(Vec3(p.x, y, p.y), normal(p.x, p.y), p / 8.0f, c);
    }
  // This split must stay the same as in height(), or objects placed by that query would float
  // above or sink into the drawn ground.
  for (int iz = 0; iz + 1 < count_; ++iz)
    for (int ix = 0; ix + 1 < count_; ++ix) {
      auto i = [&](int dx, int dz) { return static_cast<uint32_t>((iz + dz) * count_ + ix + dx); };
      // Clockwise from above, split along (0,0)-(1,1).
      g.addTriangle(i(0, 0), i(1, 1), i(1, 0));
      g.addTriangle(i(0, 0), i(0, 1), i(1, 1));
    }
  return g;
}

}  // namespace content
