// The kit's small car: a two-door hatchback on four driven wheels, the front pair steered.

#include "content/vehicles/KitVehicles.h"
#include "content/vehicles/VehicleParts.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleLights.h"

namespace content {

using namespace engine;
using namespace kit;

namespace {

// Layout in metres, the origin on the ground under the middle of the car, +z forward.
constexpr float kMass = 1200;  // kg
constexpr float kHalfTrack = 0.80f;
constexpr float kFrontAxleZ = 1.28f;
constexpr float kRearAxleZ = -1.25f;
constexpr float kBodyHalfWidth = 0.86f;
constexpr float kCabinHalfWidth = 0.76f;
constexpr float kRoofHeight = 1.72f;
constexpr float kDriverX = -0.38f;  // the driver sits on the left, the side he gets out on
constexpr Vec3 kCentreOfMass{0, 0.45f, 0.1f};
// The hips of the driving pose are this far above the character's origin (m).
constexpr float kSeatedHipsHeight = 0.55f;
constexpr float kHipsOnSeat = 0.78f;  // m above the ground

WheelTuning carWheels() {
  WheelTuning t;
  t.radius = 0.32f;
  t.mass = 20;
  t.travel = 0.2f;
  t.spring = 35000;
  t.damper = 4500;
  return t;
}

// The painted shell: the lower body, pillars and roof, in one mesh with its colours.
std::shared_ptr<Mesh> bodyMesh(Color paint) {
  const Color trim{0.10f, 0.10f, 0.11f, 1};
  Geometry g;
  addSideProfile(g,
                 {{-1.95f, 0.30f},
                  {1.90f, 0.30f},
                  {1.98f, 0.52f},
                  {1.92f, 0.74f},
                  {1.0f, 0.86f},
                  {-1.85f, 0.90f},
                  {-1.97f, 0.76f},
                  {-1.98f, 0.46f}},
                 -kBodyHalfWidth, kBodyHalfWidth, paint);
  // Roof.
  addSideProfile(
      g, {{0.22f, kRoofHeight - 0.06f}, {0.16f, kRoofHeight}, {-1.38f, kRoofHeight}, {-1.44f, kRoofHeight - 0.06f}},
      -kCabinHalfWidth, kCabinHalfWidth, paint);
  // Pillars each side: along the windscreen, behind the door, along the rear window.
  for (float side : {-1.0f, 1.0f}) {
    const float outer = side * kCabinHalfWidth, inner = side * (kCabinHalfWidth - 0.07f);
    const float x0 = std::min(outer, inner), x1 = std::max(outer, inner);
    addSideProfile(g, {{0.98f, 0.86f}, {1.08f, 0.86f}, {0.22f, kRoofHeight - 0.04f}, {0.12f, kRoofHeight - 0.04f}}, x0,
                   x1, paint);
    addSideProfile(g, {{-0.52f, 0.88f}, {-0.40f, 0.88f}, {-0.40f, kRoofHeight - 0.04f}, {-0.52f, kRoofHeight - 0.04f}},
                   x0, x1, trim);
    addSideProfile(g, {{-1.86f, 0.90f}, {-1.72f, 0.90f}, {-1.32f, kRoofHeight - 0.04f}, {-1.46f, kRoofHeight - 0.04f}},
                   x0, x1, paint);
  }
  return meshOf(g);
}

// The windows: one tinted solid inside the pillars, so the driver shows through.
std::shared_ptr<Mesh> glassMesh() {
  Geometry g;
  addSideProfile(g, {{1.0f, 0.86f}, {0.16f, kRoofHeight - 0.05f}, {-1.40f, kRoofHeight - 0.05f}, {-1.80f, 0.90f}},
                 -(kCabinHalfWidth - 0.02f), kCabinHalfWidth - 0.02f, Color::white());
  return meshOf(g);
}

void build(SceneObject& root, const std::string& name, Color paint) {
  const KitMaterials& m = kitMaterials();
  root.setName(name);
  root.setLayer(nameToLayer("Vehicle"));

  auto& body = root.addComponent<RigidBody>();
  body.mass = kMass;
  body.drag = 0.02f;
  body.angularDrag = 0.3f;
  auto& lower = root.addComponent<BoxCollider>();
  lower.size = Vec3(kBodyHalfWidth * 2 - 0.02f, 0.54f, 3.9f);
  lower.center = Vec3(0, 0.61f, 0);
  lower.friction = 0.4f;
  auto& cabin = root.addComponent<BoxCollider>();
  cabin.size = Vec3(kCabinHalfWidth * 2, kRoofHeight - 0.88f, 2.2f);
  cabin.center = Vec3(0, (kRoofHeight + 0.88f) * 0.5f, -0.4f);
  cabin.friction = 0.4f;

  SceneObject& centreOfMass = child(root, "CenterOfMass", kCentreOfMass);

  // Body, glass, doors and trim.
  SceneObject& shell = child(root, "Body", Vec3(0));
  shell.addComponent<MeshRenderer>(bodyMesh(paint), m.bodyPaint);
  child(root, "Glass", Vec3(0)).addComponent<MeshRenderer>(glassMesh(), m.glass);
  const auto doorPaint = Material::make(Color(paint.r * 0.9f, paint.g * 0.9f, paint.b * 0.9f), name + "Doors");
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& door = child(root, side < 0 ? "DoorLeft" : "DoorRight", Vec3(side * (kBodyHalfWidth + 0.012f), 0, 0));
    block(door, "Panel", Vec3(0, 0.63f, 0.22f), Vec3(0.02f, 0.44f, 1.18f), doorPaint);
    block(door, "Handle", Vec3(side * 0.02f, 0.76f, -0.22f), Vec3(0.03f, 0.04f, 0.16f), m.chrome);
    block(door, "Mirror", Vec3(side * 0.08f, 0.98f, 0.78f), Vec3(0.14f, 0.1f, 0.06f), m.plastic);
  }
  block(root, "BumperFront", Vec3(0, 0.44f, 1.99f), Vec3(1.76f, 0.16f, 0.12f), m.plastic);
  block(root, "BumperRear", Vec3(0, 0.46f, -2.0f), Vec3(1.76f, 0.16f, 0.12f), m.plastic);
  block(root, "Grille", Vec3(0, 0.6f, 1.97f), Vec3(0.7f, 0.14f, 0.04f), m.plastic);
  for (float side : {-1.0f, 1.0f}) {
    block(root, side < 0 ? "HeadLampLeft" : "HeadLampRight", Vec3(side * 0.6f, 0.66f, 1.955f),
          Vec3(0.32f, 0.12f, 0.04f), m.lampOff);
    block(root, side < 0 ? "TailLampLeft" : "TailLampRight", Vec3(side * 0.66f, 0.74f, -1.975f),
          Vec3(0.26f, 0.14f, 0.04f), m.redLens);
  }

  // Inside: two seats, the dashboard and the steering wheel with the driver's hands on it.
  for (float x : {kDriverX, -kDriverX}) {
    block(root, x < 0 ? "SeatDriver" : "SeatPassenger", Vec3(x, kHipsOnSeat - 0.12f, -0.3f), Vec3(0.5f, 0.12f, 0.5f),
          m.seat);
    block(root, x < 0 ? "BackrestDriver" : "BackrestPassenger", Vec3(x, kHipsOnSeat + 0.2f, -0.6f),
          Vec3(0.5f, 0.62f, 0.1f), m.seat, euler(-12, 0, 0));
  }
  block(root, "Dashboard", Vec3(0, 0.98f, 0.72f), Vec3(1.46f, 0.2f, 0.36f), m.plastic);
  // The column tilts toward the driver; the wheel turns about its own y.
  SceneObject& column = child(root, "SteeringColumn", Vec3(kDriverX, 1.08f, 0.36f), euler(-60, 0, 0));
  SceneObject& steering = child(column, "SteeringWheel", Vec3(0));
  rod(steering, "Rim", Vec3(0), 0.19f, 0.035f, 1, m.plastic);
  block(steering, "Spoke", Vec3(0), Vec3(0.34f, 0.045f, 0.05f), m.metal);
  SceneObject& seat = child(root, "DriverSeat", Vec3(kDriverX, kHipsOnSeat - kSeatedHipsHeight, -0.3f));
  Transform& leftHand = child(steering, "LeftHandIK", Vec3(-0.18f, 0.03f, 0)).transform();
  Transform& rightHand = child(steering, "RightHandIK", Vec3(0.18f, 0.03f, 0)).transform();
  Transform& leftFoot = child(root, "LeftFootIK", Vec3(kDriverX - 0.12f, 0.42f, 0.78f)).transform();
  Transform& rightFoot = child(root, "RightFootIK", Vec3(kDriverX + 0.14f, 0.42f, 0.78f)).transform();

  // Wheels: 0 and 1 the steered front pair (and the anti-roll pair), then the rear.
  const WheelTuning tune = carWheels();
  const float top = tune.radius + tune.travel * 0.5f;  // at rest the suspension sits mid-travel
  struct Corner {
    const char* collider;
    const char* visual;
    Vec3 at;
  };
  const Corner corners[] = {{"WheelColliderFL", "WheelFL", {-kHalfTrack, top, kFrontAxleZ}},
                            {"WheelColliderFR", "WheelFR", {kHalfTrack, top, kFrontAxleZ}},
                            {"WheelColliderRL", "WheelRL", {-kHalfTrack, top, kRearAxleZ}},
                            {"WheelColliderRR", "WheelRR", {kHalfTrack, top, kRearAxleZ}}};
  auto rim = Material::make(Color(0.72f, 0.73f, 0.75f), name + "Rims");

  auto& car = root.addComponent<game::Vehicle>();
  car.TypeOfVehicle = game::Vehicle::VehicleType::Car;
  for (const Corner& c : corners) {
    car.WheelColliders.push_back(&wheelCollider(root, c.collider, c.at, tune));
    car.Wheels.push_back(&wheelVisual(root, c.visual, tune.radius, 0.2f, rim).transform());
  }
  car.SteeringWheel = &steering;
  car.PlayerLocation = &seat.transform();
  car.LeftHandPositionIK = &leftHand;
  car.RightHandPositionIK = &rightHand;
  car.LeftFootPositionIK = &leftFoot;
  car.RightFootPositionIK = &rightFoot;
  car.CenterOfMassPosition = &centreOfMass.transform();
  car.WhatIsGround = layerMask({"Default", "Terrain", "Walls"});
  car.MaxVelocity = 45;
  car.TorqueForce = 600;
  car.BreakForce = 3000;
  car.Friction = 60;
  car.AntiRoll = 20000;
  car.WheelAngleMax = 35;
  car.CheckOverturned = true;
  car.OverturnedCheckOfsset = Vec3(0, 0.9f, 0);
  car.OverturnedCheckScale = Vec3(kBodyHalfWidth + 0.1f, 0.3f, 1.9f);
  car.KillPlayerWhenHitsTooHard = true;
  car.VelocityToKillPLayer = 30;
  car.GenerateOnStart = true;
  car.VehicleMesh = &shell;

  // Lamps: the head lamps light the road while the car is driven, the brake lamps while braking.
  auto& lights = root.addComponent<game::VehicleLights>();
  for (float side : {-1.0f, 1.0f}) {
    lights.HeadLights.push_back(&lamp(root, side < 0 ? "HeadLightLeft" : "HeadLightRight",
                                      Vec3(side * 0.6f, 0.66f, 1.97f), Vec3(0.3f, 0.1f, 0.02f),
                                      Color(1, 0.96f, 0.82f, 1), 2, 25, true));
    lights.BrakeLights.push_back(&lamp(root, side < 0 ? "BrakeLightLeft" : "BrakeLightRight",
                                       Vec3(side * 0.66f, 0.74f, -1.99f), Vec3(0.24f, 0.12f, 0.02f),
                                       Color(1, 0.06f, 0.03f, 1), 3, 4, false));
  }
  addVehicleSounds(root, Vec3(0, 0.6f, 1.3f), EngineVoice{30, 0.55f, 1.25f});
  addEntryZone(root, Vec3(0, 1.3f, 0), Vec3(4.6f, 2.0f, 5.6f));
}

}  // namespace

Prefab makeKitCar(std::string name, Color paint) {
  return Prefab{name, [name, paint](SceneObject& root) { build(root, name, paint); }};
}

}  // namespace content
