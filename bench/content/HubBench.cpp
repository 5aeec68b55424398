// How fast the Hub is ready: building it in a running process, and a whole headless process
// from start to its first frame, with that process's peak resident memory.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>

#include "content/Scenes.h"
#include "content/hub/HubLayout.h"
#include "engine/core/Runtime.h"

extern char** environ;

namespace {

void BM_HubLayoutAndTerrain(benchmark::State& state) {
  for (auto _ : state) {
    content::TerrainShape t = content::hubTerrain(content::hubLayout());
    benchmark::DoNotOptimize(t.heights().data());
  }
}
BENCHMARK(BM_HubLayoutAndTerrain)->Unit(benchmark::kMillisecond);

void BM_HubBuildAndFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::Runtime rt;
    content::registerScenes(rt.scenes());
    engine::Scene& s = rt.loadSceneNow("Hub");
    rt.frame(1.0 / 60);
    benchmark::DoNotOptimize(&s);
  }
}
BENCHMARK(BM_HubBuildAndFirstFrame)->Unit(benchmark::kMillisecond);

// Start to exit of `dastrova --headless --scene Hub --frames 1`: process start, scene build,
// one frame, teardown. Reports the child's peak resident set in megabytes.
void BM_HubProcessStartToFirstFrame(benchmark::State& state) {
  long peakKb = 0;
  for (auto _ : state) {
    const char* argv[] = {DASTROVA_EXE, "--headless", "--scene", "Hub", "--frames", "1", nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, DASTROVA_EXE, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("cannot start the game");
      return;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game failed");
      return;
    }
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_HubProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
