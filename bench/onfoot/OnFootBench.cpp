// What the character costs per physics step (slope probe, velocity, step probes) and per frame
// (input step with the ground box and wall ray, turning, footsteps), walking on the Hub's stairs.

#include <benchmark/benchmark.h>

#include "content/character/PlayerCharacter.h"
#include "content/hub/HubLayout.h"
#include "content/hub/HubScene.h"
#include "content/hud/OnFootHud.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/character/ThirdPersonController.h"

namespace {

using namespace engine;

struct WalkingOnStairs {
  Runtime rt{RuntimeOptions::quiet()};
  game::ThirdPersonController* c = nullptr;

  WalkingOnStairs() {
    const content::StairsSettings& st = content::hubLayout().stairs;
    rt.loadSceneNow("HubOnFoot", [&](Scene& s) {
      content::buildHub(s);
      content::addPlayerCharacter(s, st.position + Vec3(0, 0.5f, 1.1f), euler(0, st.yawDegrees, 0));
      content::addOnFootHud(s, false);
    });
    for (int i = 0; i < 10; ++i) rt.frame(1.0 / 60);
    c = rt.scene().find(content::kPlayerCharacterName)->getComponent<game::ThirdPersonController>();
    // Called by hand from here on, walking up the steps with a step found ahead.
    c->setEnabled(false);
    c->IsGrounded = true;
    c->IsMoving = true;
    c->CanMove = true;
    c->VerticalY = 1;
    c->VelocityMultiplier = 0.5f;
  }
};

void BM_CharacterPhysicsStep(benchmark::State& state) {
  WalkingOnStairs w;
  const Vec3 start = w.c->transform().position();
  for (auto _ : state) {
    w.c->Movement();
    w.c->StepCorrect();
    w.c->transform().setPosition(start);  // the lift moves it: keep probing the same step
  }
}
BENCHMARK(BM_CharacterPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_CharacterFrameWork(benchmark::State& state) {
  WalkingOnStairs w;
  for (auto _ : state) {
    w.c->Inputs();
    w.c->IsMoving = true;
    w.c->Rotate();
    w.c->FootstepsTimer();
  }
}
BENCHMARK(BM_CharacterFrameWork)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
