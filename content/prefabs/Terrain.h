#pragma once
// The ground of a world: gentle rolling hills from a few long waves, rising toward the edges,
// flattened to a base level under everything built on it (roads, pads, tracks) and blended back
// to the hills around it. The heights live on a regular grid so that the drawn mesh, the collider
// and height queries agree exactly.

#include <vector>

#include "content/prefabs/Geometry.h"
#include "content/prefabs/RoadPath.h"

namespace content {

struct HillSettings {
  float halfSize = 320;          // metres from the centre to each edge
  float cellSize = 4;            // metres between grid points
  float baseHeight = 0;          // metres, world y of flattened ground
  float amplitude = 5;           // metres, the long waves
  float wavelength = 190;        // metres
  float detailAmplitude = 1.2f;  // metres, the short waves
  float detailWavelength = 55;   // metres
  float edgeRiseStart = 290;     // metres from the centre where the ground starts to climb
  float edgeRise = 14;           // metres the ground climbs toward the edge
  float edgeRiseWidth = 60;      // metres over which it climbs
};

class TerrainShape {
 public:
  explicit TerrainShape(const HillSettings& settings);

  // Ground within `halfWidth + shoulder` of the line is flat; it blends back over `blend` metres.
  void flattenAlong(const std::vector<PathSample>& line, float halfWidth, float shoulder, float blend);
  // A rectangle (centre, half size, yaw) flattened the same way.
  void flattenRect(Vec2 centre, Vec2 halfSize, float yawDegrees, float shoulder, float blend);

  // The unflattened hills.
  float hillHeight(float x, float z) const;
  // Height of the triangulated grid at a point (what the mesh and the collider show).
  float height(float x, float z) const;
  Vec3 normal(float x, float z) const;
  // How flattened the ground is at a point: 1 under built things, 0 in the open hills.
  float flatness(float x, float z) const;
  // Steepest slope in degrees of the grid triangles within `radius` of a point.
  float maxSlopeDegrees(float x, float z, float radius) const;

  const HillSettings& settings() const { return settings_; }
  int count() const { return count_; }
  float gridHeight(int ix, int iz) const { return heights()[static_cast<size_t>(iz * count_ + ix)]; }
  const std::vector<float>& heights() const;

  // The grid as a mesh (positions world-space), coloured by `colorAt` per vertex.
  Geometry buildMesh(Color low, Color high, Color flat) const;

 private:
  Vec2 gridPoint(int ix, int iz) const;
  void markFlat(int ix, int iz, float distanceOutside, float shoulder, float blend);

  HillSettings settings_;
  int count_;
  std::vector<float> flat_;  // 1 = fully flattened, per grid point
  mutable std::vector<float> heights_;
  mutable bool dirty_ = true;
};

}  // namespace content
