#pragma once
// The follow camera of the ridden motorbike. It sits on a rig object; below it a pivot carries
// the hit jolts, and below that the rendering camera. In the chase mode it trails the bike with a
// speed-dependent distance, tilt and field of view, optionally orbits by dragging, keeps the bike
// in view past obstacles and jolts on the bike's impacts. The roadside and cinematic modes hand
// the view to companion cameras.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Layers.h"

namespace engine {
class Camera;
class Collider;
class ParticleSystem;
class RigidBody;
struct RaycastHit;
}  // namespace engine

namespace game {

class BikeControl;

class BikeCameraFallow : public engine::Behaviour {
 public:
  enum class CameraMode { TPS = 0, FIXED = 1, CINEMATIC = 2 };

  // --- designer settings and run-time state, in the game's order ---
  bool isRendering = true;                        // the camera object is shown and works
  engine::Handle<BikeControl> playerCar;          // the followed motorbike
  engine::Handle<engine::RigidBody> playerRigid;  // its rigid body
  float playerSpeed = 0;                          // speed units, smoothed
  engine::Vec3 playerVelocity{0};                 // m/s in the motorbike's own axes
  engine::Handle<engine::Camera> thisCam;         // taken at creation: first camera on the rig or below
  engine::Handle<engine::SceneObject> pivot;      // between rig and camera; carries the hit offsets
  CameraMode cameraMode = CameraMode::TPS;
  CameraMode lastCameraMode = CameraMode::TPS;  // mode at the end of the previous late update
  bool useOrbitInTPSCameraMode = false;
  bool useFixedCameraMode = false;
  bool useCinematicCameraMode = false;
  bool useOcclusion = true;
  engine::LayerMask occlusionLayerMask = engine::kAllLayers;  // layers that block the chase view
  bool useAutoChangeCamera = false;                           // the mode advances by itself every 10 s
  float autoChangeCameraTimer = 0;                            // s since the last automatic change
  engine::Vec3 targetPosition{0};
  engine::Vec3 lastFollowerPosition{0};
  engine::Vec3 lastTargetPosition{0};
  int direction = 1;             // 1 looks along the motorbike, anything else from its front
  float TPSDistance = 6;         // m behind
  float TPSHeight = 2;           // m above
  float TPSRotationDamping = 5;  // per second
  float TPSTiltMaximum = 15;     // degrees
  float TPSTiltMultiplier = 2;
  float TPSTiltAngle = 0;        // degrees, this frame
  float TPSYawAngle = 0;         // degrees, constant roll offset of the view
  float TPSPitchAngle = 7;       // degrees, extra downward pitch at rest
  float targetFieldOfView = 60;  // degrees, eased to
  float TPSMinimumFOV = 50;      // degrees at rest
  float TPSMaximumFOV = 70;      // degrees from speed 150
  int cameraSwitchCount = 0;     // 0 TPS, 1 FIXED, 2 CINEMATIC
  // Roadside and cinematic companions; they stay empty until those cameras exist in a scene.
  engine::Handle<engine::Behaviour> fixedCam;
  engine::Handle<engine::Behaviour> cinematicCam;
  engine::Vec3 collisionPos{0};           // m, hit offset of the pivot
  engine::Quat collisionRot{1, 0, 0, 0};  // hit rotation of the pivot
  float index = 0;                        // radians, phase of the hit wobble of the field of view
  float orbitX = 0;                       // degrees of yaw from dragging
  float orbitY = 0;                       // degrees of pitch from dragging
  float minOrbitY = -20;                  // degrees
  float maxOrbitY = 80;                   // degrees
  float orbitXSpeed = 7.5f;
  float orbitYSpeed = 5;
  float orbitResetTimer = 0;  // s of fast riding with the orbit turned away
  engine::Quat currentRotation{1, 0, 0, 0};
  engine::Quat wantedRotation{1, 0, 0, 0};

  // --- settings of the crash view, the ground and the sense of speed ---
  float crashViewDistance = 7;   // m from the thrown rider, level with the horizon
  float crashViewHeight = 2.5f;  // m above the rider
  float crashViewRate = 3;       // per second, toward the crash view's spot
  float groundClearance = 0.7f;  // m the chase camera keeps above the ground below it
  float shakeFromSpeed = 90;     // speed units where the shake begins
  float shakeFullSpeed = 200;    // speed units of the full shake
  float shakeAmplitude = 0.05f;  // m of camera shake at full speed
  float shakeFrequency = 9;      // Hz, the main shake frequency
  // Streaks of wind that stream past the camera at speed (particles on the camera), optional.
  engine::Handle<engine::ParticleSystem> windEffect;
  float windFromSpeed = 70;   // speed units where the wind appears
  float windFullSpeed = 180;  // speed units of the full wind
  float windRate = 160;       // streaks per second at full wind

  // --- run-time state of the same ---
  float shakeClock = 0;         // s the shake pattern has run
  engine::Vec3 shakeOffset{0};  // m of shake on the camera this frame, in the pivot's axes

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

  // Follows this scene object's motorbike from now on.
  void SetTarget(engine::SceneObject& player);
  // Takes the target's rigid body and the companion cameras, then resets the view.
  void GetTarget();
  void RemoveTarget();
  void ResetCamera();
  // Advances the mode cycle TPS → FIXED → CINEMATIC, skipping modes that are off or missing.
  void ChangeCamera();
  void ChangeCamera(CameraMode mode);
  void ToggleCamera(bool state);
  // A UI drag, delta in pixels: orbits the chase view.
  void OnDrag(engine::Vec2 delta);

  // Occlusion and hit response (BikeCameraOcclusion.cpp).
  // Pulls the rig in front of an obstacle between it and targetFollow.
  void OccludeRay(engine::Vec3 targetFollow);
  // Whether something other than the "Default" layer hides targetFollow from the rig.
  bool Occluding(engine::Vec3 targetFollow) const;
  // Jolts the pivot and the field of view for a contact of the followed motorbike.
  void Collision(const engine::Collision& collision);
  // Frame-rate-independent following of a moving target at `delta` per second.
  engine::Vec3 SmoothApproach(engine::Vec3 pastPosition, engine::Vec3 pastTargetPosition, engine::Vec3 targetPosition,
                              float delta) const;

  static void describe(engine::Describer<BikeCameraFallow>& d);

 private:
  void chaseStep();
  void orbitStep();
  void fixedStep();
  void cinematicStep();
  // The hit offsets ease out and the pivot follows them.
  void hitRecovery();
  // While the rider is thrown: look at the rider from a clear, level spot near the chase view.
  void crashStep();
  // The first thing between `from` and `to` that hides the view: not a trigger, not the bike or
  // its rider, and not the ground the bike's wheels stand on.
  bool firstObstacle(engine::Vec3 from, engine::Vec3 to, engine::RaycastHit& hit, engine::LayerMask mask) const;
  // Keeps the rig at least groundClearance above the ground below it.
  void keepAboveGround();
  // Speed shake on the camera and the wind streaks.
  void senseOfSpeed(float dt);
};

}  // namespace game
