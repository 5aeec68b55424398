// How fast the Hub is ready: building it in a running process, and a whole headless process
// from start to its first frame, with that process's peak resident memory.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>

#include "content/Scenes.h"
#include "content/debug/FreeFlyCamera.h"
#include "content/hub/HubLayout.h"
#include "content/sounds/Sounds.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"

extern char** environ;

namespace {

void BM_HubLayoutAndTerrain(benchmark::State& state) {
  for (auto _ : state) {
    content::TerrainShape t = content::hubTerrain(content::hubLayout());
    benchmark::DoNotOptimize(t.heights().data());
  }
}
BENCHMARK(BM_HubLayoutAndTerrain)->Unit(benchmark::kMillisecond);

// A fresh start every iteration: the sound cache is emptied (untimed) so the sounds the Hub
// needs are made again, as on a real start.
void BM_HubBuildAndFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    content::sounds::clearCache();
    state.ResumeTiming();
    {
      engine::Runtime rt;
      content::registerScenes(rt.scenes());
      engine::Scene& s = rt.loadSceneNow("Hub");
      rt.frame(1.0 / 60);
      benchmark::DoNotOptimize(&s);
      if (content::sounds::cachedCount() == 0) {
        state.SkipWithError("the Hub made no sounds");
        return;
      }
    }
  }
  state.counters["sounds"] = static_cast<double>(content::sounds::cachedCount());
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

// One drawn frame of the Hub at 1280x720 (offscreen GL) from a viewpoint of the debug camera:
// 0 spawn, 1 long straight, 2 dirt track.
void BM_HubFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Runtime rt;
  content::registerScenes(rt.scenes());
  engine::WindowOptions o;
  o.hidden = true;
  std::string error;
  auto window = engine::Window::open(rt, o, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Scene& s = rt.loadSceneNow("Hub");
  // Past the loading panel of the Hub's first seconds: the frames timed are frames of play.
  rt.frame(1.0 / 60);
  const engine::SceneObject* loading = s.findIncludingInactive("LoadingPanel");
  for (int i = 0; i < 60 * 5 && loading && loading->activeInHierarchy(); ++i) rt.frame(1.0 / 60);
  if (loading && loading->activeInHierarchy()) {
    state.SkipWithError("the loading panel stayed up");
    return;
  }
  // The free-fly camera takes the view from the player's camera to stand at the viewpoint.
  auto* fly = s.find("DebugCamera")->getComponent<content::FreeFlyCamera>();
  fly->setFlying(true);
  fly->jumpTo(static_cast<int>(state.range(0)));
  rt.frame(1.0 / 60);
  int frames = 0;
  double drawCalls = 0, triangles = 0;
  for (auto _ : state) {
    rt.frame(1.0 / 60);
    window->render();
    glFinish();
    const engine::RenderStats& st = window->renderer().stats();
    drawCalls += st.drawCalls;
    triangles += st.triangles;
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = drawCalls / frames;
  state.counters["triangles"] = triangles / frames;
}
BENCHMARK(BM_HubFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
