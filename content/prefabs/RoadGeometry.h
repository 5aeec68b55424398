#pragma once
// Road surfaces built along a sampled centre line: the driving strip (flat, banked on berms,
// lifted over jumps), its sides down into the ground, and painted markings.

#include <vector>

#include "content/prefabs/RoadPath.h"

namespace content {

struct StripSettings {
  float width = 10;          // metres, edge to edge
  float baseHeight = 0.03f;  // metres, world y of the surface before jumps and banks
  float skirtDepth = 0.4f;   // metres below the base that the sides reach into the ground
  float uvMetres = 6;        // metres of road per texture repeat along it
  Color color = Color::white();
};

// A stretch of an edge line left unpainted (a junction mouth), in metres along the path.
struct MarkingGap {
  float from = 0;
  float to = 0;
  int side = 0;  // -1 the left edge, +1 the right edge, 0 both
};

struct MarkingSettings {
  bool centreLine = true;
  float dashMetres = 3;  // painted length of a centre dash
  float gapMetres = 6;   // unpainted length between dashes
  bool edgeLines = true;
  float lineWidth = 0.15f;  // metres
  float edgeInset = 0.4f;   // metres from the strip edge to the middle of the edge line
  float lift = 0.012f;      // metres above the surface, enough to win the depth test
  float trimStart = 0;      // metres at the path's start left unpainted
  float trimEnd = 0;        // metres at the path's end left unpainted
  std::vector<MarkingGap> gaps;
  Color centreColor{0.95f, 0.80f, 0.20f, 1};
  Color edgeColor{0.93f, 0.93f, 0.90f, 1};
};

// World y of the surface at `offset` metres to the right of the centre line.
float surfaceHeight(const PathSample& s, const StripSettings& strip, float offset);
// The centre-line sample at a distance along the path (interpolated).
PathSample sampleAt(const std::vector<PathSample>& samples, float distance);

Geometry buildStrip(const std::vector<PathSample>& samples, const StripSettings& strip);
Geometry buildSkirts(const std::vector<PathSample>& samples, const StripSettings& strip);
Geometry buildMarkings(const std::vector<PathSample>& samples, const StripSettings& strip,
                       const MarkingSettings& marking);

}  // namespace content
