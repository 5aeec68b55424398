#include "game/motorbike/BikeControl.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/motorbike/BikeAnimation.h"
#include "game/motorbike/WheelSkidmarks.h"

namespace game {

using namespace engine;

namespace {

// Speed and input.
constexpr float kSpeedFactor = 2.7f;        // speed units per m/s
constexpr float kTouchSteerStep = 0.07f;    // steering travel per step, touch
constexpr float kKeyboardSteerStep = 0.1f;  // steering travel per step, keys and stick
// Brake lights.
constexpr float kBrakeLightOn = 8;          // intensity while braking or standing
constexpr float kBrakeLightStandSpeed = 1;  // speed units
constexpr float kBrakeLightBlend = 0.1f;    // per step
// Gearbox.
constexpr float kFirstGearUpSpeed = 5;     // speed units: gear 0 to 1 below this
constexpr float kFirstGearDownSpeed = 1;   // speed units: gear 1 to 0 below this
constexpr float kShiftUpMinSpeed = 10;     // speed units
constexpr float kStandstillSpeed = 1;      // speed units: reverse becomes possible
constexpr float kReverseSpeedScale = -10;  // reverse inverts the throttle below gears[0] × this
constexpr float kShiftUpDelay = 1;         // s before the next change after a shift up
constexpr float kShiftDownDelay = 0.1f;    // s before the next change after a shift down
constexpr float kShiftUpSoundHold = 1;     // shiftTime after a shift up
constexpr float kShiftDownSoundHold = 2;   // shiftTime after a shift down
constexpr float kShiftTimeStep = 0.1f;     // shiftTime fall per step
// Engine.
constexpr float kWantedRpmScale = 5500;  // wheel rpm asked for at full throttle
constexpr float kWantedRpmBlend = 0.1f;  // per step
constexpr float kNeutralRevFactor = 2;   // × idleRPM × throttle in neutral
constexpr float kRpmBlend = 0.05f;       // per step toward the measured rpm
constexpr float kRevLimit = 5500;        // rpm
constexpr float kRevLimitDrop = 5200;    // rpm after hitting the limiter
constexpr float kTorqueCarry = 0.9f;     // share of the previous motor torque kept
// Brakes and slip.
constexpr float kFreeRollBrakeTorque = 3000;   // N·m on a wheel with zero throttle
constexpr float kOverSpeedBrakeTorque = 2000;  // N·m on the drive wheel past the speed limit
constexpr float kSlipBlendRolling = 0.02f;     // per step toward 1
constexpr float kSlipBlendLocked = 0.002f;     // per step toward 1, locked above kLockedSlowSpeed
constexpr float kLockedSlowSpeed = 1;          // speed units
constexpr float kSlipBrakeRate = 0.01f;        // per step and unit of throttle toward slipBrake
// Boost.
constexpr int kBoostMinGear = 2;
constexpr float kBoostMinSpeed = 30;        // speed units, exclusive
constexpr float kBoostFull = 100;           // reservoir refills to this
constexpr float kBoostDrain = 10;           // reservoir units per second while boosting
constexpr float kBoostRefill = 5;           // reservoir units per second otherwise
constexpr float kBoostRearm = 20;           // reservoir above which boost is available again
constexpr float kBoostStartReserve = 1e8f;  // given at creation; too large for the drain to dent
constexpr int kRandomStyle = 8;             // "DefWhelee" value that defers to "Randomy"
constexpr int kFirstRandomStyle = 1;        // random styles are 1..7
constexpr int kRandomStyleCount = 7;
constexpr float kNitroVolume = 0.5f;
constexpr float kNitroRise = 10;     // blend rate per second
constexpr float kNitroFall = 2;      // volume per second
constexpr float kExhaustRate = 50;   // particles per second with boost reserve
constexpr float kExhaustBlend = 10;  // blend rate per second
// Suspension and air.
constexpr Vec3 kAirborneForce{0, -10000, 0};  // N, world space, per wheel pass
constexpr Vec3 kAirborneCentre{0, 0.2f, 0};   // m, local centre of mass in the air
constexpr Vec3 kCrashCentre{0, 0, 0};         // m, local centre of mass while crashed
constexpr float kAirborneAngularDrag = 1;
constexpr float kGroundedAngularDrag = 10;
constexpr float kCrashAngularDrag = 0;
// Wheel-collider friction set at creation (slips in the collider's slip units).
constexpr float kForwardExtremumSlip = 0.4f, kForwardAsymptoteSlip = 0.8f, kForwardAsymptoteValue = 0.5f;
constexpr float kSidewaysExtremumSlip = 0.2f, kSidewaysAsymptoteSlip = 0.5f, kSidewaysAsymptoteValue = 0.75f;
// Engine sound.
constexpr float kPitchOffset = 1.2f;
constexpr float kPitchMin = 1, kPitchMax = 10;
constexpr float kIdleMixBlend = 0.1f;  // per step
constexpr float kIdleMixIdle = 1, kIdleMixLow = 0.5f, kIdleMixHigh = 0;
constexpr float kIdleFadeBase = 1.8f;  // IdleEngine volume = this − Pitch while driving
constexpr float kLoopMixBlend = 0.2f;  // per step
// Set-up.
constexpr double kSettleSeconds = 2;  // game seconds of physics before a parked bike rests

float slipBlendTowardOne(float speed) { return speed > kLockedSlowSpeed ? kSlipBlendLocked : kSlipBlendRolling; }

}  // namespace

// --- set-up --------------------------------------------------------------------------------

void BikeControl::Awake() {
  bikeanim = PlayerOnMoto->getComponent<BikeAnimation>();
  powerShift = kBoostStartReserve;
  if (bikeSetting.automaticGear) NeutralGear = false;
  myRigidbody = getComponent<RigidBody>();
  SteerRotation = bikeSetting.bikeSteer->localRotation();

  ConnectWheel& cw = bikeWheels.wheels;
  wheels.clear();
  wheels.push_back(SetWheelComponent(*cw.wheelFront, *cw.AxleFront, false, bikeSetting.maxSteerAngle,
                                     cw.AxleFront->localPosition().y));
  wheels.push_back(SetWheelComponent(*cw.wheelBack, *cw.AxleBack, true, 0, cw.AxleBack->localPosition().y));

  // Both wheel colliders run on the bike's centre plane.
  for (WheelComponent& w : wheels) {
    Transform& t = w.collider->transform();
    Vec3 p = t.localPosition();
    t.setLocalPosition(Vec3(0, p.y, p.z));
  }

  const WheelSetting& ws = bikeWheels.setting;
  for (WheelComponent& w : wheels) {
    WheelCollider& c = *w.collider;
    c.suspensionDistance = ws.Distance;
    c.suspensionSpring.spring = bikeSetting.springs;
    c.suspensionSpring.damper = bikeSetting.dampers;
    c.radius = ws.Radius;
    c.mass = ws.Weight;
    c.forwardFriction.extremumSlip = kForwardExtremumSlip;
    c.forwardFriction.asymptoteSlip = kForwardAsymptoteSlip;
    c.forwardFriction.asymptoteValue = kForwardAsymptoteValue;
    c.forwardFriction.stiffness = bikeSetting.stiffness;
    c.sidewaysFriction.extremumSlip = kSidewaysExtremumSlip;
    c.sidewaysFriction.asymptoteSlip = kSidewaysAsymptoteSlip;
    c.sidewaysFriction.asymptoteValue = kSidewaysAsymptoteValue;
    c.sidewaysFriction.stiffness = bikeSetting.stiffness;
  }

  startRoutine(Ativates());
}

BikeControl::WheelComponent BikeControl::SetWheelComponent(Transform& wheel, Transform& axle, bool drive,
                                                           float maxSteer, float /*pos_y*/) {
  Transform& root = transform();
  SceneObject& holder = scene().createObject(wheel.name() + "WheelCollider", &root);
  holder.transform().setPosition(wheel.position());
  holder.transform().setEulerAngles(root.eulerAngles());
  WheelCollider& collider = holder.addComponent<WheelCollider>();
  // The skid-mark marker rides on the collider object; the physics step switches it with contact.
  holder.addComponent<WheelSkidmarks>();

  WheelComponent w;
  w.drive = drive;
  w.wheel = &wheel;
  w.axle = &axle;
  w.maxSteer = maxSteer;
  w.collider = &collider;
  w.pos_y = holder.transform().localPosition().y;
  w.startPos = axle.localPosition();
  return w;
}

Routine BikeControl::Ativates() {
  co_await waitSeconds(kSettleSeconds);
  setEnabled(false);
}

void BikeControl::OnEnable() { bikeParticles.shiftParticle1->object().setActive(true); }

void BikeControl::OnDisable() {
  // Switched off, the bike is parked: no drive left on its wheels, both braked as a rolling bike
  // without throttle is, and the on-screen controls' last values forgotten.
  accel = accelFwd = accelBack = steerAmount = 0;
  brake = shift = false;
  for (WheelComponent& w : wheels) {
    if (!w.collider) continue;
    w.collider->motorTorque = 0;
    w.collider->brakeTorque = kFreeRollBrakeTorque;
  }
}

// --- gear changes --------------------------------------------------------------------------

void BikeControl::ShiftUp() {
  float now = Time::timeSinceLevelLoad();
  if (now < shiftDelay || currentGear >= static_cast<int>(bikeSetting.gears.size()) - 1) return;
  bikeSounds.switchGear->play();
  if (bikeSetting.automaticGear || currentGear != 0) {
    ++currentGear;
  } else if (NeutralGear) {
    currentGear = 1;
    NeutralGear = false;
  } else {
    NeutralGear = true;  // reverse to neutral
  }
  shiftDelay = now + kShiftUpDelay;
  shiftTime = kShiftUpSoundHold;
}

void BikeControl::ShiftDown() {
  float now = Time::timeSinceLevelLoad();
  if (now < shiftDelay || (currentGear <= 0 && !NeutralGear)) return;
  bikeSounds.switchGear->play();
  if (bikeSetting.automaticGear) {
    --currentGear;
  } else if (currentGear == 0) {
    NeutralGear = false;  // neutral to reverse
  } else if (currentGear == 1) {
    if (!NeutralGear) {
      currentGear = 0;  // first to neutral
      NeutralGear = true;
    }
  } else {
    --currentGear;
  }
  shiftTime = kShiftDownSoundHold;
  shiftDelay = now + kShiftDownDelay;
}

// --- physics step --------------------------------------------------------------------------

void BikeControl::FixedUpdate() {
  readSpeed();
  bodyConstraints();
  readInput();
  brakeLightStep();
  if (bikeSetting.automaticGear) automaticGearbox();
  reverseDrive();
  wantedRpmStep();
  float rpmSum = 0;
  int rpmCount = 0;
  for (int i = 0; i < static_cast<int>(wheels.size()); ++i) wheelPass(i, rpmSum, rpmCount);
  engineRpmStep(rpmSum, rpmCount);
  torqueStep();
  engineSoundStep();
  if (shifting && powerShift > 0 && wheels[1].collider->isGrounded() && bikeSetting.shiftThrust > 0)
    myRigidbody->addForce(transform().forward() * bikeSetting.shiftThrust, ForceMode::Force);
  if (!crash && wheels.size() == 2 && wheels[0].collider->isGrounded() && wheels[1].collider->isGrounded()) {
    lastGroundedPosition = myRigidbody->position();
    hasLastGroundedPosition = true;
  }
}

void BikeControl::readSpeed() {
  const Vec3 velocity = myRigidbody->velocity();
  speed = length(velocity) * kSpeedFactor;
  const float dt = Time::deltaTime();
  if (dt > 0) sidewaysAcceleration = dot((velocity - lastVelocity) / dt, transform().right());
  lastVelocity = velocity;
}

void BikeControl::bodyConstraints() {
  RigidBody& body = *myRigidbody;
  if (crash) {
    body.constraints = kFreezeNone;
    body.setCenterOfMass(kCrashCentre);
  } else {
    body.constraints = kFreezeRotationZ;
    body.setCenterOfMass(bikeSetting.shiftCentre);
  }
}

void BikeControl::readInput() {
  if (!activeControl) {
    accel = 0;
    steer = 0;
    shift = false;
    brake = false;
  } else if (controlMode == ControlMode::touch) {
    accel = accelFwd != 0 ? accelFwd : accelBack;
    steer = moveToward(steer, steerAmount, kTouchSteerStep);
  } else if (controlMode == ControlMode::simple) {
    accel = 0;
    shift = false;
    brake = false;
    if (crash) {
      steer = 0;
    } else {
      steer = moveToward(steer, Input::getAxis("Horizontal"), kKeyboardSteerStep);
      accel = Input::getAxis("Vertical");
      brake = Input::getButton("Jump");
      shift = Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift);
    }
    // Each boost started from the keyboard draws a new random style, as the touch button does.
    if (shift && !shiftHeld && Prefs::getInt("DefWhelee") == kRandomStyle)
      Prefs::setInt("Randomy", Random::range(kFirstRandomStyle, kFirstRandomStyle + kRandomStyleCount));
    shiftHeld = shift;
  }
}

void BikeControl::brakeLightStep() {
  float target = (accel < 0 || speed < kBrakeLightStandSpeed) ? kBrakeLightOn : 0;
  for (auto& light : bikeLights.brakeLights) light->intensity = blendToward(light->intensity, target, kBrakeLightBlend);
}

void BikeControl::automaticGearbox() {
  if (currentGear == 0 && accel > 0) {
    if (speed < kFirstGearUpSpeed) ShiftUp();
  } else if (currentGear == 1 && accel < 0) {
    if (speed < kFirstGearDownSpeed) ShiftDown();
  } else if (motorRPM > bikeSetting.shiftUpRPM && accel > 0 && speed > kShiftUpMinSpeed && !brake) {
    ShiftUp();
  } else if (motorRPM < bikeSetting.shiftDownRPM && currentGear >= 2) {
    ShiftDown();
  }
}

void BikeControl::reverseDrive() {
  if (speed < kStandstillSpeed) Backward = true;
  if (currentGear != 0) {
    Backward = false;
  } else if (Backward && speed < bikeSetting.gears[0] * kReverseSpeedScale) {
    // The negative ratio of gear 0 turns the inverted throttle into backward drive.
    accel = -accel;
  }
}

void BikeControl::wantedRpmStep() {
  wantedRPM = accel * kWantedRpmScale * kWantedRpmBlend + wantedRPM * (1 - kWantedRpmBlend);
}

void BikeControl::lockWheel(WheelComponent& w, WheelCollider& c) {
  wantedRPM = 0;
  c.brakeTorque = std::min(bikeSetting.brakePower, gripTorque(c));
  w.rotation = w_rotate;
}

void BikeControl::wheelPass(int index, float& rpmSum, int& rpmCount) {
  WheelComponent& w = wheels[static_cast<size_t>(index)];
  WheelCollider& c = *w.collider;
  const bool front = index == 0;
  const float dt = Time::deltaTime();

  // Engine rpm sample of a drive wheel.
  if (w.drive) {
    float sample;
    if (NeutralGear)
      sample = kNeutralRevFactor * bikeSetting.idleRPM * accel;
    else if (brake && currentGear <= 1)
      sample = accel * bikeSetting.idleRPM;
    else
      sample = c.rpm();
    rpmSum += sample;
    ++rpmCount;
  }

  // The wheel colliders carry the bike; the visual wheels' own colliders take over in a crash.
  c.setEnabled(!crash);
  if (Collider* plain = w.wheel->object().getComponent<Collider>()) plain->setEnabled(crash);

  // Brakes and slip; with the brake and forward throttle the front wheel keeps its torque.
  if (brake) {
    if (accel >= 0 && front) {
      // A hard stop needs the front brake as well: it carries the weight that braking moves forward.
      c.brakeTorque = std::min(bikeSetting.brakePower, gripTorque(c));
    } else if (accel > 0) {
      slip = blendToward(slip, bikeSetting.slipBrake, clamp01(accel * kSlipBrakeRate));
      lockWheel(w, c);
    } else {
      slip = blendToward(slip, 1, slipBlendTowardOne(speed));
      lockWheel(w, c);
    }
  } else if (accel < 0) {
    slip = blendToward(slip, 1, slipBlendTowardOne(speed));
    lockWheel(w, c);
  } else {
    c.brakeTorque = accel == 0 ? kFreeRollBrakeTorque : 0;
    slip = blendToward(slip, 1, kSlipBlendRolling);
    w_rotate = w.rotation;
  }

  // The rear wheel's grip falls as its slip factor rises.
  if (!front) {
    c.forwardFriction.stiffness = bikeSetting.stiffness / slip;
    c.sidewaysFriction.stiffness = bikeSetting.stiffness / slip;
  }

  if (shift && currentGear >= kBoostMinGear && speed > kBoostMinSpeed && shifmotor)
    boostPass();
  else
    noBoostPass();

  w.rotation = wrapAngle(w.rotation + dt * c.rpm() * 360.0f / 60.0f);
  w.wheel->setLocalRotation(euler(w.rotation, 0, 0));

  contactAndSuspension(index, w, c);
}

void BikeControl::boostPass() {
  const float dt = Time::deltaTime();
  bikeSetting.maxWheelie = Prefs::getFloat("HWhelee");
  int style = Prefs::getInt("DefWhelee");
  if (style == kRandomStyle) style = Prefs::getInt("Randomy");
  riderWheelieStyle(style);

  shifting = true;
  if (powerShift == 0) shifmotor = false;
  powerShift = moveToward(powerShift, 0, kBoostDrain * dt);

  AudioSource& nitro = *bikeSounds.nitro;
  nitro.volume = blendToward(nitro.volume, kNitroVolume, rateFactor(kNitroRise, dt));
  if (!nitro.isPlaying()) nitro.play();

  curTorque = powerShift > 0 ? bikeSetting.shiftPower : bikeSetting.bikePower;
  ParticleSystem& exhaust = *bikeParticles.shiftParticle1;
  exhaust.rateOverTime =
      blendToward(exhaust.rateOverTime, powerShift > 0 ? kExhaustRate : 0, rateFactor(kExhaustBlend, dt));
}

void BikeControl::noBoostPass() {
  const float dt = Time::deltaTime();
  riderClearStyle();

  shifting = false;
  if (powerShift > kBoostRearm) shifmotor = true;

  AudioSource& nitro = *bikeSounds.nitro;
  nitro.volume = moveToward(nitro.volume, 0, kNitroFall * dt);
  if (nitro.volume == 0) nitro.stop();

  powerShift = moveToward(powerShift, kBoostFull, kBoostRefill * dt);
  curTorque = bikeSetting.bikePower;
  ParticleSystem& exhaust = *bikeParticles.shiftParticle1;
  exhaust.rateOverTime = blendToward(exhaust.rateOverTime, 0, rateFactor(kExhaustBlend, dt));
}

void BikeControl::contactAndSuspension(int index, WheelComponent& w, WheelCollider& c) {
  const bool front = index == 0;
  Transform& axle = *w.axle;
  Vec3 local = axle.localPosition();
  float y = local.y;
  const float travel = bikeWheels.setting.Distance;

  WheelHit hit;
  // During a wheelie the front wheel counts as off the ground for its effects.
  bool onGround = c.getGroundHit(hit) && (!front || Wheelie == 0);
  if (onGround) {
    surfaceEffects(index, w, hit);
    // Put the visual wheel on the contact point, within the suspension travel.
    float d = dot(w.wheel->position() - hit.point, transform().up());
    y = clampf(y - (d - c.radius), w.startPos.y - travel, w.startPos.y + travel);
    myRigidbody->angularDrag = crash ? kCrashAngularDrag : kGroundedAngularDrag;
    grounded = true;
    if (auto* marks = c.object().getComponent<WheelSkidmarks>()) marks->setEnabled(true);
  } else {
    grounded = false;
    if (auto* marks = c.object().getComponent<WheelSkidmarks>()) marks->setEnabled(false);
    if (SceneObject* dust = Particle[static_cast<size_t>(index)].get())
      if (auto* ps = dust->getComponent<ParticleSystem>()) ps->emitting = false;
    y = w.startPos.y - travel;
    if (!wheels[0].collider->isGrounded() && !wheels[1].collider->isGrounded()) {
      RigidBody& body = *myRigidbody;
      body.setCenterOfMass(kAirborneCentre);
      body.angularDrag = kAirborneAngularDrag;
      body.addForce(kAirborneForce, ForceMode::Force);
    }
  }
  axle.setLocalPosition(Vec3(local.x, y, local.z));
}

void BikeControl::engineRpmStep(float rpmSum, int rpmCount) {
  float measured = rpmCount > 1 ? rpmSum / static_cast<float>(rpmCount) : rpmSum;
  const float ratio = bikeSetting.gears[static_cast<size_t>(currentGear)];
  motorRPM = (1 - kRpmBlend) * motorRPM + kRpmBlend * std::fabs(measured * ratio);
  if (motorRPM > kRevLimit) motorRPM = kRevLimitDrop;
}

int BikeControl::efficiencyBand(float rpm) const {
  int band = static_cast<int>(rpm / efficiencyTableStep);
  int last = static_cast<int>(efficiencyTable.size()) - 1;
  return band < 0 ? 0 : (band > last ? last : band);
}

float BikeControl::baseTorque() const {
  const float e = efficiencyTable[static_cast<size_t>(efficiencyBand(motorRPM))];
  return bikeSetting.gears[static_cast<size_t>(currentGear)] * curTorque * e;
}

float BikeControl::steerDivisor() const {
  return clampf(speed / bikeSetting.maxSteerAngle, 1, bikeSetting.maxSteerAngle);
}

void BikeControl::torqueStep() {
  const float torque = baseTorque();
  const float k = steerDivisor();
  for (WheelComponent& w : wheels) {
    WheelCollider& c = *w.collider;
    if (w.drive) {
      const bool underLimit = (speed < bikeSetting.LimitForwardSpeed && currentGear > 0) ||
                              (speed < bikeSetting.LimitBackwardSpeed && currentGear == 0);
      if (std::fabs(c.rpm()) > std::fabs(wantedRPM)) {
        c.motorTorque = 0;
      } else if (brake || accel == 0 || NeutralGear) {
        c.motorTorque = 0;
      } else if (underLimit) {
        const float grip = tractionTorque(c);
        c.motorTorque = clampf(torque + kTorqueCarry * c.motorTorque, -grip, grip);
      } else {
        c.motorTorque = 0;
        c.brakeTorque = kOverSpeedBrakeTorque;
      }
    }
    c.steerAngle = steer * w.maxSteer / k;
  }
}

void BikeControl::engineSoundStep() {
  const BikeSetting& s = bikeSetting;
  Pitch = clampf((motorRPM - s.idleRPM) / (s.shiftUpRPM - s.idleRPM) + kPitchOffset, kPitchMin, kPitchMax);
  shiftTime = moveToward(shiftTime, 0, kShiftTimeStep);

  AudioSource& idle = *bikeSounds.IdleEngine;
  AudioSource& low = *bikeSounds.LowEngine;
  AudioSource& high = *bikeSounds.HighEngine;
  if (Pitch == kPitchMin || currentGear == 0) {
    idle.volume = blendToward(idle.volume, kIdleMixIdle, kIdleMixBlend);
    low.volume = blendToward(low.volume, kIdleMixLow, kIdleMixBlend);
    high.volume = blendToward(high.volume, kIdleMixHigh, kIdleMixBlend);
    return;
  }
  idle.volume = blendToward(idle.volume, kIdleFadeBase - Pitch, kIdleMixBlend);
  // Revving up with no gear change sounding: the high loop leads.
  if ((Pitch > PitchDelay || accel > 0) && shiftTime == 0) {
    low.volume = blendToward(low.volume, 0, kLoopMixBlend);
    high.volume = blendToward(high.volume, 1, kLoopMixBlend);
  } else {
    low.volume = blendToward(low.volume, 1, kLoopMixBlend);
    high.volume = blendToward(high.volume, 0, kLoopMixBlend);
  }
  high.pitch = Pitch;
  low.pitch = Pitch;
  PitchDelay = Pitch;
}

// --- the rider's wheelie style ------------------------------------------------------------

void BikeControl::riderWheelieStyle(int style) {
  if (bikeanim) bikeanim->DiffrenetWhlee(style, true);
}

void BikeControl::riderClearStyle() {
  if (!bikeanim) return;
  bikeanim->isGRR = false;
  bikeanim->isFoot = false;
}

}  // namespace game
