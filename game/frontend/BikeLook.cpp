/*
 * Applies garage options to a motorbike, working from a snapshot of its built values so that
 * repeated changes do not add up. The snapshot must be taken before the first change, so Awake,
 * Apply, the colour setters and suspend all request it, and only the first request fills it.
 * Setters record the applied value in the public state and then push it to the materials, light,
 * axles or wheel colliders that are present. The state can be read back as settings and applied
 * again.
 */
#include "game/frontend/BikeLook.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {
constexpr int kFront = 0, kRear = 1;  // BikeControl's wheel order
constexpr float kLampGlow = 0.9f;     // emission of the glass, share of its colour
constexpr const char* kEmission = "_EmissionColor";
}  // namespace

void BikeLook::Awake() { captureBuilt(); }

BikeControl& BikeLook::bike() const { return *getComponent<BikeControl>(); }

// The motorbike's controller makes its wheel colliders when it wakes, before any garage option.
void BikeLook::captureBuilt() {
  // A second capture would take already modified colours for the built ones, and going back to the
  // authored look would be lost.
  if (captured_) return;
  BikeControl& b = bike();
  built_.paint = Paint ? Paint->color() : Color::white();
  built_.lamp = HeadLamp ? HeadLamp->color() : Color::white();
  built_.lampGlow = HeadLamp ? HeadLamp->getColor(kEmission) : Color::black();
  built_.light = HeadLight ? HeadLight->color : Color::white();
  built_.spring = b.bikeSetting.springs;
  built_.damper = b.bikeSetting.dampers;
  // The front wheel's rest point serves as the base for both wheels. Without a front collider it
  // stays at the default 0.5.
  if (!b.wheels.empty() && b.wheels[kFront].collider)
    built_.rest = b.wheels[kFront].collider->suspensionSpring.targetPosition;
  BodyColor = built_.paint;
  HeadlightColor = built_.light;
  FrontSpring = RearSpring = built_.spring;
  FrontDamper = RearDamper = built_.damper;
  FrontRest = RearRest = built_.rest;
  captured_ = true;
}

void BikeLook::Apply(const BikeGarageSettings& s) {
  captureBuilt();
  if (s.bodyColor) {
    SetBodyColor(*s.bodyColor);
  } else {
    SetBodyColor(built_.paint);
    // Cleared after the call because SetBodyColor raises the flag; in the other order the authored
    // paint would be reported as a chosen colour.
    bodyChanged_ = false;
  }
  if (s.headlightColor) {
    SetHeadlightColor(*s.headlightColor);
  } else {
    // Restored piece by piece instead of through SetHeadlightColor, because the glass, its
    // emission and the beam each have their own built colour, while the setter derives all three
    // from one.
    HeadlightColor = built_.light;
    if (HeadLamp) {
      HeadLamp->setColor(built_.lamp);
      HeadLamp->setColor(kEmission, built_.lampGlow);
    }
    if (HeadLight) HeadLight->color = built_.light;
    lampChanged_ = false;
  }
  SetFrontCamber(s.frontCamber);
  SetRearCamber(s.rearCamber);
  SetFrontSuspension(s.frontSuspension);
  SetRearSuspension(s.rearSuspension);
}

BikeGarageSettings BikeLook::settings() const {
  BikeGarageSettings s;
  // A colour is left absent unless one was chosen, so applying these settings again brings back
  // the authored look instead of fixing it as a choice.
  if (bodyChanged_) s.bodyColor = BodyColor;
  if (lampChanged_) s.headlightColor = HeadlightColor;
  s.frontCamber = FrontCamber;
  s.rearCamber = RearCamber;
  s.frontSuspension = FrontSuspension;
  s.rearSuspension = RearSuspension;
  return s;
}

void BikeLook::SetBodyColor(Color c) {
  captureBuilt();
  // The alpha passed in is ignored; the stored and applied paint has alpha 1.
  c.a = 1;
  BodyColor = c;
  bodyChanged_ = true;
  if (Paint) Paint->setColor(c);
}

void BikeLook::SetHeadlightColor(Color c) {
  captureBuilt();
  c.a = 1;
  HeadlightColor = c;
  lampChanged_ = true;
  if (HeadLamp) {
    HeadLamp->setColor(c);
    // The glass glows slightly dimmer than its colour: (1, 0.5, 0) gives an emission of (0.9,
    // 0.45, 0).
    HeadLamp->setColor(kEmission, Color(c.r * kLampGlow, c.g * kLampGlow, c.b * kLampGlow, 1));
  }
  if (HeadLight) HeadLight->color = c;
}

void BikeLook::SetFrontCamber(float degrees) {
  // The clamped angle is recorded even when there is no axle. It replaces the axle's local
  // rotation, so setting 5 degrees twice still gives 5.
  FrontCamber = clampf(degrees, -kMaxCamber, kMaxCamber);
  // The axle carries the drawn wheel: tilting it about the bike's length tilts the wheel.
  if (Transform* axle = bike().bikeWheels.wheels.AxleFront.get()) axle->setLocalRotation(euler(0, 0, FrontCamber));
}

void BikeLook::SetRearCamber(float degrees) {
  RearCamber = clampf(degrees, -kMaxCamber, kMaxCamber);
  if (Transform* axle = bike().bikeWheels.wheels.AxleBack.get()) axle->setLocalRotation(euler(0, 0, RearCamber));
}

void BikeLook::SetFrontSuspension(float s) {
  FrontSuspension = clampf(s, -kMaxSuspension, kMaxSuspension);
  // The last three arguments are references, so suspend writes the resulting values into the
  // public front fields.
  suspend(kFront, FrontSuspension, FrontSpring, FrontDamper, FrontRest);
}

void BikeLook::SetRearSuspension(float s) {
  RearSuspension = clampf(s, -kMaxSuspension, kMaxSuspension);
  suspend(kRear, RearSuspension, RearSpring, RearDamper, RearRest);
}

// Stiffer suspension also rests nearer full extension, so the bike stands higher on that wheel.
void BikeLook::suspend(int wheel, float s, float& spring, float& damper, float& rest) {
  captureBuilt();
  // Each value starts from the built one, never from the current one. With a built rest of 0.5, s
  // = 1 gives 1.3 times the spring and damper and a rest of 0.25; s = -1 gives 0.7 times and 0.75.
  spring = built_.spring * (1 + kStiffnessSpan * s);
  damper = built_.damper * (1 + kStiffnessSpan * s);
  // The clamp matters for a built rest near an end: 0.9 at s = -1 would come to 1.15 and is held
  // at 1.
  rest = clamp01(built_.rest - kRideSpan * s);
  BikeControl& b = bike();
  // The fields are already updated by now, so a bike without this wheel or its collider still
  // reports the computed values.
  if (static_cast<int>(b.wheels.size()) <= wheel) return;
  WheelCollider* c = b.wheels[static_cast<size_t>(wheel)].collider.get();
  if (!c) return;
  c->suspensionSpring.spring = spring;
  c->suspensionSpring.damper = damper;
  c->suspensionSpring.targetPosition = rest;
  // A parked bike sleeps; it must settle onto its new suspension.
  if (b.myRigidbody) b.myRigidbody->wakeUp();
}

void BikeLook::describe(Describer<BikeLook>& d) {
  d.field("HeadLight", &BikeLook::HeadLight);
  d.field("BodyColor", &BikeLook::BodyColor);
  d.field("HeadlightColor", &BikeLook::HeadlightColor);
  d.field("FrontCamber", &BikeLook::FrontCamber);
  d.field("RearCamber", &BikeLook::RearCamber);
  d.field("FrontSuspension", &BikeLook::FrontSuspension);
  d.field("RearSuspension", &BikeLook::RearSuspension);
  d.field("FrontSpring", &BikeLook::FrontSpring);
  d.field("RearSpring", &BikeLook::RearSpring);
  d.field("FrontDamper", &BikeLook::FrontDamper);
  d.field("RearDamper", &BikeLook::RearDamper);
  d.field("FrontRest", &BikeLook::FrontRest);
  d.field("RearRest", &BikeLook::RearRest);
  d.op("SetFrontCamber", &BikeLook::SetFrontCamber);
  d.op("SetRearCamber", &BikeLook::SetRearCamber);
  d.op("SetFrontSuspension", &BikeLook::SetFrontSuspension);
  d.op("SetRearSuspension", &BikeLook::SetRearSuspension);
}

}  // namespace game
