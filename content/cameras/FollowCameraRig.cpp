#include "content/cameras/FollowCameraRig.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/cameras/BikeCameraFallow.h"

namespace content {

using namespace engine;

namespace {
constexpr float kNearClip = 0.1f;  // m: the rig may sit 20 cm off a wall
constexpr float kFarClip = 1500;   // m
constexpr float kWindAhead = 7;    // m ahead of the lens where the wind streaks start
}  // namespace

game::BikeCameraFallow& makeFollowCameraRig(Scene& scene) {
  SceneObject& rig = scene.createObject("BikeCameraRig");
  SceneObject& pivot = scene.createObject("Pivot", &rig.transform());
  SceneObject& view = scene.createObject("Camera", &pivot.transform());
  auto& cam = view.addComponent<Camera>();
  cam.nearClipPlane = kNearClip;
  cam.farClipPlane = kFarClip;
  view.addComponent<AudioListener>();
  // Wind streaks: small pale specks from a ring ahead of the lens rushing past it; the follow
  // camera feeds them with speed.
  SceneObject& wind = scene.createObject("WindStreaks", &view.transform());
  wind.transform().setLocalPosition(Vec3(0, 0, kWindAhead));
  wind.transform().setLocalRotation(euler(0, 180, 0));
  auto& streaks = wind.addComponent<ParticleSystem>();
  streaks.emitting = false;
  streaks.rateOverTime = 0;
  streaks.startColor = Color(0.95f, 0.97f, 1, 0.8f);
  streaks.startLifetime = 0.3f;
  streaks.startSpeed = kWindAhead / 0.3f;
  streaks.startSize = 0.08f;
  streaks.endSizeFactor = 0.6f;
  streaks.shape = ParticleShape::Cone;
  streaks.shapeAngle = 32;
  streaks.shapeRadius = 2.6f;
  streaks.simulationSpace = SimulationSpace::Local;
  streaks.blend = ParticleBlend::Additive;
  // Added last: at creation it takes the camera below it.
  auto& follow = rig.addComponent<game::BikeCameraFallow>();
  follow.pivot = &pivot;
  follow.windEffect = &streaks;
  return follow;
}

}  // namespace content
