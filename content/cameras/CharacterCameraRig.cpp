#include "content/cameras/CharacterCameraRig.h"

#include "content/character/PlayerCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "game/cameras/CamPivotController.h"
#include "game/character/ThirdPersonController.h"

namespace content {

using namespace engine;

namespace {

constexpr float kStartHeight = 1.5f;    // m above the character's feet, about its chest
constexpr float kTargetHeight = 0.15f;  // m of pivot above the spine: eyes, not chest
constexpr float kFieldOfView = 60;      // degrees
constexpr float kNearClip = 0.05f;      // m: the camera may sit 5 cm off a wall
constexpr float kFarClip = 750;         // m: past this the haze hides everything anyway
// While driving a kit vehicle: pivot and camera up from the vehicle.
constexpr float kDrivingHeight = 1.2f;  // m

}  // namespace

game::CamPivotController& addCharacterCamera(Scene& scene) {
  SceneObject* player = scene.find(kPlayerCharacterName);
  auto* character = player ? player->getComponent<game::ThirdPersonController>() : nullptr;

  SceneObject& pivot = scene.createObject(kCharacterCameraName);
  if (player) {
    const Transform& t = player->transform();
    pivot.transform().setPositionAndRotation(t.position() + t.up() * kStartHeight, euler(0, t.eulerAngles().y, 0));
  }
  SceneObject& view = scene.createObject(kCharacterCameraViewName, &pivot.transform());
  auto& camera = view.addComponent<Camera>();
  camera.fieldOfView = kFieldOfView;
  camera.nearClipPlane = kNearClip;
  camera.farClipPlane = kFarClip;

  auto& cam = pivot.addComponent<game::CamPivotController>();
  cam.PlayerTarget = character;
  cam.TargetHeight = kTargetHeight;
  // The world and the vehicles stop the camera on foot; the driven vehicle must not, so only
  // the world does while driving. The player's own layer never does.
  cam.CameraCollisionLayer = layerMask({"Default", "Terrain", "Walls", "Vehicle", "Vehicle Mesh Collider"});
  cam.CameraCollisionDrivingLayer = layerMask({"Default", "Terrain", "Walls"});
  cam.Y_adjustDriving = kDrivingHeight;

  // This camera is the view from now on; the free-fly camera takes it only while flying.
  for (Camera* c : scene.findObjectsOfType<Camera>())
    if (c != &camera) c->setEnabled(false);
  if (character) {
    character->MyCamera = &camera;
    character->MyPivotCamera = &cam;
  }
  return cam;
}

}  // namespace content
