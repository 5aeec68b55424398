// What BikeControl and its nested settings show to reports, the debug overlay and copies.

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/motorbike/BikeAnimation.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

// Pairs a text name with a member pointer for the members of each settings struct and of the
// controller, so a Describer can reach the values without knowing the types in advance. The
// functions are static and touch no bike; they only register. Nesting follows the data: the
// controller lists a struct as one field, and that struct's own function lists what is inside it.
// A member missing here stays invisible to the Describer, so a new one needs its own line. The
// names are separate strings, so renaming a member leaves its text name unchanged.
void BikeControl::ConnectWheel::describe(Describer<ConnectWheel>& d) {
  d.field("wheelFront", &ConnectWheel::wheelFront);
  d.field("wheelBack", &ConnectWheel::wheelBack);
  d.field("AxleFront", &ConnectWheel::AxleFront);
  d.field("AxleBack", &ConnectWheel::AxleBack);
}

void BikeControl::WheelSetting::describe(Describer<WheelSetting>& d) {
  d.field("Radius", &WheelSetting::Radius);
  d.field("Weight", &WheelSetting::Weight);
  d.field("Distance", &WheelSetting::Distance);
}

void BikeControl::BikeWheels::describe(Describer<BikeWheels>& d) {
  d.field("wheels", &BikeWheels::wheels);
  d.field("setting", &BikeWheels::setting);
}

void BikeControl::BikeLights::describe(Describer<BikeLights>& d) { d.field("brakeLights", &BikeLights::brakeLights); }

void BikeControl::BikeSounds::describe(Describer<BikeSounds>& d) {
  d.field("IdleEngine", &BikeSounds::IdleEngine);
  d.field("LowEngine", &BikeSounds::LowEngine);
  d.field("HighEngine", &BikeSounds::HighEngine);
  d.field("lowCrash", &BikeSounds::lowCrash);
  d.field("nitro", &BikeSounds::nitro);
  d.field("switchGear", &BikeSounds::switchGear);
}

void BikeControl::BikeParticles::describe(Describer<BikeParticles>& d) {
  d.field("brakeParticlePrefab", &BikeParticles::brakeParticlePrefab);
  d.field("shiftParticle1", &BikeParticles::shiftParticle1);
}

void BikeControl::HitGround::describe(Describer<HitGround>& d) {
  d.field("tag", &HitGround::tag);
  d.field("grounded", &HitGround::grounded);
  d.field("brakeSound", &HitGround::brakeSound);
  d.field("groundSound", &HitGround::groundSound);
  d.field("brakeColor", &HitGround::brakeColor);
}

// The tuning values that the physics steps and recoverAfterCrash read, together with scene
// references; hitGround is a list whose elements have their own description above.
void BikeControl::BikeSetting::describe(Describer<BikeSetting>& d) {
  d.field("showNormalGizmos", &BikeSetting::showNormalGizmos);
  d.field("hitGround", &BikeSetting::hitGround);
  d.field("bikerMan", &BikeSetting::bikerMan);
  d.field("cameraSwitchView", &BikeSetting::cameraSwitchView);
  d.field("MainBody", &BikeSetting::MainBody);
  d.field("bikeSteer", &BikeSetting::bikeSteer);
  // Not a stable designer value: boost passes overwrite it, so after a boost this shows the last
  // value written.
  d.field("maxWheelie", &BikeSetting::maxWheelie);
  d.field("speedWheelie", &BikeSetting::speedWheelie);
  d.field("slipBrake", &BikeSetting::slipBrake);
  d.field("springs", &BikeSetting::springs);
  d.field("dampers", &BikeSetting::dampers);
  d.field("bikePower", &BikeSetting::bikePower);
  d.field("shiftPower", &BikeSetting::shiftPower);
  d.field("brakePower", &BikeSetting::brakePower);
  d.field("shiftCentre", &BikeSetting::shiftCentre);
  d.field("maxSteerAngle", &BikeSetting::maxSteerAngle);
  d.field("maxTurn", &BikeSetting::maxTurn);
  d.field("shiftDownRPM", &BikeSetting::shiftDownRPM);
  d.field("shiftUpRPM", &BikeSetting::shiftUpRPM);
  // recoverAfterCrash also copies this into motorRPM, so the engine restarts at idle after a
  // crash.
  d.field("idleRPM", &BikeSetting::idleRPM);
  d.field("stiffness", &BikeSetting::stiffness);
  d.field("automaticGear", &BikeSetting::automaticGear);
  // Indexed by currentGear, and recoverAfterCrash selects index 1, so the list needs at least two
  // entries: reverse and first gear.
  d.field("gears", &BikeSetting::gears);
  d.field("LimitBackwardSpeed", &BikeSetting::LimitBackwardSpeed);
  // In the same units as speed, m/s times 2.7: the default 220 is about 81 m/s.
  d.field("LimitForwardSpeed", &BikeSetting::LimitForwardSpeed);
  d.field("shiftThrust", &BikeSetting::shiftThrust);
  d.field("leanFromTurn", &BikeSetting::leanFromTurn);
}

// One entry of the wheels list, runtime state rather than designer settings.
void BikeControl::WheelComponent::describe(Describer<WheelComponent>& d) {
  d.field("wheel", &WheelComponent::wheel);
  d.field("axle", &WheelComponent::axle);
  // May be empty: recoverAfterCrash skips such a wheel, and otherwise clears its motor torque and
  // spin.
  d.field("collider", &WheelComponent::collider);
  d.field("startPos", &WheelComponent::startPos);
  d.field("rotation", &WheelComponent::rotation);
  d.field("maxSteer", &WheelComponent::maxSteer);
  d.field("drive", &WheelComponent::drive);
  d.field("pos_y", &WheelComponent::pos_y);
}

void BikeControl::describe(Describer<BikeControl>& d) {
  d.field("controlMode", &BikeControl::controlMode);
  d.field("activeControl", &BikeControl::activeControl);
  d.field("bikeWheels", &BikeControl::bikeWheels);
  d.field("bikeLights", &BikeControl::bikeLights);
  d.field("bikeSounds", &BikeControl::bikeSounds);
  d.field("bikeParticles", &BikeControl::bikeParticles);
  d.field("Particle", &BikeControl::Particle);
  d.field("bikeSetting", &BikeControl::bikeSetting);
  d.field("SteerRotation", &BikeControl::SteerRotation);
  d.field("grounded", &BikeControl::grounded);
  d.field("MotorRotation", &BikeControl::MotorRotation);
  d.field("sidewaysAcceleration", &BikeControl::sidewaysAcceleration);
  // recoverAfterCrash moves the body here when its downward rays, from 2 m above the bike to 4 m
  // below it, meet nothing but the bike itself. Until both wheels have been down in some step it
  // holds the zero vector, which is no real position.
  d.field("lastGroundedPosition", &BikeControl::lastGroundedPosition);
  d.field("crash", &BikeControl::crash);
  d.field("steer", &BikeControl::steer);
  d.field("brake", &BikeControl::brake);
  d.field("slip", &BikeControl::slip);
  d.field("Backward", &BikeControl::Backward);
  d.field("steer2", &BikeControl::steer2);
  d.field("accel", &BikeControl::accel);
  d.field("shifmotor", &BikeControl::shifmotor);
  // Starts at 100, then takes bikePower or shiftPower, 120 or 150 by default.
  d.field("curTorque", &BikeControl::curTorque);
  d.field("powerShift", &BikeControl::powerShift);
  d.field("shift", &BikeControl::shift);
  d.field("flipRotate", &BikeControl::flipRotate);
  // Scaled, not m/s: 10 m/s shows as 27.
  d.field("speed", &BikeControl::speed);
  // Read together with the step below: at 250 rpm per band, 1500 rpm falls in band 6 with
  // efficiency 0.9, and 4000 rpm in band 16 with 0.36. The 22 default bands reach 5500 rpm.
  d.field("efficiencyTable", &BikeControl::efficiencyTable);
  d.field("efficiencyTableStep", &BikeControl::efficiencyTableStep);
  // A point in level time, not a remaining duration.
  d.field("shiftDelay", &BikeControl::shiftDelay);
  d.field("Pitch", &BikeControl::Pitch);
  d.field("PitchDelay", &BikeControl::PitchDelay);
  d.field("shiftTime", &BikeControl::shiftTime);
  d.field("currentGear", &BikeControl::currentGear);
  d.field("NeutralGear", &BikeControl::NeutralGear);
  d.field("motorRPM", &BikeControl::motorRPM);
  d.field("wantedRPM", &BikeControl::wantedRPM);
  d.field("w_rotate", &BikeControl::w_rotate);
  d.field("myRigidbody", &BikeControl::myRigidbody);
  d.field("shifting", &BikeControl::shifting);
  d.field("Wheelie", &BikeControl::Wheelie);
  d.field("deltaRotation1", &BikeControl::deltaRotation1);
  d.field("deltaRotation2", &BikeControl::deltaRotation2);
  d.field("accelFwd", &BikeControl::accelFwd);
  d.field("accelBack", &BikeControl::accelBack);
  d.field("steerAmount", &BikeControl::steerAmount);
  d.field("wheels", &BikeControl::wheels);
  d.field("Friend", &BikeControl::Friend);
  // RimMaterial is left out: materials cannot be written to a report yet.
  d.field("PlayerOnMoto", &BikeControl::PlayerOnMoto);
  d.field("IndicatorLeft", &BikeControl::IndicatorLeft);
  d.field("IndicatorRight", &BikeControl::IndicatorRight);
  d.field("isIndicatorOn", &BikeControl::isIndicatorOn);
  d.field("bikeanim", &BikeControl::bikeanim);
  // These three are registered as operations, not data: member functions reached by name.
  d.op("ShiftUp", &BikeControl::ShiftUp);
  d.op("ShiftDown", &BikeControl::ShiftDown);
  d.op("OnOrOffIndicators", &BikeControl::OnOrOffIndicators);
}

}  // namespace game
