// Costs of the audio module: a frame with many sounding sources (null and mixed), and
// synthesising the game's sounds.

#include <benchmark/benchmark.h>

#include "content/sounds/Sounds.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// N looping engine sources around a listener, their pitch and volume changed every frame as the
// bike's engine mix does.
void audioFrames(benchmark::State& state, AudioBackendKind kind) {
  RuntimeOptions quiet;
  quiet.echoLog = false;
  Runtime rt(quiet);
  addAudio(rt, kind);
  std::vector<AudioSource*> sources;
  rt.loadSceneNow("bench", [&](Scene& s) {
    s.createObject("Camera").addComponent<AudioListener>();
    for (int i = 0; i < state.range(0); ++i) {
      SceneObject& o = s.createObject("Engine");
      o.transform().setPosition(Vec3(static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10) + 2));
      auto& src = o.addComponent<AudioSource>();
      src.clip = i % 2 ? content::sounds::engineLow() : content::sounds::engineHigh();
      src.loop = true;
      sources.push_back(&src);
    }
  });
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < sources.size(); ++i) {
      sources[i]->pitch = 1.0f + 0.5f * static_cast<float>((frame + static_cast<int>(i)) % 60) / 60.0f;
      sources[i]->volume = 0.5f + 0.5f * static_cast<float>(frame % 30) / 30.0f;
    }
    rt.frame(1.0 / 60.0);
    if (AudioSystem* sys = rt.findSystem<AudioSystem>()) benchmark::DoNotOptimize(sys->takeRendered());
  }
  state.SetLabel("per frame of 1/60 s");
}

void BM_AudioFrameNull(benchmark::State& state) { audioFrames(state, AudioBackendKind::Null); }
void BM_AudioFrameLoopback(benchmark::State& state) { audioFrames(state, AudioBackendKind::Loopback); }
BENCHMARK(BM_AudioFrameNull)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioFrameLoopback)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// Generating every sound once, as the first start of the game does.
void BM_SynthesiseAllSounds(benchmark::State& state) {
  std::vector<std::string> names = content::sounds::names();
  for (auto _ : state)
    for (const std::string& n : names) benchmark::DoNotOptimize(content::sounds::generate(n));
  state.SetLabel(std::to_string(names.size()) + " sounds");
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
