#include "content/cameras/CharacterCameraWall.h"

#include "content/cameras/CharacterCameraRig.h"
#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {

constexpr Vec3 kGroundSize{40, 1, 40};  // m
// The wall runs from behind the character's right shoulder forward along its right side, so it
// stands in the camera's line and is still in view once the camera is pulled in front of it.
constexpr Vec3 kWallSize{10, 3, 0.4f};         // m
constexpr Vec3 kWallAt{1.45f, 1.5f, 0.24f};    // m, its centre
constexpr float kWallYaw = -60;                // degrees
constexpr Vec3 kTriggerAt{0.3f, 1.5f, -0.7f};  // m: between the character and the wall
constexpr Vec3 kTriggerSize{1, 3, 0.4f};       // m
constexpr Vec3 kPostSize{0.4f, 2, 0.4f};       // m
constexpr float kPostRowZ = 6;                 // m ahead of the spawn
constexpr float kPostSpacing = 2.5f;           // m
constexpr int kPosts = 5;

SceneObject& block(Scene& scene, const char* name, Vec3 at, Vec3 size, Color color, int layer, float yaw = 0) {
  SceneObject& o = scene.createObject(name);
  o.transform().setPositionAndRotation(at, euler(0, yaw, 0));
  o.setLayer(layer);
  o.addComponent<BoxCollider>().size = size;
  o.addComponent<MeshRenderer>(Mesh::box(size), Material::make(color, name)).setStatic(true);
  return o;
}

}  // namespace

void buildCharacterCameraWall(Scene& scene) {
  const int terrain = nameToLayer("Terrain");
  const int walls = nameToLayer("Walls");
  block(scene, "Ground", Vec3(0, -kGroundSize.y / 2, 0), kGroundSize, Color(0.42f, 0.45f, 0.40f), terrain);
  block(scene, "Wall", kWallAt, kWallSize, Color(0.62f, 0.33f, 0.25f), walls, kWallYaw);
  for (int i = 0; i < kPosts; ++i) {
    const float x = (i - kPosts / 2) * kPostSpacing;
    block(scene, "Post", Vec3(x, kPostSize.y / 2, kPostRowZ), kPostSize, Color(0.85f, 0.8f, 0.3f), walls);
  }

  // A trigger volume in the camera's line: felt by the character, never a blocker of the view.
  SceneObject& zone = scene.createObject("TriggerZone");
  zone.transform().setPosition(kTriggerAt);
  auto& box = zone.addComponent<BoxCollider>();
  box.size = kTriggerSize;
  box.isTrigger = true;

  SceneObject& sun = scene.createObject("Sun");
  sun.transform().setRotation(euler(50, 150, 0));
  auto& light = sun.addComponent<Light>();
  light.type = LightType::Directional;
  light.intensity = 1.1f;

  SceneObject& spawn = scene.createObject(kSpawnPointName);
  spawn.transform().setPosition(Vec3(0, 0.02f, 0));
  addPlayerCharacter(scene);
  addCharacterCamera(scene);
  addOnFootHud(scene);
}

}  // namespace content
