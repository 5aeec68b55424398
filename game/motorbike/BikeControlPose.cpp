// What the player sees of the ride, once per rendered frame: the visual body leans with the
// handlebar and rears up on boost by rotating MainBody about its pivot (the rear tyre's contact)
// while the rigid body only has its roll levelled. Also the manual gear keys, the contact thud and
// the indicator lamps.

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {

constexpr float kHandlebarBlendRate = 10;     // per second, steer2 toward the steering
constexpr float kLeanBlendRate = 5;           // per second, MotorRotation toward the lean target
constexpr float kFullLeanSpeed = 100;         // speed units: the lean reaches its full gain here
constexpr float kGravity = 9.81f;             // m/s²
constexpr float kWheelieRiseSpeed = 50;       // speed units at which the rise is speedWheelie per second
constexpr float kWheelieFallGain = 2 * 1.3f;  // the fall runs this many times speedWheelie per second
constexpr float kUpsideDownFrom = 90;         // degrees of roll, exclusive
constexpr float kUpsideDownTo = 270;          // degrees of roll, exclusive
constexpr float kUpsideDownRoll = 180;        // degrees

}  // namespace

float BikeControl::upsideDownFlip(float rollDegrees) {
  return rollDegrees > kUpsideDownFrom && rollDegrees < kUpsideDownTo ? kUpsideDownRoll : 0;
}

void BikeControl::Update() {
  const float dt = Time::deltaTime();
  BikeSetting& set = bikeSetting;

  // Manual gearbox: one gear per key press, within the shift delay of the physics step.
  if (activeControl && !set.automaticGear) {
    if (Input::getKeyDown(Key::PageUp)) ShiftUp();
    if (Input::getKeyDown(Key::PageDown)) ShiftDown();
  }

  // The lean follows the handlebar angle, scaled up with speed; at a standstill the bike stays upright.
  steer2 = angleLerp(steer2, -steer * set.maxSteerAngle, kHandlebarBlendRate * dt);
  const float leanGain = clamp01(speed / kFullLeanSpeed);
  float lean = steer2 * set.maxTurn * leanGain;
  if (set.leanFromTurn > 0 && !crash) {
    // The lean a real bike needs for the turn it makes: its sideways acceleration over gravity.
    const float needed = -std::atan2(sidewaysAcceleration, kGravity) * kRad2Deg;
    const float limit = set.maxSteerAngle * set.maxTurn;
    lean += (clampf(needed, -limit, limit) - lean) * clamp01(set.leanFromTurn);
  }
  MotorRotation = angleLerp(MotorRotation, lean, kLeanBlendRate * dt);
  // The handlebar shows the steer angle the physics step gave the front wheel.
  if (set.bikeSteer && !wheels.empty() && wheels[0].collider)
    set.bikeSteer->setLocalRotation(SteerRotation * euler(0, wheels[0].collider->steerAngle, 0));

  // A thrown rider leaves the bike to the physics engine, its body straight.
  if (crash) {
    set.MainBody->setLocalRotation(identityQuat());
    Wheelie = 0;
    return;
  }

  flipRotate = upsideDownFlip(transform().eulerAngles().z);

  // Boost lifts the nose, faster at low speed; without it the nose drops back at a fixed rate.
  // The clamp comes first, so a held boost shows one frame's rise over the limit.
  Wheelie = clampf(Wheelie, 0, set.maxWheelie);
  if (shifting) {
    // Boost needs speed, so a standing bike cannot be shifting; if it is, it does not rise
    // rather than divide by zero.
    if (speed > 0) Wheelie += set.speedWheelie * dt / (speed / kWheelieRiseSpeed);
  } else {
    Wheelie = moveToward(Wheelie, 0, set.speedWheelie * kWheelieFallGain * dt);
  }

  // The rigid body is rolled back to level (or to lying on its back), and the visual body gets
  // the lean and pitch, compensated for the roll the body still has this frame.
  const float roll = transform().localEulerAngles().z;
  deltaRotation1 = euler(-Wheelie, 0, MotorRotation + (flipRotate - roll));
  deltaRotation2 = euler(0, 0, flipRotate - roll);
  myRigidbody->moveRotation(myRigidbody->rotation() * deltaRotation2);
  set.MainBody->setLocalRotation(deltaRotation1);
}

void BikeControl::OnCollisionEnter(const Collision& /*collision*/) {
  if (bikeSounds.lowCrash) bikeSounds.lowCrash->play();
}

void BikeControl::OnOrOffIndicators() {
  isIndicatorOn = !isIndicatorOn;
  IndicatorLeft->setActive(isIndicatorOn);
  IndicatorRight->setActive(isIndicatorOn);
}

}  // namespace game
