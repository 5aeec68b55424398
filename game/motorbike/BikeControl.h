#pragma once
// One rideable motorbike: builds its two wheel colliders, settles for two seconds, and while
// enabled turns the rider's input into wheel torques, gears, boost, lights and engine sound once
// per fixed step. The visual lean and wheelie pose, the rider and the HUD are other components.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/math/Math.h"

namespace engine {
class RigidBody;
class WheelCollider;
class AudioSource;
class AudioClip;
class Light;
class ParticleSystem;
class Material;
struct WheelHit;
}  // namespace engine

namespace game {

class BikeAnimation;

class BikeControl : public engine::Behaviour {
 public:
  enum class ControlMode { simple = 1, touch = 2 };

  struct ConnectWheel {
    // Visual wheels: spun by the physics step, each carrying a plain collider used while crashed.
    engine::Handle<engine::Transform> wheelFront;
    engine::Handle<engine::Transform> wheelBack;
    // Axles: their local height shows the suspension travel.
    engine::Handle<engine::Transform> AxleFront;
    engine::Handle<engine::Transform> AxleBack;
    static void describe(engine::Describer<ConnectWheel>& d);
  };

  // Applied to both wheel colliders at creation.
  struct WheelSetting {
    float Radius = 0.3f;    // m
    float Weight = 1000;    // kg, wheel mass
    float Distance = 0.2f;  // m, suspension travel and the axle's visual travel
    static void describe(engine::Describer<WheelSetting>& d);
  };

  struct BikeWheels {
    ConnectWheel wheels;
    WheelSetting setting;
    static void describe(engine::Describer<BikeWheels>& d);
  };

  struct BikeLights {
    std::vector<engine::Handle<engine::Light>> brakeLights;
    static void describe(engine::Describer<BikeLights>& d);
  };

  struct BikeSounds {
    // Engine loops mixed by RPM.
    engine::Handle<engine::AudioSource> IdleEngine;
    engine::Handle<engine::AudioSource> LowEngine;
    engine::Handle<engine::AudioSource> HighEngine;
    engine::Handle<engine::AudioSource> lowCrash;    // every contact of the bike
    engine::Handle<engine::AudioSource> nitro;       // boost
    engine::Handle<engine::AudioSource> switchGear;  // every accepted gear change
    static void describe(engine::Describer<BikeSounds>& d);
  };

  struct BikeParticles {
    // Template of the per-wheel dust object; without it there is no dust and no surface sound.
    engine::Handle<engine::SceneObject> brakeParticlePrefab;
    // Boost exhaust; its emission rate follows the boost.
    engine::Handle<engine::ParticleSystem> shiftParticle1;
    static void describe(engine::Describer<BikeParticles>& d);
  };

  // One ground surface kind, recognised by the tag of the collider under a wheel.
  struct HitGround {
    std::string tag = "street";
    bool grounded = false;  // the surface throws dust continuously while riding over it
    std::shared_ptr<engine::AudioClip> brakeSound;
    std::shared_ptr<engine::AudioClip> groundSound;
    engine::Color brakeColor;
    static void describe(engine::Describer<HitGround>& d);
  };

  struct BikeSetting {
    bool showNormalGizmos = false;
    std::vector<HitGround> hitGround;
    engine::Handle<engine::Transform> bikerMan;
    std::vector<engine::Handle<engine::Transform>> cameraSwitchView;
    engine::Handle<engine::Transform> MainBody;   // visual body: leans and pitches over the rigid body
    engine::Handle<engine::Transform> bikeSteer;  // handlebar pivot
    float maxWheelie = 40;                        // degrees; rewritten from "HWhelee" on every boost pass
    float speedWheelie = 30;                      // degrees per second at speed 50
    float slipBrake = 3;                          // rear slip factor with brake and throttle together
    float springs = 35000;                        // N/m
    float dampers = 4000;                         // N·s/m
    float bikePower = 120;                        // torque factor without boost
    float shiftPower = 150;                       // torque factor during boost
    float brakePower = 8000;                      // N·m on a braking wheel
    engine::Vec3 shiftCentre{0, -0.6f, 0};        // m, local centre of mass while not crashed
    float maxSteerAngle = 30;                     // degrees; also the steering's speed divisor
    float maxTurn = 1.5f;                         // lean degrees per handlebar degree at full speed factor
    float shiftDownRPM = 1500;
    float shiftUpRPM = 4000;
    float idleRPM = 700;
    float stiffness = 1;  // friction stiffness of both wheels
    bool automaticGear = true;
    std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};  // index 0 is reverse
    float LimitBackwardSpeed = 60;                       // speed units
    float LimitForwardSpeed = 220;                       // speed units
    static void describe(engine::Describer<BikeSetting>& d);
  };

  struct WheelComponent {
    engine::Handle<engine::Transform> wheel;
    engine::Handle<engine::Transform> axle;
    engine::Handle<engine::WheelCollider> collider;
    engine::Vec3 startPos{0};  // axle's local position at creation, centre of its visual travel
    float rotation = 0;        // degrees, visual spin 0..360
    float maxSteer = 0;        // degrees
    bool drive = false;
    float pos_y = 0;  // local height of the wheel collider's object at creation
    static void describe(engine::Describer<WheelComponent>& d);
  };

  // --- designer settings and run-time state, in the game's order ---
  ControlMode controlMode = ControlMode::simple;
  bool activeControl = false;
  BikeWheels bikeWheels;
  BikeLights bikeLights;
  BikeSounds bikeSounds;
  BikeParticles bikeParticles;
  std::array<engine::Handle<engine::SceneObject>, 4> Particle;
  BikeSetting bikeSetting;
  engine::Quat SteerRotation{1, 0, 0, 0};
  bool grounded = true;
  float MotorRotation = 0;
  bool crash = false;
  float steer = 0;
  bool brake = false;
  float slip = 0;
  bool Backward = false;
  float steer2 = 0;
  float accel = 0;
  bool shifmotor = false;
  float curTorque = 100;
  float powerShift = 100;
  bool shift = false;
  float flipRotate = 0;
  float speed = 0;
  std::vector<float> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f, 1.0f, 0.95f, 0.8f,
                                     0.7f, 0.6f,  0.5f, 0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f,  0.05f};
  float efficiencyTableStep = 250;  // rpm per band
  float shiftDelay = 0;             // level time, s
  float Pitch = 0;
  float PitchDelay = 0;
  float shiftTime = 0;
  int currentGear = 0;
  bool NeutralGear = true;
  float motorRPM = 0;
  float wantedRPM = 0;
  float w_rotate = 0;
  engine::Handle<engine::RigidBody> myRigidbody;
  bool shifting = false;
  float Wheelie = 0;
  engine::Quat deltaRotation1{1, 0, 0, 0};
  engine::Quat deltaRotation2{1, 0, 0, 0};
  float accelFwd = 0;
  float accelBack = 0;
  float steerAmount = 0;
  std::vector<WheelComponent> wheels;
  engine::Handle<engine::SceneObject> Friend;
  std::shared_ptr<engine::Material> RimMaterial;
  engine::Handle<engine::SceneObject> PlayerOnMoto;
  engine::Handle<engine::SceneObject> IndicatorLeft;
  engine::Handle<engine::SceneObject> IndicatorRight;
  bool isIndicatorOn = false;
  // The rider's animation component, found on PlayerOnMoto at creation.
  engine::Handle<BikeAnimation> bikeanim;
  engine::Vec3 lastGroundedPosition{0};  // world position of the body the last step both wheels were down
  bool hasLastGroundedPosition = false;  // lastGroundedPosition holds a step
  bool shiftHeld = false;                // the keyboard boost was held on the last step

  BikeControl() = default;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  // Called by the rider when a crash is over and the bike stands up again.
  void recoverAfterCrash();

  WheelComponent SetWheelComponent(engine::Transform& wheel, engine::Transform& axle, bool drive, float maxSteer,
                                   float pos_y);
  // Lets the bike settle on its suspension for two seconds, then switches the controller off.
  engine::Routine Ativates();
  void ShiftUp();
  void ShiftDown();

  // The steps of the physics step, in the order FixedUpdate runs them; public so that tests can
  // drive one rule at a time.
  void readSpeed();
  void bodyConstraints();
  void readInput();
  void brakeLightStep();
  void automaticGearbox();
  void reverseDrive();
  void wantedRpmStep();
  void wheelPass(int index, float& rpmSum, int& rpmCount);
  void engineRpmStep(float rpmSum, int rpmCount);
  void torqueStep();
  void engineSoundStep();

  // Arithmetic of the engine, shared by the steps and by tests.
  int efficiencyBand(float rpm) const;
  float baseTorque() const;
  float steerDivisor() const;
  // N·m a grounded wheel's tyre passes to the road at its peak grip; 0 in the air.
  static float gripTorque(const engine::WheelCollider& c);
  // The same for driving: less once the tyre spins past its peak, so it comes back to grip.
  static float tractionTorque(const engine::WheelCollider& c);
  // Share (0..1) of a tyre's grip left for driving or braking by what it spends across the road.
  static float forwardShare(const engine::WheelCollider& c, const engine::WheelHit& hit);

  // --- per-frame pose, manual gear keys, contact sound and indicators (BikeControlPose.cpp) ---
  // Gear keys, handlebar and lean, wheelie rise and fall, roll levelling of the rigid body.
  void Update() override;
  // Any collider of the bike starting to touch something plays the crash thud.
  void OnCollisionEnter(const engine::Collision& collision) override;
  // Both indicator lamps on or both off, toggled by the HUD button.
  void OnOrOffIndicators();
  // 180 when a roll angle in [0, 360) degrees means the bike lies upside down, else 0.
  static float upsideDownFlip(float rollDegrees);

  static void describe(engine::Describer<BikeControl>& d);

 private:
  void lockWheel(WheelComponent& w, engine::WheelCollider& c);
  void boostPass();
  void noBoostPass();
  void contactAndSuspension(int index, WheelComponent& w, engine::WheelCollider& c);
  // The rider's wheelie style, set on boost passes and cleared on the others.
  void riderWheelieStyle(int style);
  void riderClearStyle();

 public:
  // Dust and surface sound of a grounded wheel (BikeControlSurface.cpp).
  void surfaceEffects(int index, WheelComponent& w, const engine::WheelHit& hit);
};

}  // namespace game
