#include "content/cameras/FollowCameraRig.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "game/cameras/BikeCameraFallow.h"

namespace content {

using namespace engine;

namespace {
constexpr float kNearClip = 0.1f;  // m: the rig may sit 20 cm off a wall
constexpr float kFarClip = 1500;   // m
}  // namespace

game::BikeCameraFallow& makeFollowCameraRig(Scene& scene) {
  SceneObject& rig = scene.createObject("BikeCameraRig");
  SceneObject& pivot = scene.createObject("Pivot", &rig.transform());
  SceneObject& view = scene.createObject("Camera", &pivot.transform());
  auto& cam = view.addComponent<Camera>();
  cam.nearClipPlane = kNearClip;
  cam.farClipPlane = kFarClip;
  view.addComponent<AudioListener>();
  // Added last: at creation it takes the camera below it.
  auto& follow = rig.addComponent<game::BikeCameraFallow>();
  follow.pivot = &pivot;
  return follow;
}

}  // namespace content
