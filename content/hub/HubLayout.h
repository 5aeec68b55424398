#pragma once
// Where everything in the Hub stands: the designer's placement of roads, tracks, ramps,
// buildings, parking spots and reserved areas, as plain values. The scene file turns it into
// objects; tests read it to know where roads and spots must be.

#include <string>
#include <vector>

#include "content/prefabs/Prefabs.h"
#include "content/prefabs/Shapes.h"
#include "content/prefabs/Terrain.h"

namespace content {

// An area kept free for what later arrives (a range, a car park...), with its sign.
struct ReservedAreaSettings {
  std::string name;
  PadSettings pad;
  SignpostSettings sign;
};

struct Viewpoint {
  std::string name;
  Vec3 position{0};
  float yawDegrees = 0;
  float pitchDegrees = 0;  // positive looks down
};

struct TreeScatter {
  int count = 420;
  uint32_t seed = 7;
  float minHeight = 5;   // metres
  float maxHeight = 11;  // metres
  float clearance = 6;   // metres kept from anything flattened (roads, pads)
};

struct HubLayout {
  float worldHalfSize = 600;  // metres from the centre to the boundary walls and their fence
  HillSettings terrain;       // reaches past the walls so the horizon is hills
  float flatShoulder = 12;    // metres of fully flat ground beside roads and pads (over a cell diagonal)
  float flatBlend = 28;       // metres over which the hills return
  float boundaryHeight = 60;  // metres of invisible wall around the world, behind the fence

  RoadPieceSettings ringRoad;                // the loop road with its long straight
  float longStraightMetres = 0;              // length of its first piece (the top-speed straight)
  std::vector<RoadPieceSettings> streets;    // town streets, joined to the ring road
  std::vector<RoadPieceSettings> sidewalks;  // raised concrete kerbs
  RoadPieceSettings dirtTrack;
  PadSettings dirtArena;   // dusty ground the track runs on
  BaleRow dirtTrackBales;  // round the outside of the berms

  std::vector<PadSettings> pads;  // concrete and asphalt surfaces
  std::vector<RampSettings> ramps;
  LoopSettings loop;
  StairsSettings stairs;
  StairsSettings slideStairs;  // up the back of the slide slope, so a walker can slide down it
  std::vector<BuildingSettings> buildings;
  GarageSettings garage;
  std::vector<ParkingSpotSettings> parkingSpots;
  Viewpoint spawn;
  std::vector<ReservedAreaSettings> reservedAreas;
  PortalFrameSettings portalFrame;
  std::vector<SignpostSettings> signs;  // free-standing signs: the welcome board, the attractions
  std::vector<ZoneVolume> zones;        // hazards by tag
  std::vector<LampRow> lamps;
  std::vector<Viewpoint> viewpoints;  // debug camera jump points, in key order
  TreeScatter trees;
};

// The Hub as authored.
const HubLayout& hubLayout();

// The ground shape of a layout: hills flattened under everything built.
TerrainShape hubTerrain(const HubLayout& layout);

}  // namespace content
