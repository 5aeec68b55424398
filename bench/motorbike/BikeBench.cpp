// The motorbike's physics step on its own, and whole frames with five parked bikes and one ridden.
#include <benchmark/benchmark.h>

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

// The five bikes parked at the start of the MotoTrack straight, Moto3 ridden at full throttle.
game::BikeControl& riddenBike(Runtime& rt) {
  rt.loadSceneNow("MotoTrack", content::buildMotoTrack);
  rt.frame(0.02);
  auto* bike = rt.scene().find("Moto3")->getComponent<game::BikeControl>();
  bike->stopAllRoutines();
  bike->activeControl = true;
  rt.input().setScriptAxis("Vertical", 1);
  return *bike;
}

// BikeControl's own work per fixed step: everything but the wheel colliders' simulation, which
// runs in the physics world's step.
void BM_BikeControlStep(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  game::BikeControl& bike = riddenBike(rt);
  for (int i = 0; i < 150; ++i) rt.frame(0.02);  // under way, in a middle gear
  rt.clock().beginFrame(0.02);
  rt.clock().nextFixedStep();  // inside a fixed step, as the frame calls it
  for (auto _ : state) bike.FixedUpdate();
  rt.clock().endFixedSteps();
}
BENCHMARK(BM_BikeControlStep)->Unit(benchmark::kMicrosecond);

// The physics world's step with the six bikes (their wheel colliders included), for comparison.
void BM_PhysicsStepSixBikes(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  riddenBike(rt);
  for (int i = 0; i < 150; ++i) rt.frame(0.02);
  PhysicsWorld& world = rt.scene().system<PhysicsWorld>();
  for (auto _ : state) world.physicsStep(0.02f);
}
BENCHMARK(BM_PhysicsStepSixBikes)->Unit(benchmark::kMicrosecond);

// Whole frames at 50 frames per second (one fixed step each): five parked bikes and one ridden.
void BM_FrameFiveParkedOneRidden(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  riddenBike(rt);
  for (int i = 0; i < 150; ++i) rt.frame(0.02);
  for (auto _ : state) rt.frame(0.02);
}
BENCHMARK(BM_FrameFiveParkedOneRidden)->Unit(benchmark::kMicrosecond);

// The Hub per frame (headless, one fixed step each): with the five bikes parked and Moto3 ridden
// down the long straight, and the same Hub without bikes for the difference.
void hubFrames(benchmark::State& state, bool withBikes) {
  Runtime rt(RuntimeOptions::quiet());
  if (withBikes) content::addRideOption(rt, "Moto3");
  rt.loadSceneNow("Hub", [withBikes](Scene& s) {
    content::buildHub(s);
    if (withBikes) content::placeMotorbikes(s);
  });
  rt.input().setScriptAxis("Vertical", 1);
  for (int i = 0; i < 150; ++i) rt.frame(0.02);  // parked bikes have settled and switched off
  for (auto _ : state) rt.frame(0.02);
}
void BM_HubFrameFiveParkedOneRidden(benchmark::State& state) { hubFrames(state, true); }
void BM_HubFrameWithoutBikes(benchmark::State& state) { hubFrames(state, false); }
BENCHMARK(BM_HubFrameFiveParkedOneRidden)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HubFrameWithoutBikes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
