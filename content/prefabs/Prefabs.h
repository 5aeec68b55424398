#pragma once
// One builder per prefab of the world: each makes the piece's object tree from its settings,
// with renderers and colliders, and returns the root.

#include <vector>

#include "content/prefabs/Materials.h"
#include "content/prefabs/RoadPiece.h"
#include "content/prefabs/Shapes.h"
#include "content/prefabs/Terrain.h"
#include "engine/core/SceneObject.h"

namespace content {

using engine::Scene;
using engine::SceneObject;
using engine::Transform;

// Ground and surfaces.
SceneObject& buildTerrain(Scene& s, const TerrainShape& shape, const std::string& tag, const WorldMaterials& m);
SceneObject& buildRoadPiece(Scene& s, const RoadPieceSettings& r, const WorldMaterials& m, Transform* parent = nullptr);
SceneObject& buildPad(Scene& s, const PadSettings& p, const WorldMaterials& m, Transform* parent = nullptr);

// Stunt pieces.
SceneObject& buildRamp(Scene& s, const RampSettings& r, const WorldMaterials& m, Transform* parent = nullptr);
SceneObject& buildLoop(Scene& s, const LoopSettings& l, const WorldMaterials& m, Transform* parent = nullptr);

// Structures.
SceneObject& buildBuilding(Scene& s, const BuildingSettings& b, const WorldMaterials& m, Transform* parent = nullptr);
SceneObject& buildGarage(Scene& s, const GarageSettings& g, const WorldMaterials& m, Transform* parent = nullptr);
SceneObject& buildStairs(Scene& s, const StairsSettings& st, const WorldMaterials& m, Transform* parent = nullptr);
SceneObject& buildPortalFrame(Scene& s, const PortalFrameSettings& p, const WorldMaterials& m,
                              Transform* parent = nullptr);

// Markers.
SceneObject& buildParkingSpot(Scene& s, const ParkingSpotSettings& p, const WorldMaterials& m,
                              Transform* parent = nullptr);
// `band` is the sign's lettering in the material's texture (see SignLabels).
SceneObject& buildSignpost(Scene& s, const SignpostSettings& p, const WorldMaterials& m, Vec4 band,
                           Transform* parent = nullptr);

// A box volume with a tag (hazards, later triggers); a striped pad shows it when asked.
struct ZoneVolume {
  std::string name;
  std::string tag;
  Vec3 centre{0};
  Vec3 size{1};
  bool visibleMarking = false;
};
SceneObject& buildZone(Scene& s, const ZoneVolume& z, const WorldMaterials& m, Transform* parent = nullptr);

// Invisible walls on the four sides of a square world.
SceneObject& buildBoundaryWalls(Scene& s, float halfSize, float height, Transform* parent = nullptr);
// What shows where those walls stand: a red and white fence on posts, following the ground, so
// the edge of the world is seen before it is met.
SceneObject& buildBoundaryFence(Scene& s, const TerrainShape& ground, float halfSize, const WorldMaterials& m,
                                Transform* parent = nullptr);

// Street lamps in a row: `count` lamps `spacing` metres apart from `start` along `yawDegrees`,
// each arm reaching toward `armYawDegrees`.
struct LampRow {
  std::string name = "StreetLamps";
  Vec3 start{0};
  float yawDegrees = 0;
  float spacing = 25;
  int count = 8;
  float armYawDegrees = 90;
  StreetLampSettings lamp;
};
SceneObject& buildLampRow(Scene& s, const LampRow& row, const WorldMaterials& m, Transform* parent = nullptr);

// Straw bales in a row along a path's side: `spacing` metres apart, `offset` metres out from the
// centre line (negative: left), only where the path turns (berms) when asked.
struct BaleRow {
  std::string name = "Bales";
  float offset = 6;
  float spacing = 6;
  bool turnsOnly = true;
  Vec3 size{1.2f, 0.8f, 0.8f};  // metres: along the path, up, across
};
SceneObject& buildBales(Scene& s, const RoadPieceSettings& road, const BaleRow& row, const WorldMaterials& m,
                        Transform* parent = nullptr);

// Trees at the given spots, merged into one piece; each gets a trunk collider.
struct TreeSpot {
  Vec3 position{0};
  float height = 8;
  float yawDegrees = 0;
};
SceneObject& buildTrees(Scene& s, const std::vector<TreeSpot>& trees, const WorldMaterials& m,
                        Transform* parent = nullptr);

}  // namespace content
