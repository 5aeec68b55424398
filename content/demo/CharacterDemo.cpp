/*
 * Assembles a playable test scene: ground with obstacles, a spawn point, light and camera, then
 * the HUD, the character and its camera rig, and last a message zone around the spawn. The order
 * carries meaning, since the spawn and the camera object exist before the parts added later, and
 * creation order decides update order.
 */
#include "content/demo/CharacterDemo.h"

#include "content/cameras/CharacterCameraRig.h"
#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/input/UIMenssengerTrigger.h"

namespace content {

using namespace engine;

namespace {

constexpr Vec3 kGroundSize{60, 1, 60};            // m
constexpr Vec3 kCameraOffset{0.9f, 2.1f, -3.6f};  // m behind and over the right shoulder
// Used as a world point, which is ahead of the character because the spawn stands at x 0, z 0.
constexpr Vec3 kCameraLookAt{0.3f, 1.3f, 2.0f};   // m ahead of the character
constexpr Vec3 kMessageZone{3, 3, 3};             // m, around the spawn

// One size feeds both the collider and the mesh, so what is seen is what is hit. The position is
// the centre of the block.
SceneObject& block(Scene& scene, const char* name, Vec3 at, Vec3 size, Color color, int layer) {
  SceneObject& o = scene.createObject(name);
  o.transform().setPosition(at);
  o.setLayer(layer);
  o.addComponent<BoxCollider>().size = size;
  o.addComponent<MeshRenderer>(Mesh::box(size), Material::make(color, name));
  return o;
}

}  // namespace

void buildCharacterDemo(Scene& scene) {
  const int terrain = Layers::instance().nameToLayer("Terrain");
  const int walls = Layers::instance().nameToLayer("Walls");
  // Half the thickness below zero puts the walking surface exactly at y 0.
  block(scene, "Ground", Vec3(0, -kGroundSize.y / 2, 0), kGroundSize, Color(0.42f, 0.45f, 0.40f), terrain);
  block(scene, "Crate", Vec3(-2.5f, 0.5f, 5), Vec3(1), Color(0.55f, 0.38f, 0.2f), Layers::kDefault);
  block(scene, "Wall", Vec3(3, 1.5f, 9), Vec3(8, 3, 0.4f), Color(0.62f, 0.6f, 0.56f), walls);

  SceneObject& spawn = scene.createObject(kSpawnPointName);
  // Starts 2 cm above the ground's surface, so the spawn does not begin inside it.
  spawn.transform().setPosition(Vec3(0, 0.02f, 0));

  SceneObject& sun = scene.createObject("Sun");
  sun.transform().setRotation(euler(50, -30, 0));
  auto& light = sun.addComponent<Light>();
  light.type = LightType::Directional;
  light.intensity = 1.1f;

  SceneObject& cam = scene.createObject("Main Camera");
  cam.transform().setPosition(spawn.transform().position() + kCameraOffset);
  cam.transform().lookAt(kCameraLookAt);
  cam.addComponent<Camera>().fieldOfView = 55;

  // Input first: behaviours update in the order they were made.
  addOnFootHud(scene);
  addPlayerCharacter(scene);
  addCharacterCamera(scene);

  // A welcome message while the character stands at the spawn.
  SceneObject& zone = scene.createObject("WelcomeZone");
  // Raised by half its height, the zone reaches from the spawn's level to 3 m above it.
  zone.transform().setPosition(spawn.transform().position() + Vec3(0, kMessageZone.y / 2, 0));
  auto& box = zone.addComponent<BoxCollider>();
  box.size = kMessageZone;
  // As a trigger the box reports overlaps without blocking the character standing inside it.
  box.isTrigger = true;
  zone.addComponent<RigidBody>();
  auto& message = zone.addComponent<game::UIMenssengerTrigger>();
  message.TextToShow = "به دستروا خوش آمدید";
  message.boxcollider = &box;
}

}  // namespace content
