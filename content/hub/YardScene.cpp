// The Yard: a small walled practice yard, the second scene, through the Hub's portal and back.

#include "content/debug/FreeFlyCamera.h"
#include "content/hub/HubScene.h"
#include "content/prefabs/Palette.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldPiece.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "game/frontend/SimpleLevelTransition.h"

namespace content {

using namespace engine;

namespace {
constexpr float kYardHalfSize = 40;    // metres
constexpr float kYardWallHeight = 20;  // metres
constexpr float kPortalNorth = 32;     // metres: where the portal back to the Hub stands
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

  // The way back to the Hub: a portal at the north end of the lane, its front to the south.
  PortalFrameSettings gate;
  gate.position = Vec3(0, 0, kPortalNorth);
  gate.yawDegrees = 180;
  buildPortalFrame(s, gate, m);
  SceneObject& back = makePiece(s, "PortalToHub", "Untagged", layer::kIgnoreRaycast,
                                {gate.position + Vec3(0, gate.innerHeight * 0.5f, 0), gate.yawDegrees});
  addBox(back, Vec3(0), Vec3(gate.innerWidth, gate.innerHeight, 1), true);
  back.addComponent<game::SimpleLevelTransition>().DesiredLevelName = "Hub";

  SceneObject& cam = s.createObject("DebugCamera");
  cam.addComponent<Camera>();
  auto& fly = cam.addComponent<FreeFlyCamera>();
  fly.viewpoints = {{"Yard", Vec3(-14, 6, -36), 25, 12}};
  fly.jumpTo(0);
}

}  // namespace content
