#pragma once
// The on-foot character camera. It sits on a pivot object that follows the character (or the kit
// vehicle it drives); the rendering camera is a child of the pivot. The pivot carries the view's
// pitch and yaw from the look input; the camera is placed behind it at a distance that depends on
// the character's state and is pulled in front of obstacles. It also owns the game's slow motion
// (the global time scale and fixed step) and the small pitch kick of recoil and punches.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Layers.h"

namespace engine {
class Camera;
}

namespace game {

class ThirdPersonController;

class CamPivotController : public engine::Behaviour {
 public:
  // --- designer settings and run-time state, in the game's order ---
  engine::Handle<ThirdPersonController> PlayerTarget;  // the first one in the scene when empty at set-up
  engine::Handle<engine::Camera> mCamera;              // first camera on the pivot or below it
  float StartCameraFOV = 0;                            // degrees, taken at set-up; the view when not aiming
  bool IsMobile = false;                               // copied from the HUD manager at set-up
  float MovementSpeed = 25;                            // per second, pivot following rate
  bool CameraShakeWhenShooting = true;
  float CameraShakeSensibility = 0.5f;                // degrees of pitch kick per unit of shake
  engine::LayerMask CameraCollisionLayer = 0;         // blocks the camera on foot
  engine::LayerMask CameraCollisionDrivingLayer = 0;  // blocks the camera while driving
  float RotationSpeed = 5;                            // look sensitivity
  float Distance = 3;                                 // m, unarmed
  float IsArmedDistance = 1;                          // m, holding a weapon
  float ActualDistance = 5;                           // m, eased toward one of the two above
  float TargetHeight = 0;                             // m of pivot above the spine, along the character's up
  float X_adjust = 0.6f;                              // m sideways (over the shoulder)
  float Y_adjust = 0.45f;                             // m up
  bool Aiming = false;                                // the character's aiming at the previous late update
  float DistanceCarDriving = 7;                       // m
  float DistanceMotocycleDriving = 5;                 // m
  float X_adjustDriving = 0;                          // m sideways while driving
  float Y_adjustDriving = 0;                          // m up while driving; also the pivot's height over the vehicle
  float Z_adjustDriving = 1;                          // m of pivot ahead along the vehicle
  bool VehicleCameraAutoRotation = false;             // the view swings back behind the vehicle
  float CurrentTimeToAutoRotation = 0;                // s without look input while driving
  float MinRotation = -80;                            // degrees, lowest pitch target
  float MaxRotation = 80;                             // degrees, highest pitch target
  float rotX = 0;                                     // degrees, current pitch
  float rotY = 0;                                     // degrees, current yaw
  float xmouse = 0;                                   // vertical look input of this frame
  float ymouse = 0;                                   // horizontal look input of this frame
  float rotxtarget = 0;                               // degrees, pitch target
  bool EnableSlowmotion = true;                       // slow motion recovers by itself and L triggers it
  float SlowDownLenght = 1;                           // s, length parameter of the running slow motion

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Slows the game to `timescale` (the physics keeps 50 steps per game second) and ends it after
  // 0.4 x `duration` game seconds; meanwhile the update eases the time scale back at 1 / duration.
  void DoSlowMotion(float timescale, float duration);
  void DisableSlowmotion();
  // Kicks the current pitch; the look update eases it back to the target.
  void Shake(float Strenght);

  static void describe(engine::Describer<CamPivotController>& d);

 private:
  void lookInput();
  void driveSwingBack();
  void slowMotionRecovery();
  // Camera placement steps of the late update.
  void placeBehind();
  void placeAiming();
  void frameDeadCharacter();
  void placeDriving();
  void pullInFrontOfObstacles();
  engine::Vec3 spinePosition() const;
};

}  // namespace game
