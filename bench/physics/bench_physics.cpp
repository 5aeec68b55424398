// Costs of the physics layer: our world against raw Bullet on the same scene, the wheel collider
// against Bullet's raycast vehicle on the same body, and ray queries.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/Treadmill.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;

namespace {

constexpr int kBodies = 200;
constexpr int kSteps = 250;  // five seconds: falling, piling up, settling
constexpr float kDt = 0.02f;

// Where body i of the mixed scene starts, and what it is (0 box, 1 sphere, 2 capsule).
Vec3 spot(int i) {
  return Vec3((i % 10) * 1.3f - 6, 1 + (i / 100) * 1.5f + (i % 7) * 0.2f, ((i / 10) % 10) * 1.3f - 6);
}
int kind(int i) { return i % 3; }

struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<btCollisionObject> ground;
  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)));
    ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(shapes.back().get());
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // The same surface and damping the layer gives its defaults (friction 0.6, angular drag 0.05/s).
    ground->setFriction(0.6f);
    world.addCollisionObject(ground.get());
    for (int i = 0; i < kBodies; ++i) {
      if (kind(i) == 0)
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
      else if (kind(i) == 1)
        shapes.push_back(std::make_unique<btSphereShape>(0.5f));
      else
        shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 0.6f));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
      auto b = std::make_unique<btRigidBody>(info);
      Vec3 p = spot(i);
      b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      b->setSleepingThresholds(0.05f, 0.05f);
      b->setFriction(0.6f);
      b->setDamping(0, 1 - std::pow(1 - 0.05f * kDt, 1 / kDt));
      world.addRigidBody(b.get());
      bodies.push_back(std::move(b));
    }
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(ground.get());
  }
};

// Counts contacts so the event path does real work.
struct ContactCounter : Behaviour {
  int enters = 0, stays = 0;
  void OnCollisionEnter(const Collision&) override { ++enters; }
  void OnCollisionStay(const Collision&) override { ++stays; }
};

RuntimeOptions quiet() {
  RuntimeOptions o;
  o.echoLog = false;
  return o;
}

void buildLayerScene(Scene& s, bool listeners) {
  SceneObject& g = s.createObject("Ground");
  g.transform().setPosition(Vec3(0, -0.5f, 0));
  g.addComponent<BoxCollider>().size = Vec3(100, 1, 100);
  for (int i = 0; i < kBodies; ++i) {
    SceneObject& o = s.createObject("Body");
    o.transform().setPosition(spot(i));
    if (kind(i) == 0)
      o.addComponent<BoxCollider>();
    else if (kind(i) == 1)
      o.addComponent<SphereCollider>();
    else {
      CapsuleCollider& c = o.addComponent<CapsuleCollider>();
      c.radius = 0.3f;
      c.height = 1.2f;
    }
    o.addComponent<RigidBody>();
    if (listeners) o.addComponent<ContactCounter>();
  }
}

void BM_RawBullet200(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<RawScene>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) scene->world.stepSimulation(kDt, 0, kDt);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(kSteps) * state.iterations());  // items = steps
}
BENCHMARK(BM_RawBullet200)->Unit(benchmark::kMillisecond);

void BM_Layer200WithEvents(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = std::make_unique<Runtime>(quiet());
    rt->loadSceneNow("bench", [](Scene&) {});
    buildLayerScene(rt->scene(), true);
    PhysicsWorld& w = rt->scene().system<PhysicsWorld>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) w.physicsStep(kDt);
    state.PauseTiming();
    rt.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(kSteps) * state.iterations());  // items = steps
}
BENCHMARK(BM_Layer200WithEvents)->Unit(benchmark::kMillisecond);

// Both of the above in turn in every iteration, so machine load hits both alike: the counter
// "layer_over_raw" is the layer's time over raw Bullet's for the same 250 steps.
void BM_LayerOverRaw(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double raw = 0, layer = 0;
  for (auto _ : state) {
    auto scene = std::make_unique<RawScene>();
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) scene->world.stepSimulation(kDt, 0, kDt);
    raw += std::chrono::duration<double>(Clock::now() - t0).count();
    scene.reset();
    auto rt = std::make_unique<Runtime>(quiet());
    rt->loadSceneNow("bench", [](Scene&) {});
    buildLayerScene(rt->scene(), true);
    PhysicsWorld& w = rt->scene().system<PhysicsWorld>();
    auto t1 = Clock::now();
    for (int i = 0; i < kSteps; ++i) w.physicsStep(kDt);
    layer += std::chrono::duration<double>(Clock::now() - t1).count();
  }
  state.counters["layer_over_raw"] = layer / raw;
}
BENCHMARK(BM_LayerOverRaw)->Unit(benchmark::kMillisecond)->Iterations(10);

// The two cars below: 1500 kg on four wheels of radius 0.3 m, cruising straight at 10 m/s on
// the same 200 m box of ground, carried back along it so the drive never ends. A proportional
// cruise control sets the drive each step, so the cars hold the same steady speed at any
// iteration count.
constexpr float kCarMass = 1500;       // kg
constexpr float kWheelRadius = 0.3f;   // m
constexpr float kTravel = 0.2f;        // m of suspension travel
constexpr float kSpring = 35000;       // N/m per wheel
constexpr float kDamper = 4000;        // N s/m per wheel
constexpr float kCruise = 10;          // m/s
constexpr float kMaxDrive = 200;       // N m per wheel at full drive
constexpr float kDrivePerSpeed = 200;  // N m per wheel for each m/s under the cruise speed
constexpr float kGroundSize = 200;     // m, edge of the square ground box
constexpr float kStretch = 120;        // m the car runs before it is carried back
constexpr int kWarmUpSteps = 500;      // ten seconds: settled and at cruise speed
constexpr float kCarPlaces[4][2] = {{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}};  // wheel x, z

float cruiseDrive(float speed) { return std::clamp((kCruise - speed) * kDrivePerSpeed, 0.0f, kMaxDrive); }

bench::Treadmill carTreadmill() { return bench::Treadmill(Vec3(0, 0, -kStretch / 2), Vec3(0, 0, 1), kStretch); }

// Why a driving car is not what the benchmark should time, or empty when it is.
std::string carProblem(int grounded, float speed, bool awake, Vec3 position) {
  if (grounded != 4) return std::to_string(grounded) + " of 4 wheels on the ground";
  if (std::abs(speed - kCruise) > 0.5f) return "the car runs at " + std::to_string(speed) + " m/s";
  if (!awake) return "the car sleeps";
  if (std::abs(position.x) > 10 || std::abs(position.z) > kGroundSize / 2 - 10)
    return "the car left its ground at x " + std::to_string(position.x) + " z " + std::to_string(position.z);
  return {};
}

struct LayerCar {
  Runtime rt{quiet()};
  RigidBody* body = nullptr;
  std::vector<WheelCollider*> wheels;
  bench::Treadmill treadmill = carTreadmill();
  LayerCar() {
    rt.loadSceneNow("bench", [](Scene&) {});
    Scene& s = rt.scene();
    SceneObject& g = s.createObject("Ground");
    g.transform().setPosition(Vec3(0, -0.5f, 0));
    g.addComponent<BoxCollider>().size = Vec3(kGroundSize, 1, kGroundSize);
    SceneObject& car = s.createObject("Car");
    car.transform().setPosition(Vec3(0, 0.45f, -kStretch / 2));
    BoxCollider& shell = car.addComponent<BoxCollider>();
    shell.size = Vec3(1.6f, 0.5f, 3.6f);
    shell.center = Vec3(0, 0.4f, 0);
    body = &car.addComponent<RigidBody>();
    body->mass = kCarMass;
    body->sleepThreshold = 0;
    for (auto& place : kCarPlaces) {
      SceneObject& o = s.createObject("Wheel", &car.transform());
      o.transform().setLocalPosition(Vec3(place[0], 0, place[1]));
      WheelCollider& w = o.addComponent<WheelCollider>();
      w.radius = kWheelRadius;
      w.suspensionDistance = kTravel;
      w.suspensionSpring.spring = kSpring;
      w.suspensionSpring.damper = kDamper;
      wheels.push_back(&w);
    }
  }
  void step() {
    treadmill.keep(body->transform());
    float drive = cruiseDrive(body->velocity().z);
    for (WheelCollider* w : wheels) w->motorTorque = drive;
    rt.scene().system<PhysicsWorld>().physicsStep(kDt);
  }
  std::string problem() const {
    int grounded = 0;
    for (WheelCollider* w : wheels) grounded += w->isGrounded();
    return carProblem(grounded, body->velocity().z, !body->isSleeping(), body->transform().position());
  }
};

struct RawCar {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // The vehicle's raycaster only counts hits on rigid bodies: the ground is a static one.
  btBoxShape groundShape{btVector3(kGroundSize / 2, 0.5f, kGroundSize / 2)};
  std::unique_ptr<btRigidBody> ground;
  btBoxShape box{btVector3(0.8f, 0.25f, 1.8f)};
  btCompoundShape shell;
  std::unique_ptr<btRigidBody> chassis;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  bench::Treadmill treadmill = carTreadmill();
  RawCar() {
    world.setGravity(btVector3(0, -9.81f, 0));
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
    ground = std::make_unique<btRigidBody>(groundInfo);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(ground.get());
    shell.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)), &box);
    btVector3 inertia;
    box.calculateLocalInertia(kCarMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, &shell, inertia);
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, -kStretch / 2)));
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis.get());
    // Bullet's suspension constants are per unit of chassis mass.
    tuning.m_suspensionStiffness = kSpring / kCarMass;
    tuning.m_suspensionDamping = kDamper / kCarMass;
    tuning.m_suspensionCompression = kDamper / kCarMass;
    tuning.m_maxSuspensionTravelCm = kTravel * 100;
    tuning.m_maxSuspensionForce = 4 * kCarMass * 9.81f;
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    world.addAction(vehicle.get());
    for (auto& place : kCarPlaces)
      vehicle->addWheel(btVector3(place[0], 0, place[1]), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel,
                        kWheelRadius, tuning, place[1] > 0);
  }
  ~RawCar() {
    world.removeAction(vehicle.get());
    world.removeRigidBody(chassis.get());
    world.removeRigidBody(ground.get());
  }
  Vec3 position() const {
    const btVector3& p = chassis->getWorldTransform().getOrigin();
    return Vec3(p.x(), p.y(), p.z());
  }
  void step() {
    Vec3 shift = treadmill.shiftFor(position());
    if (shift != Vec3(0)) {
      btTransform pose = chassis->getWorldTransform();
      pose.setOrigin(pose.getOrigin() + btVector3(shift.x, shift.y, shift.z));
      chassis->setWorldTransform(pose);
      chassis->setInterpolationWorldTransform(pose);
      treadmill.countLap();
    }
    // A wheel's engine force is its torque at the contact.
    float drive = cruiseDrive(chassis->getLinearVelocity().z()) / kWheelRadius;
    for (int i = 0; i < vehicle->getNumWheels(); ++i) vehicle->applyEngineForce(drive, i);
    world.stepSimulation(kDt, 0, kDt);
  }
  std::string problem() const {
    int grounded = 0;
    for (int i = 0; i < vehicle->getNumWheels(); ++i) grounded += vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return carProblem(grounded, chassis->getLinearVelocity().z(), chassis->isActive(), position());
  }
};

// Warms the car up, checks it is driving, times its steps, and checks it still is.
template <class Car>
void timeCar(benchmark::State& state) {
  Car car;
  for (int i = 0; i < kWarmUpSteps; ++i) car.step();
  if (std::string p = car.problem(); !p.empty()) {
    state.SkipWithError(("before timing: " + p).c_str());
    return;
  }
  int laps = car.treadmill.laps();
  for (auto _ : state) car.step();
  if (std::string p = car.problem(); !p.empty()) state.SkipWithError(("after timing: " + p).c_str());
  state.counters["laps"] = car.treadmill.laps() - laps;
}

// Our wheel colliders.
void BM_WheelColliderCar(benchmark::State& state) { timeCar<LayerCar>(state); }
BENCHMARK(BM_WheelColliderCar)->Unit(benchmark::kMicrosecond);

// Bullet's raycast vehicle on the same ground, load and speed.
void BM_RaycastVehicleCar(benchmark::State& state) { timeCar<RawCar>(state); }
BENCHMARK(BM_RaycastVehicleCar)->Unit(benchmark::kMicrosecond);

// A thousand rays straight down into the settled mixed scene.
void BM_Raycast1000(benchmark::State& state) {
  Runtime rt(quiet());
  rt.loadSceneNow("bench", [](Scene&) {});
  buildLayerScene(rt.scene(), false);
  PhysicsWorld& w = rt.scene().system<PhysicsWorld>();
  for (int i = 0; i < kSteps; ++i) w.physicsStep(kDt);
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      RaycastHit hit;
      Vec3 origin((i % 40) * 0.35f - 7, 20, (i / 40) * 0.55f - 7);
      hits += w.raycast(origin, Vec3(0, -1, 0), hit, 50);
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
