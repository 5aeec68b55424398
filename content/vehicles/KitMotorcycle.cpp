// The kit's motorcycle: a scrambler on two driven wheels whose body leans into turns, with
// telescopic forks and twin rear shocks that stretch to their wheels.

#include "content/vehicles/KitVehicles.h"
#include "content/vehicles/VehicleParts.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/MotorcycleSuspensionScaler.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleLights.h"

namespace content {

using namespace engine;
using namespace kit;

namespace {

// Layout in metres, the origin on the ground under the middle of the bike, +z forward.
constexpr float kMass = 230;  // kg
constexpr float kFrontAxleZ = 0.80f;
constexpr float kRearAxleZ = -0.68f;
constexpr Vec3 kCentreOfMass{0, 0.55f, 0};
constexpr Vec3 kSteeringHead{0, 1.08f, 0.56f};
constexpr float kRakeDegrees = -22;  // the steering axis leans back at the top
constexpr Vec3 kSwingarmPivot{0, 0.5f, -0.06f};
constexpr float kShockTopY = 0.95f, kShockTopZ = -0.3f, kShockX = 0.14f;
constexpr float kSeatedHipsHeight = 0.55f;  // m above the character's origin in the driving pose
constexpr float kHipsOnSeat = 1.08f;        // m above the ground

WheelTuning bikeWheels() {
  WheelTuning t;
  t.radius = 0.34f;
  t.mass = 20;
  t.travel = 0.22f;
  t.spring = 40000;
  t.damper = 4500;
  return t;
}

// The tank, side panels and seat in one mesh: the body the collider copy is made from.
std::shared_ptr<Mesh> shellMesh(Color paint) {
  const Color black{0.08f, 0.07f, 0.07f, 1};
  Geometry g;
  addSideProfile(g, {{0.52f, 1.0f}, {0.48f, 1.14f}, {0.05f, 1.16f}, {-0.08f, 1.04f}, {0.1f, 0.9f}, {0.45f, 0.9f}},
                 -0.17f, 0.17f, paint);
  addSideProfile(g, {{-0.05f, 1.02f}, {-0.72f, 1.04f}, {-0.78f, 0.98f}, {-0.05f, 0.95f}}, -0.15f, 0.15f, black);
  addSideProfile(g, {{-0.02f, 0.95f}, {-0.58f, 0.97f}, {-0.52f, 0.72f}, {-0.1f, 0.7f}}, -0.16f, 0.16f, paint);
  return meshOf(g);
}

// A suspension part that points at `anchor` and stretches to it; its tube runs along its -z.
game::MotorcycleSuspensionScaler& telescope(SceneObject& parent, const std::string& name, Vec3 at, Transform& anchor,
                                            float radius, std::shared_ptr<Material> material) {
  SceneObject& part = child(parent, name, at);
  rod(part, "Tube", Vec3(0, 0, -0.5f), radius, 1, 2, std::move(material));
  auto& s = part.addComponent<game::MotorcycleSuspensionScaler>();
  s.WheelTarget = &anchor;
  s.Scale = true;
  s.LenghtOffset = 1;  // one metre of tube per metre to the anchor
  s.MaxDistance = 0;
  s.LookAt = true;
  s.Offset = 0;
  return s;
}

void build(SceneObject& root, const std::string& name, Color paint) {
  const KitMaterials& m = kitMaterials();
  root.setName(name);
  root.setLayer(nameToLayer("Vehicle"));

  auto& body = root.addComponent<RigidBody>();
  body.mass = kMass;
  body.drag = 0.02f;
  body.angularDrag = 5;
  // Parked it stands on its wheels; driven, the vehicle sets its own locks.
  body.constraints = kFreezeRotationZ;
  auto& frame = root.addComponent<BoxCollider>();
  frame.size = Vec3(0.3f, 0.5f, 1.5f);
  frame.center = Vec3(0, 0.8f, -0.05f);
  frame.friction = 0.4f;
  SceneObject& centreOfMass = child(root, "CenterOfMass", kCentreOfMass);

  auto paintMat = Material::make(paint, name + "Paint");
  SceneObject& shell = child(root, "Shell", Vec3(0));
  shell.addComponent<MeshRenderer>(shellMesh(paint), m.bodyPaint);
  block(root, "Engine", Vec3(0, 0.6f, 0.08f), Vec3(0.28f, 0.32f, 0.42f), m.metal);
  block(root, "FrameTube", Vec3(0, 0.86f, 0.3f), Vec3(0.06f, 0.06f, 0.62f), m.plastic, euler(32, 0, 0));
  block(root, "FrameRail", Vec3(0, 0.9f, -0.34f), Vec3(0.22f, 0.04f, 0.7f), m.plastic);
  rod(root, "Exhaust", Vec3(0.17f, 0.62f, -0.3f), 0.045f, 0.8f, 2, m.chrome, euler(-12, 0, 0));
  block(root, "RearFender", Vec3(0, 1.0f, -0.86f), Vec3(0.16f, 0.03f, 0.42f), paintMat, euler(-14, 0, 0));
  block(root, "NumberPlate", Vec3(0, 0.92f, -1.06f), Vec3(0.2f, 0.14f, 0.02f), m.lampOff, euler(-20, 0, 0));
  block(root, "TailLamp", Vec3(0, 0.99f, -1.05f), Vec3(0.1f, 0.05f, 0.03f), m.redLens);

  // Steering: the raked head, the bars turning about it, the fork legs reaching the front axle.
  SceneObject& head = child(root, "SteeringHead", kSteeringHead, euler(kRakeDegrees, 0, 0));
  SceneObject& bars = child(head, "Handlebar", Vec3(0));
  block(bars, "Bar", Vec3(0, 0.14f, -0.06f), Vec3(0.72f, 0.03f, 0.03f), m.metal);
  block(bars, "GripLeft", Vec3(-0.33f, 0.14f, -0.06f), Vec3(0.12f, 0.04f, 0.04f), m.rubber);
  block(bars, "GripRight", Vec3(0.33f, 0.14f, -0.06f), Vec3(0.12f, 0.04f, 0.04f), m.rubber);
  rod(bars, "HeadLampShell", Vec3(0, 0.0f, 0.14f), 0.09f, 0.08f, 2, m.plastic);
  block(bars, "HeadLampLens", Vec3(0, 0.0f, 0.185f), Vec3(0.13f, 0.13f, 0.01f), m.lampOff);
  block(bars, "TopClamp", Vec3(0, 0.02f, 0.03f), Vec3(0.3f, 0.04f, 0.07f), m.metal);
  Transform& leftHand = child(bars, "LeftHandIK", Vec3(-0.33f, 0.14f, -0.06f)).transform();
  Transform& rightHand = child(bars, "RightHandIK", Vec3(0.33f, 0.14f, -0.06f)).transform();

  // The fork's lower sliders and the front mudguard ride on the axle anchor.
  SceneObject& forkAnchor = child(bars, "ForkAnchor", Vec3(0, -0.7f, 0));
  for (float side : {-1.0f, 1.0f}) {
    rod(forkAnchor, side < 0 ? "SliderLeft" : "SliderRight", Vec3(side * 0.1f, 0.17f, 0), 0.034f, 0.34f, 1, m.metal);
  }
  // The mudguard lies level over the tyre, whatever the rake.
  SceneObject& level = child(forkAnchor, "Level", Vec3(0), euler(-kRakeDegrees, 0, 0));
  block(level, "FrontFender", Vec3(0, 0.4f, 0.02f), Vec3(0.15f, 0.03f, 0.46f), paintMat);

  // The rear axle anchor carries the shock mounts on the swingarm.
  SceneObject& rearAnchor = child(root, "RearAnchor", Vec3(0, 0.34f, kRearAxleZ));
  Transform& shockMountLeft = child(rearAnchor, "ShockMountLeft", Vec3(-kShockX, 0.04f, 0.12f)).transform();
  Transform& shockMountRight = child(rearAnchor, "ShockMountRight", Vec3(kShockX, 0.04f, 0.12f)).transform();

  // Wheels: 0 the front, 1 the rear.
  const WheelTuning tune = bikeWheels();
  const float top = tune.radius + tune.travel * 0.5f;
  WheelCollider& front = wheelCollider(root, "WheelColliderFront", Vec3(0, top, kFrontAxleZ), tune);
  WheelCollider& rear = wheelCollider(root, "WheelColliderRear", Vec3(0, top, kRearAxleZ), tune);
  auto rim = Material::make(Color(0.15f, 0.15f, 0.16f), name + "Rims");

  // The legs hang in a frame that looks down the fork (a part only pitches in its parent's frame,
  // and aims badly along its parent's up).
  SceneObject& forkMount = child(bars, "ForkMount", Vec3(0), euler(-90, 0, 0));
  for (float side : {-1.0f, 1.0f}) {
    auto& leg = telescope(bars, side < 0 ? "ForkLeft" : "ForkRight", Vec3(side * 0.1f, 0, 0.02f),
                          forkAnchor.transform(), 0.022f, m.chrome);
    leg.transform().setParent(&forkMount.transform(), true);
    leg.WheelColliderTarget = &front;
    leg.HandleBarForwardDirection = &bars.transform();
  }
  auto& swingarm = telescope(root, "Swingarm", kSwingarmPivot, rearAnchor.transform(), 0.04f, m.metal);
  swingarm.WheelColliderTarget = &rear;
  swingarm.HandleBarForwardDirection = &root.transform();
  for (float side : {-1.0f, 1.0f}) {
    auto& shock = telescope(root, side < 0 ? "ShockLeft" : "ShockRight", Vec3(side * kShockX, kShockTopY, kShockTopZ),
                            side < 0 ? shockMountLeft : shockMountRight, 0.03f, m.chrome);
    // A spring coil round the damper.
    rod(shock.object(), "Spring", Vec3(0, 0, -0.45f), 0.045f, 0.5f, 2, paintMat);
  }

  SceneObject& seat = child(root, "RiderSeat", Vec3(0, kHipsOnSeat - kSeatedHipsHeight, -0.28f));
  Transform& leftFoot = child(root, "LeftFootIK", Vec3(-0.2f, 0.42f, -0.1f)).transform();
  Transform& rightFoot = child(root, "RightFootIK", Vec3(0.2f, 0.42f, -0.1f)).transform();
  block(root, "PegLeft", Vec3(-0.19f, 0.4f, -0.1f), Vec3(0.1f, 0.03f, 0.04f), m.metal);
  block(root, "PegRight", Vec3(0.19f, 0.4f, -0.1f), Vec3(0.1f, 0.03f, 0.04f), m.metal);

  // The frame the lean is carried in: detached at set-up, it lies on the ground under the bike.
  SceneObject& pivot = child(root, "BodyPivot", Vec3(0));
  SceneObject& lean = child(pivot, "LeanZ", Vec3(0));

  auto& bike = root.addComponent<game::Vehicle>();
  bike.TypeOfVehicle = game::Vehicle::VehicleType::Motorcycle;
  bike.WheelColliders = {&front, &rear};
  bike.Wheels = {&wheelVisual(root, "WheelFront", tune.radius, 0.12f, rim).transform(),
                 &wheelVisual(root, "WheelRear", tune.radius, 0.14f, rim).transform()};
  bike.SteeringWheel = &bars;
  bike.MotorcycleBodyPivot = &pivot.transform();
  bike.MotorcycleRotZ = &lean.transform();
  bike.PlayerLocation = &seat.transform();
  bike.LeftHandPositionIK = &leftHand;
  bike.RightHandPositionIK = &rightHand;
  bike.LeftFootPositionIK = &leftFoot;
  bike.RightFootPositionIK = &rightFoot;
  bike.CenterOfMassPosition = &centreOfMass.transform();
  bike.WhatIsGround = layerMask({"Default", "Terrain", "Walls"});
  bike.MaxVelocity = 40;
  bike.TorqueForce = 180;
  bike.BreakForce = 1200;
  bike.Friction = 20;
  bike.WheelAngleMax = 22;
  bike.MotocycleAngleMax = 30;
  bike.CheckOverturned = true;
  bike.OverturnedCheckOfsset = Vec3(0, 0.7f, 0);
  bike.OverturnedCheckScale = Vec3(0.5f, 0.3f, 0.9f);
  bike.KillPlayerWhenHitsTooHard = true;
  bike.VelocityToKillPLayer = 30;
  bike.GenerateOnStart = true;
  bike.VehicleMesh = &shell;

  auto& lights = root.addComponent<game::VehicleLights>();
  lights.HeadLights.push_back(
      &lamp(bars, "HeadLight", Vec3(0, 0, 0.19f), Vec3(0.12f, 0.12f, 0.012f), Color(1, 0.96f, 0.82f, 1), 2, 25, true));
  lights.BrakeLights.push_back(&lamp(root, "BrakeLight", Vec3(0, 0.99f, -1.075f), Vec3(0.09f, 0.04f, 0.012f),
                                     Color(1, 0.06f, 0.03f, 1), 2, 3, false));
  addVehicleSounds(root, Vec3(0, 0.6f, 0), EngineVoice{25, 0.8f, 1.7f});
  addEntryZone(root, Vec3(0, 1.25f, 0), Vec3(2.2f, 2.0f, 3.0f));
}

}  // namespace

Prefab makeKitMotorcycle(std::string name, Color paint) {
  return Prefab{name, [name, paint](SceneObject& root) { build(root, name, paint); }};
}

void placeKitVehicles(Scene& scene) {
  // Side by side at the front of the car park, facing the road beyond its sign.
  constexpr float kRowAhead = -14;  // m from the park's centre toward its sign
  constexpr float kCarSide = -8, kBikeSide = 8;
  Vec3 centre(0);
  Quat facing = euler(0, 180, 0);
  if (SceneObject* park = scene.find(kCarParkName)) {
    centre = park->transform().position();
    facing = park->transform().rotation() * euler(0, 180, 0);
  }
  const Vec3 row = centre + facing * Vec3(0, 0, -kRowAhead);
  scene.instantiate(makeKitCar(kKitCarName, Color(0.12f, 0.45f, 0.72f)), row + facing * Vec3(kCarSide, 0, 0), facing);
  scene.instantiate(makeKitMotorcycle(kKitMotorcycleName, Color(0.92f, 0.45f, 0.08f)),
                    row + facing * Vec3(kBikeSide, 0, 0), facing);
}

}  // namespace content
