#pragma once
// A road, track or sidewalk laid along a path: its surface kind, strip and markings.

#include <string>

#include "content/prefabs/RoadGeometry.h"

namespace content {

struct RoadPieceSettings {
  std::string name = "Road";
  RoadPath path;
  StripSettings strip;
  bool painted = true;  // draws markings
  MarkingSettings markings;
  bool skirts = false;  // sides down into the ground (raised tracks, kerbs)
  std::string surfaceTag = "street";
  float sampleSpacing = 4;  // metres between centre-line samples on straights
};

}  // namespace content
