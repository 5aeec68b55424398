// The rider's frame on a ridden motorbike, and whole riding frames with the rider and the HUD.
#include <benchmark/benchmark.h>

#include "content/cameras/FollowCameraRig.h"
#include "content/hud/RidingHud.h"
#include "content/motorbike/MotoTrack.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeAnimation.h"
#include "game/motorbike/BikeCamera.h"
#include "game/motorbike/BikeControl.h"

using namespace engine;

namespace {

// Moto3 of the MotoTrack under way at full throttle with its rider, the follow camera and the HUD.
game::BikeControl& ride(Runtime& rt) {
  rt.loadSceneNow("MotoTrack", content::buildMotoTrack);
  rt.frame(0.02);
  SceneObject& moto = *rt.scene().find("Moto3");
  auto* bike = moto.getComponent<game::BikeControl>();
  bike->stopAllRoutines();
  bike->activeControl = true;
  bike->PlayerOnMoto->setActive(true);
  game::BikeCameraFallow& follow = content::makeFollowCameraRig(rt.scene());
  follow.SetTarget(moto);
  content::addRidingHud(rt.scene(), follow, true).hud.SetTargett();
  rt.input().setScriptAxis("Vertical", 1);
  for (int i = 0; i < 150; ++i) rt.frame(0.02);
  return *bike;
}

// The rider's own per-frame work: wheelie tracking, the crash ray, re-seating, the animator.
void BM_RiderUpdate(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  game::BikeAnimation& rider = *ride(rt).bikeanim;
  for (auto _ : state) rider.Update();
}
BENCHMARK(BM_RiderUpdate)->Unit(benchmark::kMicrosecond);

// The HUD's per-frame work: keys, speed, gear and needle.
void BM_RidingHudUpdate(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  ride(rt);
  auto& hud = *rt.scene().findObjectOfType<game::BikeCamera>();
  for (auto _ : state) hud.Update();
}
BENCHMARK(BM_RidingHudUpdate)->Unit(benchmark::kMicrosecond);

// Whole headless frames at 50 per second: five parked bikes, one ridden with rider and HUD.
void BM_RidingFrameWithRiderAndHud(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  ride(rt);
  for (auto _ : state) rt.frame(0.02);
}
BENCHMARK(BM_RidingFrameWithRiderAndHud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
