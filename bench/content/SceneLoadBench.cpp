// Loading the Hub and the Yard alternately, 100 times, through the end-of-frame load a portal
// uses, each drawn (offscreen GL) and heard (loopback audio) for a few frames: the time a load
// takes, and the resident memory from the tenth load to the hundredth, which must stay flat.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"

namespace {

constexpr int kLoads = 100;
constexpr int kWarmLoads = 10;      // caches and the allocator settle over the first loads
constexpr int kFramesPerLoad = 10;  // drawn in each scene before the next load
const char* const kScenes[] = {"Hub", "Yard"};

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE) / 1024;
}

void BM_HubAndYardLoadedAlternately(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Runtime rt(engine::RuntimeOptions::quiet());
  content::registerScenes(rt.scenes());
  engine::AudioSystem& audio = engine::addAudio(rt, engine::AudioBackendKind::Loopback);
  engine::WindowOptions o;
  o.hidden = true;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::open(rt, o, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  rt.addSystem(std::move(window));
  auto run = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      rt.frame(1.0 / 60);
      audio.takeRendered();  // the loopback keeps what it mixed until taken
    }
  };
  rt.loadSceneNow("Yard");
  run(kFramesPerLoad);

  // What each scene has just after its first load: every later load must give the same.
  struct Census {
    size_t objects, routines;
  };
  std::map<std::string, Census> census;
  double warmKb = 0, lastKb = 0, loads = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLoads; ++i) {
      const char* name = kScenes[i % 2];
      rt.loadScene(name);
      run(1);  // the load happens at the end of this frame
      const engine::Scene& s = rt.scene();
      if (s.name() != name) {
        state.SkipWithError("a load did not replace the scene");
        return;
      }
      const Census now{s.objects().size(), rt.scheduler().routineCount()};
      auto [it, first] = census.emplace(name, now);
      if (!first && (it->second.objects != now.objects || it->second.routines != now.routines)) {
        state.SkipWithError("a load left objects or routines of the scene before, or lost some of its own");
        return;
      }
      run(kFramesPerLoad);
      if (i + 1 == kWarmLoads) warmKb = static_cast<double>(residentKb());
      ++loads;
    }
    lastKb = static_cast<double>(residentKb());
  }
  state.counters["loads"] = loads;
  state.counters["rss_after_10_MB"] = warmKb / 1024;
  state.counters["rss_after_100_MB"] = lastKb / 1024;
  state.counters["rss_growth_MB"] = (lastKb - warmKb) / 1024;
}
BENCHMARK(BM_HubAndYardLoadedAlternately)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
