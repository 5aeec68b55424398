// Frame dispatch and handle resolution: the costs every component pays.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Spin : public Behaviour {
 public:
  float acc = 0;
  void FixedUpdate() override { acc += 1; }
  void Update() override { acc += 2; }
  void LateUpdate() override { acc += 3; }
  Routine clearAtEndOfFrame(int& cleared) {
    co_await endOfFrame();
    ++cleared;
  }
};

// One frame of 1000 objects with three behaviours each; a frame of 0.02 s runs exactly one fixed step,
// so each frame dispatches 9000 callbacks.
void BM_FrameDispatch(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  rt.loadSceneNow("bench", [](Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      // Appended: GCC 12 at -O3 warns falsely on "literal" + std::to_string(...).
      SceneObject& o = s.createObject(std::string("o").append(std::to_string(i)));
      for (int k = 0; k < 3; ++k) o.addComponent<Spin>();
    }
  });
  rt.frame(0.02);
  for (auto _ : state) rt.frame(0.02);
  state.counters["ns_per_callback"] = benchmark::Counter(static_cast<double>(state.iterations()) * 9000,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

void BM_HandleResolve(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  std::vector<Handle<Spin>> handles;
  rt.loadSceneNow("bench", [&](Scene& s) {
    for (int i = 0; i < 1000; ++i) handles.push_back(&s.createObject("o").addComponent<Spin>());
  });
  for (auto _ : state) {
    float sum = 0;
    for (auto& h : handles)
      if (Spin* p = h.get()) sum += p->acc;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HandleResolve);

// A frame in which one on-screen button is pressed N times (each press starts a routine that
// clears its edge at the end of the frame, as the virtual buttons do): the cost per press must
// not grow with N.
void BM_RoutinesStartedInOneFrame(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  Spin* owner = nullptr;
  rt.loadSceneNow("bench", [&](Scene& s) { owner = &s.createObject("button").addComponent<Spin>(); });
  rt.frame(0.02);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    int cleared = 0;
    for (int i = 0; i < n; ++i) owner->startRoutine(owner->clearAtEndOfFrame(cleared));
    rt.frame(0.02);
    if (cleared != n) state.SkipWithError("not every routine resumed at the end of the frame");
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutinesStartedInOneFrame)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
