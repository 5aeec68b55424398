#include "content/motorbike/CrashWall.h"

#include <cmath>

#include "content/motorbike/MotoTrack.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace content {

using namespace engine;

namespace {
constexpr float kWallZ = 150;        // m along the road from the parking spots
constexpr Vec3 kWallSize{60, 3, 1};  // m: across the road and both verges
// The hill: a climb across the road from 60 m on.
constexpr float kHillFoot = 60;     // m along the road where the climb starts
constexpr float kHillGrade = 12;    // degrees
constexpr float kHillLength = 400;  // m of the climb, measured flat
constexpr float kHillWidth = 16;    // m
constexpr float kHillTile = 50;     // m along the slope per tile
}  // namespace

void buildCrashWall(Scene& s) {
  buildMotoTrack(s);
  SceneObject& wall = s.createObject("CrashWall");
  wall.transform().setPosition(Vec3(0, kWallSize.y / 2, kWallZ));
  wall.addComponent<BoxCollider>().size = kWallSize;
  SceneObject& look = s.createObject("CrashWallLook", &wall.transform());
  look.transform().setLocalScale(kWallSize);
  look.addComponent<MeshRenderer>(Mesh::box(Vec3(1)), Material::make(Color(0.55f, 0.55f, 0.58f), "CrashWallConcrete"))
      .setStatic(true);
}

void buildHillTrack(Scene& s) {
  buildMotoTrack(s);
  // A straight climb of kHillGrade from kHillFoot on, laid in overlapping tiles along the slope.
  const float along = kHillLength / std::cos(kHillGrade * kDeg2Rad);
  auto asphalt = Material::make(Color(0.24f, 0.24f, 0.26f), "HillAsphalt");
  auto paint = Material::make(Color(0.9f, 0.9f, 0.85f), "HillPaint");
  const Quat tilt = euler(-kHillGrade, 0, 0);
  for (float d = 0; d < along; d += kHillTile) {
    const float mid = d + kHillTile / 2;
    const Vec3 centre = Vec3(0, 0, kHillFoot) + tilt * Vec3(0, 0, mid);
    SceneObject& tile = s.createObject("HillRoad");
    tile.setTag("street");
    tile.transform().setPositionAndRotation(centre, tilt);
    auto& box = tile.addComponent<BoxCollider>();
    box.size = Vec3(kHillWidth, 1, kHillTile + 1);
    box.center = Vec3(0, -0.5f, 0);
    SceneObject& look = s.createObject("HillRoadLook", &tile.transform());
    look.transform().setLocalPosition(Vec3(0, -0.5f, 0));
    look.transform().setLocalScale(Vec3(kHillWidth, 1, kHillTile + 1));
    look.addComponent<MeshRenderer>(Mesh::box(Vec3(1)), asphalt).setStatic(true);
    for (float z = -kHillTile / 2; z < kHillTile / 2; z += 12) {
      SceneObject& dash = s.createObject("HillDash", &tile.transform());
      dash.transform().setLocalPosition(Vec3(0, 0.01f, z));
      dash.transform().setLocalScale(Vec3(0.15f, 0.01f, 3));
      dash.addComponent<MeshRenderer>(Mesh::box(Vec3(1)), paint).setStatic(true);
    }
  }
}

void buildNightTrack(Scene& s) {
  buildMotoTrack(s);
  RenderSettings& env = RenderWorld::of(s).settings;
  env.skyTop = {0.01f, 0.015f, 0.04f, 1};
  env.skyHorizon = {0.04f, 0.05f, 0.09f, 1};
  env.groundColor = {0.02f, 0.02f, 0.03f, 1};
  env.fogColor = {0.03f, 0.04f, 0.07f, 1};
  env.ambientSky = {0.04f, 0.05f, 0.08f, 1};
  if (SceneObject* sun = s.find("Sun")) {
    Light& moon = *sun->getComponent<Light>();
    moon.intensity = 0.08f;
    moon.color = {0.6f, 0.7f, 1, 1};
  }
}

void buildDirtStraight(Scene& s) {
  buildMotoTrack(s);
  for (SceneObject* tile : s.findAllWithTag("street")) tile->setTag("Dirt");
  // The first surface drawn is the road.
  if (SceneObject* road = s.find("Surface"))
    road->getComponent<MeshRenderer>()->material = Material::make(Color(0.5f, 0.38f, 0.25f), "DirtRoad");
}

}  // namespace content
