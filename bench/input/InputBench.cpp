// The facade is queried many times a frame: a query must stay a cached-handle check and a read.
// The frame figure is the whole on-foot HUD scene headless (input pass, HUD, layout, events).

#include <benchmark/benchmark.h>

#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "engine/core/Runtime.h"
#include "game/input/KorvInput.h"

using namespace engine;
using Korv_INPUT_SYSTEM::KorvInput;

namespace {

void buildHud(Runtime& rt, bool mobile) {
  rt.loadSceneNow("bench", [mobile](Scene& s) {
    content::addOnFootHud(s, mobile);
    content::addPlayerCharacter(s);
  });
  for (int i = 0; i < 10; ++i) rt.frame(1.0 / 60);
}

void BM_FacadeQueries(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  buildHud(rt, false);
  for (auto _ : state) {
    // One frame's worth of typical reads by the character, camera and vehicles.
    for (int b = 0; b <= KorvInput::NextWeaponButton; ++b) {
      benchmark::DoNotOptimize(KorvInput::GetButton(static_cast<KorvInput::Buttons>(b)));
      benchmark::DoNotOptimize(KorvInput::GetButtonDown(static_cast<KorvInput::Buttons>(b)));
      benchmark::DoNotOptimize(KorvInput::GetButtonUp(static_cast<KorvInput::Buttons>(b)));
    }
    for (int a = 0; a <= KorvInput::RotateVertical; ++a)
      benchmark::DoNotOptimize(KorvInput::GetAxis(static_cast<KorvInput::Axis>(a)));
  }
  state.SetItemsProcessed(state.iterations() * 37);
}
BENCHMARK(BM_FacadeQueries);

void BM_HudFrame(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  buildHud(rt, state.range(0) != 0);
  for (auto _ : state) rt.frame(1.0 / 60);
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->ArgName("mobile");

}  // namespace

BENCHMARK_MAIN();
