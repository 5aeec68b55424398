// Costs of the physics layer: our world against raw Bullet on the same scene, the wheel collider
// against Bullet's raycast vehicle on the same body, and ray queries.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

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

// One car body of 1500 kg on four wheels, driving straight on a flat box: our wheel colliders.
void BM_WheelColliderCar(benchmark::State& state) {
  Runtime rt(quiet());
  rt.loadSceneNow("bench", [](Scene&) {});
  Scene& s = rt.scene();
  SceneObject& g = s.createObject("Ground");
  g.transform().setPosition(Vec3(0, -0.5f, 0));
  g.addComponent<BoxCollider>().size = Vec3(10000, 1, 10000);
  SceneObject& car = s.createObject("Car");
  car.transform().setPosition(Vec3(0, 0.45f, 0));
  BoxCollider& shell = car.addComponent<BoxCollider>();
  shell.size = Vec3(1.6f, 0.5f, 3.6f);
  shell.center = Vec3(0, 0.4f, 0);
  RigidBody& rb = car.addComponent<RigidBody>();
  rb.mass = 1500;
  rb.sleepThreshold = 0;
  std::vector<WheelCollider*> wheels;
  for (float z : {1.3f, -1.3f})
    for (float x : {-0.8f, 0.8f}) {
      SceneObject& o = s.createObject("Wheel", &car.transform());
      o.transform().setLocalPosition(Vec3(x, 0, z));
      WheelCollider& w = o.addComponent<WheelCollider>();
      w.radius = 0.3f;
      w.suspensionDistance = 0.2f;
      w.mass = 20;
      w.suspensionSpring.damper = 4000;
      w.motorTorque = 100;
      wheels.push_back(&w);
    }
  PhysicsWorld& world = s.system<PhysicsWorld>();
  for (int i = 0; i < 100; ++i) world.physicsStep(kDt);
  for (auto _ : state) world.physicsStep(kDt);
}
BENCHMARK(BM_WheelColliderCar)->Unit(benchmark::kMicrosecond);

// The same body with Bullet's raycast vehicle.
void BM_RaycastVehicleCar(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape groundShape(btVector3(5000, 0.5f, 5000));
  btCollisionObject ground;
  ground.setCollisionShape(&groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addCollisionObject(&ground);
  btBoxShape box(btVector3(0.8f, 0.25f, 1.8f));
  btCompoundShape shell;
  shell.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)), &box);
  btVector3 inertia;
  box.calculateLocalInertia(1500, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(1500, nullptr, &shell, inertia);
  btRigidBody chassis(info);
  chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, 0)));
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 35000.0f / 375;
  tuning.m_suspensionDamping = 2.3f;
  tuning.m_suspensionCompression = 4.4f;
  tuning.m_maxSuspensionTravelCm = 20;
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  world.addAction(&vehicle);
  for (float z : {1.3f, -1.3f})
    for (float x : {-0.8f, 0.8f})
      vehicle.addWheel(btVector3(x, 0, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.3f, tuning, z > 0);
  for (int i = 0; i < 4; ++i) vehicle.applyEngineForce(333, i);
  for (int i = 0; i < 100; ++i) world.stepSimulation(kDt, 0, kDt);
  for (auto _ : state) world.stepSimulation(kDt, 0, kDt);
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  world.removeCollisionObject(&ground);
}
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
