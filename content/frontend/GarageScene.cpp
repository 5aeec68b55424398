#include "content/frontend/GarageScene.h"

#include <string>

#include "content/motorbike/Motorbike.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "game/cameras/Tarn_CameraCarSelection.h"
#include "game/frontend/GarageMenu.h"
#include "game/frontend/GarageSettings.h"
#include "game/motorbike/Skidmarks.h"

namespace content {

using namespace engine;

namespace {

// The studio, in metres.
constexpr float kTableRadius = 2.4f;
constexpr float kTableHeight = 0.2f;
constexpr float kRimHeight = 0.06f;
constexpr float kFloorSize = 60;
constexpr float kShowHeight = 1.0f;  // the orbit centre above the table, a little over the bike
constexpr float kBikeYaw = 0;        // degrees; the camera circles it anyway
// The showroom camera: a slow idle turn, gentle drags, never under the floor.
constexpr float kOrbitDistance = 6;
constexpr float kOrbitYawSpeed = 24;    // 12° a second idle, 0.48° per pixel dragged
constexpr float kOrbitPitchSpeed = 12;  // 0.24° per pixel dragged
constexpr float kOrbitLowest = 3, kOrbitHighest = 45;
constexpr Vec3 kCameraStart{14, 215, 0};  // pitch, yaw: from the front left

void buildStudio(Scene& s) {
  RenderSettings& env = RenderWorld::of(s).settings;
  env.skyTop = {0.03f, 0.035f, 0.05f, 1};
  env.skyHorizon = {0.10f, 0.11f, 0.14f, 1};
  env.groundColor = {0.06f, 0.065f, 0.08f, 1};
  env.ambientSky = {0.22f, 0.24f, 0.30f, 1};
  env.fogColor = {0.06f, 0.065f, 0.08f, 1};
  env.fogDensity = 0.012f;
  env.shadowDistance = 20;

  auto floorPaint = Material::make(Color(0.16f, 0.17f, 0.19f), "StudioFloor");
  SceneObject& floor = s.createObject("StudioFloor");
  floor.addComponent<MeshRenderer>(Mesh::plane(Vec2(kFloorSize)), floorPaint).setStatic(true);
  auto& ground = floor.addComponent<BoxCollider>();
  ground.size = Vec3(kFloorSize, 0.2f, kFloorSize);
  ground.center = Vec3(0, -0.1f, 0);

  // The turntable: a metal disc on a glowing rim, its top what the bikes stand on.
  SceneObject& table = s.createObject("Turntable");
  auto metal = Material::make(Color(0.42f, 0.44f, 0.48f), "TurntableTop");
  SceneObject& disc = s.createObject("TurntableDisc", &table.transform());
  disc.transform().setLocalPosition(Vec3(0, kTableHeight / 2, 0));
  disc.addComponent<MeshRenderer>(Mesh::cylinder(kTableRadius, kTableHeight, 64), metal);
  auto glow = Material::make(Color(1, 0.6f, 0.2f), "TurntableRim");
  glow->setEmission(Color(1, 0.55f, 0.15f));
  SceneObject& rim = s.createObject("TurntableRim", &table.transform());
  rim.transform().setLocalPosition(Vec3(0, kRimHeight / 2, 0));
  rim.addComponent<MeshRenderer>(Mesh::cylinder(kTableRadius + 0.08f, kRimHeight, 64), glow);
  auto& top = table.addComponent<BoxCollider>();
  top.size = Vec3(kTableRadius * 1.6f, kTableHeight, kTableRadius * 1.6f);
  top.center = Vec3(0, kTableHeight / 2, 0);
  top.object().setTag("street");

  // The store the bikes' wheels look for; the turntable keeps no marks.
  s.createObject("Skidmarks").addComponent<game::Skidmarks>();

  // A soft key light with the one shadow, and spots from above that pick the bike out.
  SceneObject& key = s.createObject("KeyLight");
  key.transform().setRotation(euler(55, 140, 0));
  Light& sun = key.addComponent<Light>();
  sun.type = LightType::Directional;
  sun.color = {0.85f, 0.88f, 1, 1};
  sun.intensity = 0.55f;
  sun.shadows = true;
  struct Spot {
    Vec3 at;
    Color colour;
    float intensity;
  };
  const Spot spots[] = {{{3.5f, 5, 3.5f}, {1, 0.95f, 0.88f}, 6},
                        {{-3.5f, 5, 2.5f}, {0.85f, 0.9f, 1}, 5},
                        {{0, 5.5f, -4}, {1, 0.7f, 0.4f}, 4}};
  int n = 0;
  for (const Spot& sp : spots) {
    SceneObject& o = s.createObject("StudioSpot" + std::to_string(++n));
    o.transform().setPosition(sp.at);
    o.transform().lookAt(Vec3(0, kTableHeight, 0));
    Light& l = o.addComponent<Light>();
    l.type = LightType::Spot;
    l.color = sp.colour;
    l.intensity = sp.intensity;
    l.range = 14;
    l.spotAngle = 55;
    l.halo = false;
  }
}

}  // namespace

void buildGarageScene(Scene& s) {
  buildStudio(s);

  SceneObject& show = s.createObject("ShowPoint");
  show.transform().setPosition(Vec3(0, kTableHeight + kShowHeight, 0));

  // The five motorbikes wait on the turntable; the menu shows one at a time.
  const Quat facing = euler(0, kBikeYaw, 0);
  const Vec3 standing(0, kTableHeight + motorbikeTuning().rideHeight, 0);
  std::vector<Handle<SceneObject>> bikes;
  for (int n = 1; n <= game::kGarageBikes; ++n) {
    SceneObject& bike = s.instantiate(makeMotorbike(n), standing, facing);
    bike.setActive(false);
    bikes.push_back(&bike);
  }

  SceneObject& camObject = s.createObject("ShowroomCamera");
  camObject.transform().setRotation(euler(kCameraStart));
  Camera& camera = camObject.addComponent<Camera>();
  camera.fieldOfView = 45;
  camera.farClipPlane = 200;
  camObject.addComponent<AudioListener>();
  auto& orbit = camObject.addComponent<game::Tarn_CameraCarSelection>();
  orbit.target = &show.transform();
  orbit.distance = kOrbitDistance;
  orbit.xSpeed = kOrbitYawSpeed;
  orbit.ySpeed = kOrbitPitchSpeed;
  orbit.yMinLimit = kOrbitLowest;
  orbit.yMaxLimit = kOrbitHighest;

  GarageUi ui = addGarageUi(s, orbit);
  ui.menu.Bikes = bikes;
  ui.menu.Smoke = motorbikeSmokeMaterial();
}

}  // namespace content
