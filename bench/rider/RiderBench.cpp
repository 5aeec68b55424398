// The rider's frame on a ridden motorbike, and whole riding frames with the rider and the HUD.
#include <benchmark/benchmark.h>

#include "bench/RiddenBike.h"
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

// Where the ridden bike's straight on the MotoTrack starts (well clear of the parked row) and how
// long it is before the treadmill carries the bike back.
constexpr float kTrackStretchStart = 100;  // m along the road
constexpr float kTrackStretch = 1000;      // m

// Moto3 of the MotoTrack under way at full throttle with its rider, the follow camera and the HUD.
bench::RiddenBike ride(Runtime& rt) {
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
  Vec3 start = moto.transform().position() + moto.transform().forward() * kTrackStretchStart;
  bench::RiddenBike r(rt, *bike, bench::Treadmill(start, moto.transform().forward(), kTrackStretch));
  r.rideUp();
  return r;
}

// Skips the benchmark with the reason when the ride is not what it should time.
bool checkRide(benchmark::State& state, const bench::RiddenBike& ride, const char* when) {
  std::string p = ride.problem();
  if (p.empty()) return true;
  state.SkipWithError((std::string(when) + ": " + p).c_str());
  return false;
}

// The rider's own per-frame work: wheelie tracking, the crash ray, re-seating, the animator,
// taken again and again at one moment of the ride.
void BM_RiderUpdate(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  bench::RiddenBike r = ride(rt);
  if (!checkRide(state, r, "before timing")) return;
  game::BikeAnimation& rider = *r.bike().bikeanim;
  for (auto _ : state) rider.Update();
}
BENCHMARK(BM_RiderUpdate)->Unit(benchmark::kMicrosecond);

// The HUD's per-frame work: keys, speed, gear and needle.
void BM_RidingHudUpdate(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  bench::RiddenBike r = ride(rt);
  if (!checkRide(state, r, "before timing")) return;
  auto& hud = *rt.scene().findObjectOfType<game::BikeCamera>();
  for (auto _ : state) hud.Update();
}
BENCHMARK(BM_RidingHudUpdate)->Unit(benchmark::kMicrosecond);

// Whole headless frames at 50 per second: five parked bikes, one ridden with rider and HUD.
void BM_RidingFrameWithRiderAndHud(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  bench::RiddenBike r = ride(rt);
  if (!checkRide(state, r, "before timing")) return;
  int laps = r.treadmill().laps();
  for (auto _ : state) r.frame(0.02);
  checkRide(state, r, "after timing");
  state.counters["laps"] = r.treadmill().laps() - laps;
}
BENCHMARK(BM_RidingFrameWithRiderAndHud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
