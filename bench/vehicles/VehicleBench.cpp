// Twenty kit cars driven at full throttle down the Hub's long straight: the cost of a physics step
// (the cars' fixed-step work, their wheel colliders and collider copies, the world's step) and of
// a whole headless frame. Every few hundred steps the cars are put back at the start of the
// straight with their speed kept, so any number of iterations drives on the road.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "content/hub/HubScene.h"
#include "content/hud/OnFootHud.h"
#include "content/vehicles/KitVehicles.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/Vehicle.h"

using namespace engine;

namespace {

// Two lanes of ten, far enough apart that no car's entry zone reaches another car.
constexpr int kLanes = 2;
constexpr int kRows = 10;
constexpr float kLaneSpacing = 5.2f;  // m across the 11 m road
constexpr float kRowSpacing = 20;     // m along it
constexpr int kStepsPerRun = 300;     // 6 s of driving, at most 270 m at the cars' 45 m/s
constexpr float kRunUp = 30;          // m past the straight's start where the first row starts

struct Fleet {
  std::vector<game::Vehicle*> cars;
  std::vector<Vec3> starts;
  Quat heading{1, 0, 0, 0};
  int steps = 0;  // since the last reset
};

// The Hub with its input system and twenty kit cars switched on in rows on the long straight.
Fleet driveTwentyCars(Runtime& rt) {
  Fleet f;
  rt.loadSceneNow("Hub", [&](Scene& s) {
    content::buildHub(s);
    content::addOnFootHud(s, false);
    const Transform& start = s.find("LongStraightStart")->transform();
    f.heading = start.rotation();
    for (int row = 0; row < kRows; ++row)
      for (int lane = 0; lane < kLanes; ++lane) {
        const Vec3 at = start.position() + f.heading * Vec3((static_cast<float>(lane) - 0.5f) * kLaneSpacing, 0,
                                                            kRunUp + static_cast<float>(row) * kRowSpacing);
        SceneObject& car = s.instantiate(content::makeKitCar("BenchCar", Color::white()), at, f.heading);
        f.cars.push_back(car.getComponent<game::Vehicle>());
        f.starts.push_back(at);
      }
  });
  for (game::Vehicle* v : f.cars) v->IsOn = true;  // driven, with no driver to write it
  rt.input().setScriptAxis("Vertical", 0.5f);      // full throttle: the facade counts the key twice
  for (int i = 0; i < 100; ++i) rt.frame(0.02);
  return f;
}

// The cars back at their starts, their speed and heading kept.
void putBack(Fleet& f) {
  for (size_t i = 0; i < f.cars.size(); ++i) {
    Transform& t = f.cars[i]->transform();
    t.setPositionAndRotation(f.starts[i] + Vec3(0, 0.02f, 0), f.heading);
  }
  f.steps = 0;
}

// What the benchmark times must really happen: every car driven, awake, moving and on its wheels.
void checkDriving(const Fleet& f) {
  for (const game::Vehicle* v : f.cars) {
    if (!v->IsOn || v->rb->isSleeping() || v->Speed < 5) throw std::runtime_error("a bench car is not driving");
    for (const Handle<WheelCollider>& w : v->WheelColliders)
      if (!w->isGrounded()) throw std::runtime_error("a bench car's wheel is off the ground");
  }
}

template <class Step>
void drive(benchmark::State& state, Fleet& f, Runtime& rt, Step&& step) {
  checkDriving(f);
  for (auto _ : state) {
    step();
    if (++f.steps == kStepsPerRun) {
      state.PauseTiming();
      checkDriving(f);
      putBack(f);
      rt.frame(0.02);  // the moved cars find the road again before timing resumes
      state.ResumeTiming();
    }
  }
  checkDriving(f);
  state.counters["cars"] = static_cast<double>(f.cars.size());
}

// One physics step: the fixed-step callbacks (the cars' drive, anti-roll and collider-copy follow)
// and the world's step with the 80 wheels.
void BM_TwentyKitCarsPhysicsStep(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  Fleet f = driveTwentyCars(rt);
  Scene& s = rt.scene();
  PhysicsWorld& world = s.system<PhysicsWorld>();
  drive(state, f, rt, [&] {
    rt.clock().beginFrame(0.02);
    while (rt.clock().nextFixedStep()) {
      s.dispatchFixedUpdate();
      world.physicsStep(rt.clock().fixedDeltaTime());
    }
    rt.clock().endFixedSteps();
  });
}
BENCHMARK(BM_TwentyKitCarsPhysicsStep)->Unit(benchmark::kMicrosecond);

// A whole headless frame at 50 per second (one fixed step): the step above plus the cars' frame
// work (ground probes, overturn boxes, input, wheel meshes) and the rest of the Hub.
void BM_TwentyKitCarsFrame(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  Fleet f = driveTwentyCars(rt);
  drive(state, f, rt, [&] { rt.frame(0.02); });
}
BENCHMARK(BM_TwentyKitCarsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
