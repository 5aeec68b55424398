// The Yard: a small walled practice yard, the second scene that level transitions load.

#include "content/debug/FreeFlyCamera.h"
#include "content/hub/HubScene.h"
#include "content/prefabs/Palette.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldPiece.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"

namespace content {

using namespace engine;

namespace {
constexpr float kYardHalfSize = 40;    // metres
constexpr float kYardWallHeight = 20;  // metres
}  // namespace

void buildYard(Scene& s) {
  WorldMaterials m = WorldMaterials::make();
  addDaylight(s);

  // Flat inside the walls; hills beyond them close the view.
  HillSettings hills;
  hills.halfSize = kYardHalfSize * 4;
  hills.amplitude = 3;
  hills.detailAmplitude = 0.6f;
  hills.edgeRiseStart = kYardHalfSize + 10;
  hills.edgeRise = 22;
  hills.edgeRiseWidth = 80;
  TerrainShape ground(hills);
  ground.flattenRect(Vec2(0), Vec2(kYardHalfSize), 0, 4, 20);
  buildTerrain(s, ground, surface::kGrass, m);
  buildBoundaryWalls(s, kYardHalfSize, kYardWallHeight);
  buildBoundaryFence(s, ground, kYardHalfSize, m);

  RoadPieceSettings lane;
  lane.name = "YardLane";
  lane.path.start = {0, -30};
  lane.path.pieces = {PathPiece::straight(60)};
  lane.strip.width = 8;
  buildRoadPiece(s, lane, m);

  RampSettings ramp;
  ramp.name = "YardRamp";
  ramp.position = Vec3(10, 0, -5);
  ramp.length = 5;
  ramp.height = 1;
  buildRamp(s, ramp, m);

  makePiece(s, "SpawnPoint", "Untagged", layer::kDefault, {Vec3(-4, 0.05f, -24), 0});

  SceneObject& cam = s.createObject("DebugCamera");
  cam.addComponent<Camera>();
  auto& fly = cam.addComponent<FreeFlyCamera>();
  fly.viewpoints = {{"Yard", Vec3(-14, 6, -36), 25, 12}};
  fly.jumpTo(0);
}

}  // namespace content
