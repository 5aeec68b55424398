// The motorbike's physics step on its own, and whole frames with five parked bikes and one ridden.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/RiddenBike.h"
#include "content/hub/HubScene.h"
#include "content/motorbike/MotoTrack.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/motorbike/BikeControl.h"

using namespace engine;

namespace {

// Where the ridden bike's straight on the MotoTrack starts (well clear of the parked row) and how
// long it is before the treadmill carries the bike back.
constexpr float kTrackStretchStart = 100;  // m along the road
constexpr float kTrackStretch = 1000;      // m

// The five bikes parked at the start of the MotoTrack straight, Moto3 ridden at full throttle up
// to speed.
bench::RiddenBike riddenBike(Runtime& rt) {
  rt.loadSceneNow("MotoTrack", content::buildMotoTrack);
  rt.frame(0.02);
  SceneObject& moto = *rt.scene().find("Moto3");
  auto* bike = moto.getComponent<game::BikeControl>();
  bike->stopAllRoutines();
  bike->activeControl = true;
  rt.input().setScriptAxis("Vertical", 1);
  Vec3 start = moto.transform().position() + moto.transform().forward() * kTrackStretchStart;
  bench::RiddenBike ride(rt, *bike, bench::Treadmill(start, moto.transform().forward(), kTrackStretch));
  ride.rideUp();
  return ride;
}

// Skips the benchmark with the reason when the ride is not what it should time.
bool checkRide(benchmark::State& state, const bench::RiddenBike& ride, const char* when) {
  std::string p = ride.problem();
  if (p.empty()) return true;
  state.SkipWithError((std::string(when) + ": " + p).c_str());
  return false;
}

// BikeControl's own work per fixed step: everything but the wheel colliders' simulation, which
// runs in the physics world's step. The step is taken again and again at one moment of the ride.
void BM_BikeControlStep(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  bench::RiddenBike ride = riddenBike(rt);
  if (!checkRide(state, ride, "before timing")) return;
  rt.clock().beginFrame(0.02);
  rt.clock().nextFixedStep();  // inside a fixed step, as the frame calls it
  for (auto _ : state) ride.bike().FixedUpdate();
  rt.clock().endFixedSteps();
}
BENCHMARK(BM_BikeControlStep)->Unit(benchmark::kMicrosecond);

// The physics world's step with the six bikes (their wheel colliders included), for comparison.
// Each iteration is one fixed step: the components' fixed-step callbacks (the ridden bike sets its
// drive) untimed, then the world's step, timed alone.
void BM_PhysicsStepSixBikes(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Runtime rt(RuntimeOptions::quiet());
  bench::RiddenBike ride = riddenBike(rt);
  if (!checkRide(state, ride, "before timing")) return;
  PhysicsWorld& world = rt.scene().system<PhysicsWorld>();
  int laps = ride.treadmill().laps();
  for (auto _ : state) {
    ride.keepOnStretch();
    rt.clock().beginFrame(0.02);
    rt.clock().nextFixedStep();
    rt.scene().dispatchFixedUpdate();
    auto t0 = Clock::now();
    world.physicsStep(rt.clock().fixedDeltaTime());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    rt.clock().endFixedSteps();
  }
  checkRide(state, ride, "after timing");
  state.counters["laps"] = ride.treadmill().laps() - laps;
}
BENCHMARK(BM_PhysicsStepSixBikes)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Whole frames at 50 frames per second (one fixed step each): five parked bikes and one ridden.
void BM_FrameFiveParkedOneRidden(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  bench::RiddenBike ride = riddenBike(rt);
  if (!checkRide(state, ride, "before timing")) return;
  int laps = ride.treadmill().laps();
  for (auto _ : state) ride.frame(0.02);
  checkRide(state, ride, "after timing");
  state.counters["laps"] = ride.treadmill().laps() - laps;
}
BENCHMARK(BM_FrameFiveParkedOneRidden)->Unit(benchmark::kMicrosecond);

// The Hub per frame (headless, one fixed step each): with the five bikes parked and Moto3 ridden
// down the long straight, and the same Hub without bikes for the difference.
void BM_HubFrameFiveParkedOneRidden(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  content::addRideOption(rt, "Moto3");
  rt.loadSceneNow("Hub", [](Scene& s) {
    content::buildHub(s);
    content::placeMotorbikes(s);
  });
  rt.input().setScriptAxis("Vertical", 1);
  rt.frame(0.02);  // boarded, on the straight
  Transform& a = rt.scene().find("LongStraightStart")->transform();
  Transform& b = rt.scene().find("LongStraightEnd")->transform();
  Vec3 along = b.position() - a.position();
  // A stretch of the straight clear of both ends, so the bike never meets the bend.
  constexpr float kEndClearance = 100;  // m
  bench::Treadmill treadmill(a.position() + normalized(along) * kEndClearance, along,
                             length(along) - 2 * kEndClearance);
  auto* bike = rt.scene().find("Moto3")->getComponent<game::BikeControl>();
  bench::RiddenBike ride(rt, *bike, treadmill);
  ride.rideUp();
  if (!checkRide(state, ride, "before timing")) return;
  int laps = ride.treadmill().laps();
  for (auto _ : state) ride.frame(0.02);
  checkRide(state, ride, "after timing");
  state.counters["laps"] = ride.treadmill().laps() - laps;
}
BENCHMARK(BM_HubFrameFiveParkedOneRidden)->Unit(benchmark::kMicrosecond);

// The Hub without bikes: the player stands at the spawn point.
void BM_HubFrameWithoutBikes(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  rt.loadSceneNow("Hub", content::buildHub);
  for (int i = 0; i < 150; ++i) rt.frame(0.02);
  for (auto _ : state) rt.frame(0.02);
}
BENCHMARK(BM_HubFrameWithoutBikes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
