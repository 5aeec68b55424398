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
    bool showNormalGizmos = false;               // editor marker of body and centre of mass
    std::vector<HitGround> hitGround;            // ground surface kinds, searched in order
    engine::Handle<engine::Transform> bikerMan;  // the rider's body: the HUD looks at it in a crash
    std::vector<engine::Handle<engine::Transform>> cameraSwitchView;  // viewpoints the HUD offers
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
    float shiftDownRPM = 1500;                    // rpm below which the automatic gearbox shifts down
    float shiftUpRPM = 4000;                      // rpm above which it shifts up; top of the engine sound's pitch scale
    float idleRPM = 700;                          // rpm at idle: bottom of the pitch scale
    float stiffness = 1;                          // friction stiffness of both wheels
    bool automaticGear = true;                    // the gearbox shifts by itself
    std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};  // index 0 is reverse
    float LimitBackwardSpeed = 60;                       // speed units
    float LimitForwardSpeed = 220;                       // speed units
    // N of nitro push along the bike while a boost with reserve runs on the ground; the tyre
    // alone cannot pass more than its grip, so without it a boost barely adds speed. 0: none.
    float shiftThrust = 0;
    // 0..1: how far the shown lean follows the turn the bike really makes (its sideways
    // acceleration) rather than handlebar × speed; 0 is the handlebar rule alone.
    float leanFromTurn = 0;
    static void describe(engine::Describer<BikeSetting>& d);
  };

  struct WheelComponent {
    engine::Handle<engine::Transform> wheel;         // the visual wheel, spun
    engine::Handle<engine::Transform> axle;          // its axle, moved with the suspension
    engine::Handle<engine::WheelCollider> collider;  // the wheel collider made for it
    engine::Vec3 startPos{0};                        // axle's local position at creation, centre of its visual travel
    float rotation = 0;                              // degrees, visual spin 0..360
    float maxSteer = 0;                              // degrees
    bool drive = false;                              // the engine drives this wheel
    float pos_y = 0;                                 // local height of the wheel collider's object at creation
    static void describe(engine::Describer<WheelComponent>& d);
  };

  // --- designer settings ---
  ControlMode controlMode = ControlMode::simple;  // input source: keys and stick, or the on-screen controls
  bool activeControl = false;                     // false: no throttle, steering, brake or boost reach the bike
  BikeWheels bikeWheels;                          // wheel transforms and wheel-collider settings
  BikeLights bikeLights;                          // brake lights
  BikeSounds bikeSounds;                          // engine loops, contact thud, nitro, gear change
  BikeParticles bikeParticles;                    // wheel-dust template and boost exhaust
  BikeSetting bikeSetting;                        // tuning values and scene references
  // Engine efficiency (0..1) by rpm band, index = motorRPM / efficiencyTableStep.
  std::vector<float> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f, 1.0f, 0.95f, 0.8f,
                                     0.7f, 0.6f,  0.5f, 0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f,  0.05f};
  float efficiencyTableStep = 250;                     // rpm per band
  engine::Handle<engine::SceneObject> Friend;          // the pillion passenger, shown by customisation
  std::shared_ptr<engine::Material> RimMaterial;       // the rims' material, recoloured by customisation
  engine::Handle<engine::SceneObject> PlayerOnMoto;    // the seated rider, carrying BikeAnimation
  engine::Handle<engine::SceneObject> IndicatorLeft;   // left indicator lamp
  engine::Handle<engine::SceneObject> IndicatorRight;  // right indicator lamp

  // --- found or built at creation ---
  std::vector<WheelComponent> wheels;             // exactly two: 0 front, 1 rear
  engine::Handle<engine::RigidBody> myRigidbody;  // the bike's rigid body
  engine::Handle<BikeAnimation> bikeanim;         // the rider's animation component, on PlayerOnMoto
  engine::Quat SteerRotation{1, 0, 0, 0};         // handlebar's local rotation at creation; it turns from there
  std::array<engine::Handle<engine::SceneObject>, 4> Particle;  // per wheel index: its dust object, made lazily

  // --- input of the step ---
  float accel = 0;         // throttle this step, -1..1 (negated while reversing)
  float steer = 0;         // smoothed steering, -1..1
  bool brake = false;      // brake requested this step
  bool shift = false;      // boost (wheelie) requested this step
  float accelFwd = 0;      // forward throttle the on-screen control pushed, 0..1 (touch mode)
  float accelBack = 0;     // backward throttle the on-screen control pushed, -1..0 (touch mode)
  float steerAmount = 0;   // steering the on-screen control pushed, -1..1 (touch mode)
  bool shiftHeld = false;  // the keyboard boost was held on the last step

  // --- motion and pose ---
  float speed = 0;                          // rigid body's speed in m/s × 2.7 (speed units)
  bool grounded = true;                     // after a step: the rear wheel (the last handled) is on the ground
  bool Backward = false;                    // driving backward in gear 0
  float steer2 = 0;                         // degrees, smoothed handlebar angle
  float MotorRotation = 0;                  // degrees, lean (roll) of the visual body
  engine::Vec3 lastVelocity{0};             // m/s, the body's velocity at the last physics step
  float sidewaysAcceleration = 0;           // m/s², the body's acceleration toward its right over the last step
  float Wheelie = 0;                        // degrees, nose-up pitch of the visual body, 0..maxWheelie
  bool shifting = false;                    // a boost step is in progress: the wheelie rises
  float flipRotate = 0;                     // degrees: 180 while the bike lies upside down, else 0
  bool crash = false;                       // the rider was thrown off; set and cleared by the rider
  engine::Quat deltaRotation1{1, 0, 0, 0};  // last local rotation given to the visual body
  engine::Quat deltaRotation2{1, 0, 0, 0};  // last roll correction applied to the rigid body
  float w_rotate = 0;                       // degrees, wheel spin angle held while the brake locks it
  bool isIndicatorOn = false;               // both indicator lamps are on
  engine::Vec3 lastGroundedPosition{0};     // world position of the body the last step both wheels were down
  bool hasLastGroundedPosition = false;     // lastGroundedPosition holds a step

  // --- engine, gearbox and boost ---
  int currentGear = 0;      // index into bikeSetting.gears; 0 is reverse
  bool NeutralGear = true;  // neutral engaged (manual gearbox only)
  float motorRPM = 0;       // engine rpm
  float wantedRPM = 0;      // wheel rpm the throttle asks for
  float shiftDelay = 0;     // level time (s) from which the next gear change is accepted
  float shiftTime = 0;      // gear-change sound hold: 1 after a shift up, 2 after a shift down
  float curTorque = 100;    // torque factor of this step (bikePower or shiftPower)
  float slip = 0;           // rear slip factor: the rear tyre's stiffness is divided by it
  bool shifmotor = false;   // boost is available
  float powerShift = 100;   // boost reservoir (set huge at creation: it never drains)
  float Pitch = 0;          // engine sound pitch, 1..10
  float PitchDelay = 0;     // Pitch of the last step that used the driving sound mix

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
