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

// Start to exit of `dastrova --headless --scene Hub --frames 1`: process start, scene build,
// one frame, teardown. Reports the child's peak resident set in megabytes. The kernel counts the
// spawning process's own resident set into a spawned child's peak, so this runs first, while
// this process is small, and fails when this process is not smaller than the child.
void BM_HubProcessStartToFirstFrame(benchmark::State& state) {
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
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
  if (peakKb <= self.ru_maxrss) state.SkipWithError("this process is as large as the game it measures");
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["spawner_rss_MB"] = static_cast<double>(self.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HubProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_HubLayoutAndTerrain(benchmark::State& state) {
  for (auto _ : state) {
    content::TerrainShape t = content::hubTerrain(content::hubLayout());
    benchmark::DoNotOptimize(t.heights().data());
  }
}
BENCHMARK(BM_HubLayoutAndTerrain)->Unit(benchmark::kMillisecond);

// A fresh start every iteration: the sound cache is emptied (untimed) so the sounds the Hub
// needs are made again, as on a real start. They are made on background threads while the scene
// builds; with `untilSounds` the time runs until the last of them is made, else it stops at the
// first frame and the rest is waited for untimed, so no iteration inherits another's work.
void hubStart(benchmark::State& state, bool untilSounds) {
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
      if (!untilSounds) state.PauseTiming();
      content::sounds::finishAll();
      if (!untilSounds) state.ResumeTiming();
    }
  }
  state.counters["sounds"] = static_cast<double>(content::sounds::cachedCount());
}
void BM_HubBuildAndFirstFrame(benchmark::State& state) { hubStart(state, false); }
void BM_HubBuildUntilSoundsMade(benchmark::State& state) { hubStart(state, true); }
BENCHMARK(BM_HubBuildAndFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubBuildUntilSoundsMade)->Unit(benchmark::kMillisecond);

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
