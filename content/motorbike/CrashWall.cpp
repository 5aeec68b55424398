#include "content/motorbike/CrashWall.h"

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
