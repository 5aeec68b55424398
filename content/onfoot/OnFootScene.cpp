#include "content/onfoot/OnFootScene.h"

#include <cmath>

#include "content/character/PlayerCharacter.h"
#include "content/hub/HubScene.h"
#include "content/hud/OnFootHud.h"
#include "content/onfoot/ChaseView.h"
#include "content/prefabs/Palette.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldPiece.h"
#include "engine/render/Camera.h"

namespace content {

using namespace engine;

namespace {

constexpr float kNorth = 0;
constexpr float kYardSize = 60;       // m square
constexpr float kLawnTop = 0.02f;     // m: raised below the step probe's reach, so it is no step
constexpr float kKerbTop = 0.2f;      // m
constexpr float kWalkableSlope = 40;  // degrees
constexpr float kSteepSlope = 55;     // degrees

PadSettings pad(const char* name, Vec2 centre, Vec2 size, float top, const std::string& tag) {
  PadSettings p;
  p.name = name;
  p.centre = centre;
  p.size = size;
  p.top = top;
  p.surfaceTag = tag;
  return p;
}

RampSettings ramp(const char* name, Vec3 foot, float slopeDegrees, float length, float top, const std::string& tag) {
  RampSettings r;
  r.name = name;
  r.position = foot;
  r.yawDegrees = kNorth;
  r.width = 4;
  r.length = length;
  r.height = length * std::tan(slopeDegrees * kDeg2Rad);
  r.topLength = top;
  r.surfaceTag = tag;
  return r;
}

}  // namespace

void buildOnFootScene(Scene& s) {
  WorldMaterials m = WorldMaterials::make();
  addDaylight(s);

  buildPad(s, pad("Yard", {0, 0}, {kYardSize, kYardSize}, 0, surface::kConcrete), m);
  buildPad(s, pad("Lawn", {-10, 12}, {8, 10}, kLawnTop, surface::kGrass), m);
  buildPad(s, pad("Kerb", {0, 8}, {6, 3}, kKerbTop, surface::kConcrete), m);
  buildPad(s, pad("Track", {10, 14}, {6, 8}, kLawnTop, surface::kDirt), m);

  StairsSettings stairs;
  stairs.name = "Stairs";
  stairs.position = Vec3(8, 0, 2);
  stairs.yawDegrees = kNorth;
  stairs.width = 3;
  stairs.steps = 8;
  stairs.landing = Vec2(5, 4);
  buildStairs(s, stairs, m);

  buildRamp(s, ramp("Slope40", Vec3(-18, 0, 2), kWalkableSlope, 3, 3, surface::kConcrete), m);
  buildRamp(s, ramp("SteepSlope", Vec3(18, 0, 2), kSteepSlope, 2, 4, surface::kConcrete), m);
  buildRamp(s, ramp("Deck", Vec3(-2, 0, -10), 3, 4, 4, surface::kWood), m);

  // A wall to punch, on the layer the ground and wall rays see; it runs north, so the trailing
  // camera sees a punch at it from the side.
  SceneObject& wall = makePiece(s, "PunchWall", surface::kConcrete, layer::kWalls, {Vec3(-4.2f, 0, 5), 0});
  Geometry g;
  g.addBox(Vec3(0, 1.5f, 0), Vec3(0.4f, 3, 5), palette::kConcreteDark);
  addSolid(wall, g);
  addVisual(wall, g, m.painted);

  SceneObject& spawn = s.createObject(kSpawnPointName);
  spawn.transform().setPosition(Vec3(0, 0.02f, 0));

  SceneObject& player = addPlayerCharacter(s);
  SceneObject& cam = s.createObject("Main Camera");
  cam.addComponent<Camera>().fieldOfView = 55;
  // Straight behind, so the stick's directions are the world's: up is north.
  auto& view = cam.addComponent<ChaseView>();
  view.target = &player.transform();
  view.offset = Vec3(0, 2.4f, -4.5f);
  addOnFootHud(s);
}

}  // namespace content
