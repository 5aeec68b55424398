#pragma once
// Geometry of the world's prefabs, each from its designer settings, in the piece's own space:
// origin on the ground at its reference point (the position in its settings), +z its forward
// direction (its yaw). The prefab's object carries the pose.

#include <string>
#include <vector>

#include "content/prefabs/Geometry.h"

namespace content {

// A wooden ramp: a slope rising along +z from the origin, an optional flat top, and a back that
// drops straight down (a kicker) or slopes down again (a table).
struct RampSettings {
  std::string name = "Ramp";
  Vec3 position{0};      // foot of the slope, centre of its width
  float yawDegrees = 0;  // the direction a rider goes up it
  float width = 4;       // metres
  float length = 6;      // metres along the slope's ground projection
  float height = 1.5f;   // metres at the lip
  float topLength = 0;   // metres of flat top after the lip
  float backLength = 0;  // metres of down-slope behind the top; 0 = a vertical back
  std::string surfaceTag = "Wood";
  float slopeDegrees() const;
};
Geometry rampGeometry(const RampSettings& r, Color top, Color sides);

// A box of a building: walls, roof with a parapet, and rows of windows on every side.
struct BuildingSettings {
  std::string name = "Building";
  Vec2 centre{0};     // metres, world x and z
  Vec2 size{16, 16};  // metres along its local x and z
  float height = 12;  // metres to the roof
  float yawDegrees = 0;
  Color wallColor{0.7f, 0.68f, 0.62f, 1};
  float floorHeight = 3.2f;    // metres, one row of windows per floor
  float windowWidth = 1.6f;    // metres
  float windowSpacing = 3.4f;  // metres between window centres
};
Geometry buildingGeometry(const BuildingSettings& b, Color roof, Color glass);

// A garage: floor slab, three walls and a roof, open toward +z.
struct GarageSettings {
  std::string name = "Garage";
  Vec3 position{0};      // centre of the floor
  float yawDegrees = 0;  // the open side faces this way
  Vec3 size{16, 5, 12};  // metres: width (local x), height, depth (local z)
  float wallThickness = 0.3f;
  Color wallColor{0.72f, 0.70f, 0.66f, 1};
};
struct GarageParts {
  Geometry walls;
  std::vector<std::pair<Vec3, Vec3>> boxes;  // local centre and size of each solid part
};
GarageParts garageGeometry(const GarageSettings& g, Color roof, Color trim);

// Painted outline of one parking bay; the bay's forward axis is the way a parked bike faces.
struct ParkingSpotSettings {
  std::string name = "ParkingSpot";
  Vec3 position{0};  // centre of the bay on the ground
  float yawDegrees = 0;
  Vec2 size{2.6f, 4.5f};  // metres: width, length
  float lineWidth = 0.12f;
};
Geometry parkingSpotGeometry(const ParkingSpotSettings& s, Color paint);

// A flat surface: a rectangle slab whose top is at `top` metres.
struct PadSettings {
  std::string name = "Pad";
  Vec2 centre{0};
  Vec2 size{10, 10};  // metres along local x and z
  float yawDegrees = 0;
  float top = 0.05f;   // metres, world y of the surface
  float depth = 0.5f;  // metres of slab under the surface
  std::string surfaceTag = "Concrete";
  float borderWidth = 0;  // metres of painted border (0: none)
};
Geometry padGeometry(const PadSettings& p, Color surface);
Geometry padBorderGeometry(const PadSettings& p, Color paint);

// A sign on two posts: a lettered board facing +z at eye height.
struct SignpostSettings {
  std::string name = "Sign";
  std::string english;  // upper line of the lettering
  std::string farsi;    // lower line
  Vec3 position{0};
  float yawDegrees = 0;  // the board faces this way
  Vec2 boardSize{5, 2.2f};
  float boardHeight = 2.4f;  // metres from the ground to the board's lower edge
  Color boardColor{0.2f, 0.4f, 0.8f, 1};
};
struct SignpostParts {
  Geometry frame;  // posts and the board's frame
  Geometry face;   // the lettered face, textured by `band` (u0, v0 top, u1, v1 bottom)
};
SignpostParts signpostGeometry(const SignpostSettings& s, Color post, Color frame, Vec4 band);

// A vertical loop for stunt riding: entry and exit ramps on the ground and a full circle whose
// driving surface faces its centre; it moves sideways by one width over the turn so the exit
// clears the entry.
struct LoopSettings {
  std::string name = "LoopTheLoop";
  Vec3 position{0};      // where the loop's entry leaves the ground
  float yawDegrees = 0;  // the riding direction
  float radius = 7;      // metres
  float width = 4.5f;    // metres
  float thickness = 0.3f;
  int segments = 72;  // around the circle
};
Geometry loopGeometry(const LoopSettings& l, Color surface, Color underside);

// A straight flight of steps up to a landing, rising along +z.
struct StairsSettings {
  std::string name = "Stairs";
  Vec3 position{0};  // foot of the first step
  float yawDegrees = 0;
  float width = 4;
  int steps = 10;
  float riser = 0.18f;  // metres per step
  float tread = 0.4f;   // metres per step
  Vec2 landing{10, 8};  // metres: width and depth of the platform at the top
  float totalHeight() const { return riser * static_cast<float>(steps); }
};
Geometry stairsGeometry(const StairsSettings& s, Color color);

// A round gate of two pillars and a lintel.
struct PortalFrameSettings {
  Vec3 position{0};
  float yawDegrees = 0;
  float innerWidth = 5;
  float innerHeight = 6;
  float pillar = 0.8f;  // metres square
};
Geometry portalFrameGeometry(const PortalFrameSettings& p, Color stone);

// A street lamp: a pole with an arm reaching over the road (+z) and a lamp head under its end.
struct StreetLampSettings {
  float height = 6.5f;  // metres to the arm
  float reach = 1.6f;   // metres the arm reaches out
  float pole = 0.16f;   // metres square
};
struct StreetLampParts {
  Geometry pole;  // pole and arm
  Geometry head;  // the glowing lamp
};
StreetLampParts streetLampGeometry(const StreetLampSettings& s, Color metal, Color glass);

// A tree: trunk and two stacked crowns.
Geometry treeGeometry(float height, Color trunk, Color foliage);

}  // namespace content
