#pragma once
// A road's centre line as a designer lays it out: a start pose and a chain of straights and arcs,
// each piece continuing where the last one ended. Dirt tracks add jumps (bumps in the height
// along the line) and berms (arcs banked toward their centre).

#include <string>
#include <vector>

#include "content/prefabs/Geometry.h"

namespace content {

struct PathPiece {
  float length = 0;       // metres along the centre line (straights)
  float radius = 0;       // metres from the turn centre to the centre line (arcs); 0 for straights
  float turnDegrees = 0;  // heading change of an arc: positive to the right, negative to the left
  float bankDegrees = 0;  // cross slope of a berm, outer edge up; 0 for a flat road

  static PathPiece straight(float metres) { return {metres, 0, 0, 0}; }
  static PathPiece left(float radius, float degrees, float bank = 0) { return {0, radius, -degrees, bank}; }
  static PathPiece right(float radius, float degrees, float bank = 0) { return {0, radius, degrees, bank}; }
  float arcLength() const;
};

// A jump on the centre line: up-slope, flat top, down-slope (a table-top when the top is long).
struct PathBump {
  float at = 0;         // metres from the path start to the foot of the up-slope
  float rampUp = 6;     // metres
  float top = 4;        // metres of flat top
  float rampDown = 8;   // metres
  float height = 1.5f;  // metres above the road
  float span() const { return rampUp + top + rampDown; }
};

struct RoadPath {
  Vec2 start{0};              // metres, world x and z
  float startYawDegrees = 0;  // 0 = toward +z, 90 = toward +x
  std::vector<PathPiece> pieces;
  std::vector<PathBump> bumps;
  float bankBlendMetres = 12;  // length over which a berm's bank rises and falls at its ends

  float length() const;
};

struct PathSample {
  Vec2 point{0};       // world x, z
  Vec2 direction{0};   // unit heading
  float distance = 0;  // metres from the start
  float height = 0;    // bump height above the road at this point
  float bankDegrees = 0;
  float turnSign = 0;  // +1 turning right, -1 left, 0 straight: the outer edge is on the other side
  Vec2 right() const { return rightOf(direction); }
};

// Samples along the centre line, at most `spacing` metres apart, always including every piece's
// ends (arcs are subdivided finer where they are tight).
std::vector<PathSample> samplePath(const RoadPath& path, float spacing);
// The pose at the end of the last piece.
PathSample pathEnd(const RoadPath& path);
// Height of the bumps at a distance along the path.
float bumpHeight(const RoadPath& path, float distance);

// Distance from a point to the polyline through the samples (planar).
float distanceToSamples(const std::vector<PathSample>& samples, Vec2 p);

}  // namespace content
