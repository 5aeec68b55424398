#pragma once
// The player character on foot: its whole state (movement, ground, jumping, rolling, crouching,
// punching, weapons, driving, health) and its set-up. Locomotion, actions, weapons, driving, IK
// and hazards fill in the operations declared here.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

namespace game {

class GameManagerAndUI;
class CamPivotController;
class AdvancedRagdollController;
class KorvFootPlacement;
class WeaponAimRotationCenter;
class Weapon;
class Vehicle;

class ThirdPersonController : public engine::Behaviour {
 public:
  enum SwitchDirection { Forward = 0, Backward = 1 };

  // Footstep sounds for ground objects of one tag.
  class FootstepAudios {
   public:
    FootstepAudios() { AudioClips.reserve(4); }
    std::string SurfaceTag;
    std::vector<std::shared_ptr<engine::AudioClip>> AudioClips;
    static void describe(engine::Describer<FootstepAudios>& d) {
      d.field("SurfaceTag", &FootstepAudios::SurfaceTag);
      d.field("AudioClips", &FootstepAudios::AudioClips);
    }
  };

  ThirdPersonController() { FootstepAudioClips.reserve(4); }

  // References.
  engine::Handle<GameManagerAndUI> Game;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::RigidBody> rb;
  engine::Handle<engine::Camera> MyCamera;
  engine::Handle<CamPivotController> MyPivotCamera;
  engine::Handle<AdvancedRagdollController> advancedRagdollController;
  engine::Handle<KorvFootPlacement> FootPlacerIK;

  // Movement settings.
  float Speed = 3;          // m/s at speed factor 1
  float RotationSpeed = 3;  // fraction of the turn per second
  float JumpForce = 2.5f;   // the jump impulse is 200 x this along up
  float AirInfluenceControll = 0.5f;
  bool CurvedMovement = true;
  bool BodyInclination = true;
  bool RootMotion = false;
  float RootMotionSpeed = 1;
  bool RootMotionRotation = true;
  engine::Vec3 RootMotionDeltaPosition{0};
  engine::Handle<engine::Transform> DirectionTransform;

  // Movement state.
  float VelocityMultiplier = 0;
  float VerticalY = 0;
  float HorizontalX = 0;
  float BodyRotation = 0;
  engine::Vec3 DesiredDirection{0};
  engine::Vec3 EulerRotation{0};
  float LastX = 0;
  float LastY = 0;
  float LastVelMult = 0;
  engine::Quat DesiredCameraRotation{1, 0, 0, 0};

  // Death options.
  bool RagdollWhenDie = false;
  bool SlowmotionWhenDie = false;

  // Ground, steps and footsteps.
  engine::LayerMask WhatIsGround = 0;
  float GroundCheckRadious = 0.1f;   // m, half-width of the ground box
  float GroundCheckHeighOfsset = 0;  // m, box centre above the origin
  float GroundCheckSize = 1;         // m, half-height of the ground box
  bool EnableStepCorrection = true;
  engine::LayerMask StepCorrectionMask = 0;
  float FootstepHeight = 0.55f;    // m
  float ForwardStepOffset = 0.3f;  // m
  float StepHeight = 0.05f;        // m
  float MaxFootstepTime = 0.45f;   // s at full speed factor
  float currentFootstepTime = 0;   // s
  engine::Handle<engine::AudioSource> AudioS;
  std::vector<FootstepAudios> FootstepAudioClips;

  // Punches.
  bool EnabledPunchAttacks = false;
  float currenttimetodisable_isattacking = 0;  // s
  engine::Prefab PunchCollisionParticle;

  // Weapons.
  engine::LayerMask CrosshairHitMask = 0;
  engine::Handle<engine::SceneObject> PivotWeapons;
  engine::Handle<WeaponAimRotationCenter> WeaponPositions;
  std::vector<engine::Handle<Weapon>> Weapons;
  engine::Handle<Weapon> WeaponInUse;
  int WeaponID = -1;  // -1 unarmed
  float IsArmedWeight = 0;
  engine::RaycastHit CrosshairHit;
  engine::Handle<engine::Transform> IKPositionRightHand;
  engine::Handle<engine::Transform> IKPositionLeftHand;
  engine::Handle<engine::Transform> HumanoidSpine;
  float WeightIK = 0;
  engine::LayerMask WeaponLayer = 0;

  // Vehicle, health and state.
  engine::Handle<Vehicle> VehicleInArea;
  float Health = 100;
  bool IsDead = false;
  bool DisableAllMove = false;
  bool CanMove = false;
  bool IsMoving = false;
  bool IsRunning = false;
  bool IsCrouched = false;
  bool IsJumping = false;
  bool IsGrounded = true;
  bool IsAttacking = false;
  bool IsArmed = false;
  bool IsAiming = false;
  bool ToPickupWeapon = false;
  bool IsRolling = false;
  bool IsDriving = false;
  bool ToEnterVehicle = false;
  bool Shot = false;
  bool CanShoot = false;
  bool IsReloading = false;
  bool WallInFront = false;
  bool InverseKinematics = true;
  bool isJumping = false;
  bool IsSliding = false;
  float SlidingVelocity = 0;
  float GroundAngle = 0;  // degrees
  engine::RaycastHit Step_Hit;
  bool AdjustHeight = false;

  // Set-up before the first frame.
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  // The kit vehicles' zones, then the hazard zones, by trigger; hazards also by contact.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Weapons.
  void SwitchWeapons(SwitchDirection Direction);
  void _NextWeapon();
  void _PreviousWeapon();
  void PullWeaponTrigger();
  void WeaponControl();
  void PickUpWeapons();
  void WeaponIKControl();
  void WeaponRecoil();
  void reload();
  void bulletcasing();
  // Punches.
  void PunchAttack();
  void uppunch();
  void Rpunch();
  void Lpunch();
  // Driving.
  void DriveControl();
  // Locomotion.
  void FootstepsTimer();
  void Movement();
  void Rotate();
  void SlopeSlide();
  void StepCorrect();
  void FootPlacementIKController();
  // Input and actions.
  void Inputs();
  void DisableLocomotion();
  void DisableLocomotionForTime(float time);
  void EnableMove();
  void _disablejump();
  void _disableroll();
  void nomove();
  void move();
  void noik();
  void ik();
  void roll();
  void rollout();

  static void describe(engine::Describer<ThirdPersonController>& d);

 private:
  // The ground box, the wall, slope, step, footstep and punch rays see only solid things: a
  // trigger volume is no ground to stand on nor a wall to stop at.
  static constexpr engine::QueryTriggers kGroundQueries = engine::QueryTriggers::Ignore;
  // Clears the jump lock `seconds` from now.
  engine::Routine JumpLock(float seconds);
  float jumpTakeOffTime_ = 0;  // game time of the last take-off
  // One punch impact: the push, the ray from the forearm, the effect and the camera kick.
  void punchHit(float pushSpeed, engine::HumanBone bone, float shakeFactor);

  // Driving.
  engine::Handle<engine::Collider> bodyCollider_;  // the solid capsule, a trigger while seated
  // The vehicle driven is destroyed or deactivated.
  bool vehicleVanished() const;
  // Own collider solid and gravity on, or both off while seated.
  void setOwnPhysics(bool on);
  void standUpright();
  // Out of the seat: upright, beside the vehicle (switched off), or where it was if it vanished.
  void stopDriving();
  // Ends driving at once when the vehicle driven has vanished.
  void leaveVanishedVehicle();
  // A "VehicleArea" zone entered: its vehicle is the one to drive.
  void vehicleZoneEnter(engine::Collider& other);
  // Death: the check that opens the input step, the state kept every frame once dead, and the
  // reactions to the hazard tags.
  void deathCheck();
  void deadState();
  void hazardChecks(const std::string& tag);
};

// The names of the auxiliary children the character makes at set-up.
inline constexpr const char* kDirectionTransformName = "Direction Transform";
inline constexpr const char* kLeftHandIKTargetName = "Left Hand IK Target";
inline constexpr const char* kRightHandIKTargetName = "Right Hand IK Target";

}  // namespace game
