// The facade is queried many times a frame: a query must stay a cached-handle check and a read.
// The frame figure is the whole on-foot HUD scene headless (input pass, HUD, layout, events).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/character/ThirdPersonController.h"
#include "game/input/KorvInput.h"

using namespace engine;
using Korv_INPUT_SYSTEM::KorvInput;

namespace {

// The HUD over the player standing on a floor (without one the player falls for as long as
// the benchmark runs, and its cost changes when it leaves the world).
void buildHud(Runtime& rt, bool mobile) {
  rt.loadSceneNow("bench", [mobile](Scene& s) {
    SceneObject& floor = s.createObject("Floor");
    floor.transform().setPosition(Vec3(0, -0.5f, 0));
    floor.addComponent<BoxCollider>().size = Vec3(20, 1, 20);
    content::addOnFootHud(s, mobile);
    content::addPlayerCharacter(s);
  });
  for (int i = 0; i < 60; ++i) rt.frame(1.0 / 60);
}

// Skips the benchmark when the player is not standing on the floor.
bool checkStanding(benchmark::State& state, const char* when) {
  auto* player = activeScene().findObjectOfType<game::ThirdPersonController>();
  if (player && player->IsGrounded && std::abs(player->transform().position().y) < 0.1f) return true;
  state.SkipWithError((std::string(when) + ": the player is not standing on the floor").c_str());
  return false;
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
  if (!checkStanding(state, "before timing")) return;
  for (auto _ : state) rt.frame(1.0 / 60);
  checkStanding(state, "after timing");
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->ArgName("mobile");

}  // namespace

BENCHMARK_MAIN();
