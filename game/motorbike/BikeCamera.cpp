#include "game/motorbike/BikeCamera.h"

#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"
#include "game/motorbike/PoliceLights.h"

namespace game {

using namespace engine;

namespace {

constexpr int kRandomStyle = 8;  // "DefWhelee" value of the random wheelie style
constexpr int kFirstStyle = 1;   // random styles are 1..7
constexpr int kStyleCount = 7;
constexpr Vec3 kResetPush{0, 500000, 0};  // N for one step, world space
constexpr float kResetPause = 2;          // s between accepted resets
constexpr float kMovingSpeed = 1;         // speed units: slower than this the bike stands
constexpr float kSpeedUnitsPerMs = 2.7f;  // speed units per m/s of the rigid body
constexpr float kRpmPerDegree = 20;       // the needle turns a degree per 20 rpm
constexpr float kNeedleAtZero = -175;     // degrees of needle angle at 0 rpm
constexpr float kNeedleMin = -180, kNeedleMax = 90;
constexpr int kPoliceStates = 2;
const Color kGearForward{0, 1, 0, 1};
const Color kGearReverse{1, 0, 0, 1};
const Color kGearNeutral{1, 1, 1, 1};

}  // namespace

void BikeCamera::BikeUIClass::describe(Describer<BikeUIClass>& d) {
  d.field("tachometerNeedle", &BikeUIClass::tachometerNeedle);
  d.field("speedText", &BikeUIClass::speedText);
  d.field("GearText", &BikeUIClass::GearText);
}

void BikeCamera::describe(Describer<BikeCamera>& d) {
  d.field("target", &BikeCamera::target);
  d.field("BikerMan", &BikeCamera::BikerMan);
  d.field("cameraSwitchView", &BikeCamera::cameraSwitchView);
  d.field("BikeUI", &BikeCamera::BikeUI);
  d.field("Switch", &BikeCamera::Switch);
  d.field("gearst", &BikeCamera::gearst);
  d.field("thisAngle", &BikeCamera::thisAngle);
  d.field("restTime", &BikeCamera::restTime);
  d.field("myRigidbody", &BikeCamera::myRigidbody);
  d.field("bikeScript", &BikeCamera::bikeScript);
  d.field("PLValue", &BikeCamera::PLValue);
  d.op("BikeAccelForward", &BikeCamera::BikeAccelForward);
  d.op("BikeAccelBack", &BikeCamera::BikeAccelBack);
  d.op("BikeSteer", &BikeCamera::BikeSteer);
  d.op("BikeHandBrake", &BikeCamera::BikeHandBrake);
  d.op("BikeShift", &BikeCamera::BikeShift);
  d.op("Indicators", &BikeCamera::Indicators);
  d.op("CameraSwitch", &BikeCamera::CameraSwitch);
  d.op("PoliceLightSwitch", &BikeCamera::PoliceLightSwitch);
  d.op("RestBike", &BikeCamera::RestBike);
  d.op("SetTargett", &BikeCamera::SetTargett);
}

Transform* BikeCamera::followedBike() const {
  auto* follow = getComponent<BikeCameraFallow>();
  return follow && follow->playerCar ? &follow->playerCar->transform() : nullptr;
}

// --- set-up and frame ----------------------------------------------------------------------

void BikeCamera::Start() {
  // A HUD made before anything is ridden waits for SetTargett.
  Transform* bike = followedBike();
  if (!bike) return;
  target = bike;
  bikeScript = bike->object().getComponent<BikeControl>();
  myRigidbody = bike->object().getComponent<RigidBody>();
  cameraSwitchView = bikeScript->bikeSetting.cameraSwitchView;
  BikerMan = bikeScript->bikeSetting.bikerMan;
}

void BikeCamera::Update() {
  if (!target) return;
  bikeScript = target->object().getComponent<BikeControl>();
  myRigidbody = target->object().getComponent<RigidBody>();
  if (Input::getKeyDown(Key::G)) RestBike();
  if (Input::getKeyDown(Key::E)) PoliceLightSwitch();
  if (restTime != 0) restTime = moveToward(restTime, 0, Time::deltaTime());
  ShowBikeUI();
  if (Input::getKeyDown(Key::C)) CameraSwitch();
  // The camera turns toward the thrown rider.
  if (bikeScript->crash && BikerMan) {
    Transform& t = transform();
    t.setRotation(lookRotation(BikerMan->position() - t.position()));
  }
}

bool BikeCamera::rollingBackward(const BikeControl& bike) const {
  const RigidBody* rb = myRigidbody.get();
  if (!rb) return bike.speed > kMovingSpeed;
  const float along = dot(rb->velocity(), bike.transform().forward()) * kSpeedUnitsPerMs;
  return along < -kMovingSpeed;
}

void BikeCamera::ShowBikeUI() {
  BikeControl& bike = *bikeScript;
  gearst = bike.currentGear;
  BikeUI.speedText->text = std::to_string(static_cast<int>(bike.speed));

  Color colour;
  std::string gear;
  if (bike.bikeSetting.automaticGear) {
    // The gear the bike is in, at rest too; gear 0 drives nothing until the bike rolls backward
    // in it, so a bike settling on its springs (moving, but not backward) reads neutral.
    if (gearst >= 1) {
      colour = kGearForward;
      gear = std::to_string(gearst);
    } else if (rollingBackward(bike)) {
      colour = kGearReverse;
      gear = "R";
    } else {
      colour = kGearNeutral;
      gear = "N";
    }
  } else if (bike.NeutralGear) {
    colour = kGearNeutral;
    gear = "N";
  } else if (bike.currentGear == 0) {
    colour = kGearReverse;
    gear = "R";
  } else {
    colour = kGearForward;
    gear = std::to_string(gearst);
  }
  BikeUI.GearText->color = colour;
  BikeUI.GearText->text = gear;

  thisAngle = clampf(bike.motorRPM / kRpmPerDegree + kNeedleAtZero, kNeedleMin, kNeedleMax);
  BikeUI.tachometerNeedle->transform().setRotation(euler(0, 0, -thisAngle));
}

// --- touch operations ----------------------------------------------------------------------

// Before the first frame with a target the controls have no bike to write into.
void BikeCamera::BikeAccelForward(float amount) {
  if (bikeScript) bikeScript->accelFwd = amount;
}
void BikeCamera::BikeAccelBack(float amount) {
  if (bikeScript) bikeScript->accelBack = amount;
}
void BikeCamera::BikeSteer(float amount) {
  if (bikeScript) bikeScript->steerAmount = amount;
}
void BikeCamera::BikeHandBrake(bool HBrakeing) {
  if (bikeScript) bikeScript->brake = HBrakeing;
}

void BikeCamera::BikeShift(bool Shifting) {
  if (Prefs::getInt("DefWhelee") == kRandomStyle)
    Prefs::setInt("Randomy", Random::range(kFirstStyle, kFirstStyle + kStyleCount));
  if (bikeScript) bikeScript->shift = Shifting;
}

void BikeCamera::Indicators() {
  if (bikeScript) bikeScript->OnOrOffIndicators();
}

void BikeCamera::CameraSwitch() {
  ++Switch;
  if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void BikeCamera::PoliceLightSwitch() {
  if (!target) return;
  auto* lights = target->object().getComponent<PoliceLights>();
  if (!lights) return;
  PLValue = (PLValue + 1) % kPoliceStates;
  lights->activeLight = PLValue == 1;
}

void BikeCamera::RestBike() {
  if (restTime != 0 || !myRigidbody) return;
  RigidBody& body = *myRigidbody;
  body.addForce(kResetPush, ForceMode::Force);
  const Quat upright = euler(0, transform().eulerAngles().y, 0);
  // Placed at once as well, so the bike's roll levelling on a frame without a physics step
  // cannot undo the move.
  body.setRotation(upright);
  body.moveRotation(upright);
  restTime = kResetPause;
}

void BikeCamera::SetTargett() {
  if (Transform* bike = followedBike()) target = bike;
}

}  // namespace game
