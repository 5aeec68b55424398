/*
 * Builds two vehicle rigs on flat ground with a ramp and drives them both from the same input. The
 * builder creates each body with its wheel colliders and sorts the wheels into a DemoDriver's
 * driven, steered and braked lists. In each physics step the driver reads the axes once and writes
 * torque and steering angle to the wheels in those lists, so one class serves both layouts.
 */
#include "content/demo/PhysicsDemo.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

namespace content {

using namespace engine;

namespace {
// The motorbikes' wheel set-up: spring and damper, a very heavy wheel, small radius, short travel.
constexpr float kSpring = 35000;      // N/m
constexpr float kDamper = 4000;       // N s/m
constexpr float kWheelMass = 1000;    // kg
constexpr float kWheelRadius = 0.3f;  // m
constexpr float kTravel = 0.2f;       // m
constexpr float kSlopeDegrees = 10;

// The wheel is a child of the rig, so local is measured from the rig's origin and moves with it.
WheelCollider& addWheel(Scene& scene, SceneObject& rig, const char* name, Vec3 local) {
  SceneObject& o = scene.createObject(name, &rig.transform());
  o.transform().setLocalPosition(local);
  WheelCollider& w = o.addComponent<WheelCollider>();
  w.radius = kWheelRadius;
  w.mass = kWheelMass;
  w.suspensionDistance = kTravel;
  w.suspensionSpring.spring = kSpring;
  w.suspensionSpring.damper = kDamper;
  w.forwardFriction = {0.4f, 1, 0.8f, 0.5f, 1};
  w.sidewaysFriction = {0.2f, 1, 0.5f, 0.75f, 1};
  return w;
}

// Gives the object a collider but no renderer.
SceneObject& box(Scene& scene, const char* name, Vec3 position, Vec3 size, Quat rotation, int layer) {
  SceneObject& o = scene.createObject(name);
  o.transform().setPositionAndRotation(position, rotation);
  o.addComponent<BoxCollider>().size = size;
  o.setLayer(layer);
  return o;
}
}  // namespace

void DemoDriver::FixedUpdate() {
  throttle = clampf(Input::getAxis("Vertical"), -1, 1);
  steering = clampf(Input::getAxis("Horizontal"), -1, 1);
  braking = Input::getButton("Jump");
  // The brake wins over the throttle: motor torque drops to 0 while it is held, so the two do not
  // work against each other. On the bike, half throttle puts 600 N m on the rear wheel.
  for (auto& w : driven)
    if (w) w->motorTorque = braking ? 0 : throttle * maxMotorTorque;
  for (auto& w : steered)
    if (w) w->steerAngle = steering * maxSteerAngle;
  // Three cases: full brake while the button is held, a light drag when the throttle is exactly 0,
  // and none under power. The car coasting gets 4 x 50 = 200 N m in all.
  for (auto& w : braked)
    if (w) w->brakeTorque = braking ? maxBrakeTorque : (throttle == 0 ? rollingBrake : 0);
  // The length of the velocity has no sign, so reversing also reads as a positive speed.
  if (RigidBody* rb = getComponent<RigidBody>()) speed = length(rb->velocity());
}

void DemoDriver::describe(Describer<DemoDriver>& d) {
  d.field("maxMotorTorque", &DemoDriver::maxMotorTorque);
  d.field("maxBrakeTorque", &DemoDriver::maxBrakeTorque);
  d.field("maxSteerAngle", &DemoDriver::maxSteerAngle);
  d.field("throttle", &DemoDriver::throttle);
  d.field("steering", &DemoDriver::steering);
  d.field("braking", &DemoDriver::braking);
  d.field("speed", &DemoDriver::speed);
}

void buildPhysicsDemo(Scene& scene) {
  int terrain = nameToLayer("Terrain");
  box(scene, "Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200), Quat(1, 0, 0, 0), terrain);
  // A 10 degree ramp ahead of the car, its foot flush with the ground.
  Quat tilt = angleAxis(-kSlopeDegrees, axis::right);
  float length = 30;
  Vec3 foot(8, 0, 20);
  // The box is placed by its centre. Going half the length forward and half the thickness down
  // along the tilted axes leaves the top near edge exactly at foot. Over 30 m the ramp climbs
  // about 5.2 m.
  box(scene, "Slope", foot + tilt * Vec3(0, -0.5f, length * 0.5f), Vec3(8, 1, length), tilt, terrain);

  // The bike: about a tonne on two wheels in line, roll frozen, centre of mass low.
  SceneObject& bike = scene.createObject("DemoBike");
  // With wheels at the rig's origin and a 0.3 m radius, their undersides start 0.15 m above the
  // ground, less than the 0.2 m of suspension travel.
  bike.transform().setPosition(Vec3(-4, 0.45f, 0));
  bike.setLayer(nameToLayer("Vehicle"));
  BoxCollider& frame = bike.addComponent<BoxCollider>();
  frame.size = Vec3(0.3f, 0.5f, 1.6f);
  frame.center = Vec3(0, 0.45f, 0);
  RigidBody& bikeBody = bike.addComponent<RigidBody>();
  bikeBody.mass = 1000;
  // Two wheels in line give no sideways support, so without this the bike would tip over.
  bikeBody.constraints = kFreezeRotationZ;
  bikeBody.setCenterOfMass(Vec3(0, -0.15f, 0));
  WheelCollider& front = addWheel(scene, bike, "FrontWheelCollider", Vec3(0, 0, 0.75f));
  WheelCollider& rear = addWheel(scene, bike, "RearWheelCollider", Vec3(0, 0, -0.75f));
  DemoDriver& bikeDriver = bike.addComponent<DemoDriver>();
  bikeDriver.driven = {&rear};
  bikeDriver.steered = {&front};
  bikeDriver.braked = {&front, &rear};
  bikeDriver.maxMotorTorque = 1200;
  bikeDriver.maxSteerAngle = 8;

  // The car: a tonne and a half on four driven wheels, the front ones steered.
  SceneObject& car = scene.createObject("DemoCar");
  car.transform().setPosition(Vec3(8, 0.45f, 0));
  car.setLayer(nameToLayer("Vehicle"));
  BoxCollider& shell = car.addComponent<BoxCollider>();
  shell.size = Vec3(1.6f, 0.5f, 3.6f);
  shell.center = Vec3(0, 0.4f, 0);
  car.addComponent<RigidBody>().mass = 1500;
  DemoDriver& carDriver = car.addComponent<DemoDriver>();
  // The names must follow the loops below: front before rear, left before right. The first pass, z
  // 1.3 and x -0.8, takes "FrontLeftWheel".
  const char* names[] = {"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "RearRightWheel"};
  int i = 0;
  for (float z : {1.3f, -1.3f})
    for (float x : {-0.8f, 0.8f}) {
      WheelCollider& w = addWheel(scene, car, names[i++], Vec3(x, 0, z));
      carDriver.driven.push_back(&w);
      carDriver.braked.push_back(&w);
      // Positive z is the front axle, so two of the four wheels are steered.
      if (z > 0) carDriver.steered.push_back(&w);
    }
  carDriver.maxMotorTorque = 800;
  carDriver.maxSteerAngle = 20;
}

}  // namespace content
