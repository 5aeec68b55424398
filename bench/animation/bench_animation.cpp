// Cost of animating the humanoid: one evaluation of the on-foot character (2D locomotion blend,
// armed layer, IK pass with hands and look-at) and of the seated rider, and a frame of a scene
// with the game's usual count of animated figures.

#include <benchmark/benchmark.h>

#include "content/humanoid/HumanoidControllers.h"
#include "content/humanoid/HumanoidRig.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Holds both hands on fixed goals and looks ahead, as the armed character does.
struct Aim : Behaviour {
  void OnAnimatorIK(int) override {
    auto* a = getComponent<Animator>();
    Vec3 p = transform().position();
    for (AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
      a->setIKPositionWeight(g, 1);
      a->setIKRotationWeight(g, 1);
      a->setIKPosition(g, p + Vec3(g == AvatarIKGoal::LeftHand ? -0.1f : 0.15f, 1.35f, 0.4f));
      a->setIKRotation(g, transform().rotation());
    }
    a->setLookAtWeight(1, 0.5f, 1);
    a->setLookAtPosition(p + Vec3(3, 1.6f, 50));
  }
};

Animator* figure(Scene& s, std::shared_ptr<AnimatorController> c, Vec3 at, bool aim) {
  SceneObject& o = s.createObject("Figure");
  o.transform().setPosition(at);
  content::Humanoid h = content::buildHumanoid(o);
  h.animator->setController(std::move(c));
  if (aim) o.addComponent<Aim>();
  return h.animator;
}

void BM_CharacterEvaluate(benchmark::State& state) {
  Runtime rt;
  Animator* a = nullptr;
  rt.loadSceneNow("b", [&](Scene& s) { a = figure(s, content::characterController(), Vec3(0), true); });
  a->setFloat("velocity", 0.8f);  // between walk and run
  a->setFloat("bodyrotation", 0.2f);
  a->setLayerWeight(1, 1);
  for (auto _ : state) a->evaluate(1.0f / 60);
  benchmark::DoNotOptimize(a->bodyPosition());
}
BENCHMARK(BM_CharacterEvaluate);

void BM_RiderEvaluate(benchmark::State& state) {
  Runtime rt;
  Animator* a = nullptr;
  rt.loadSceneNow("b", [&](Scene& s) { a = figure(s, content::riderController(), Vec3(0), true); });
  a->setFloat("speed", 70);
  a->setFloat("right", 0.4f);
  for (auto _ : state) a->evaluate(1.0f / 60);
  benchmark::DoNotOptimize(a->bodyPosition());
}
BENCHMARK(BM_RiderEvaluate);

// One character, five riders and five passengers: the animation stage of a full frame.
void BM_SceneAnimationFrame(benchmark::State& state) {
  Runtime rt;
  rt.loadSceneNow("b", [&](Scene& s) {
    figure(s, content::characterController(), Vec3(0), true)->setFloat("velocity", 0.5f);
    for (int i = 0; i < 5; ++i) {
      figure(s, content::riderController(), Vec3(3.0f * i, 0, 5), true)->setFloat("speed", 40);
      figure(s, content::passengerController(), Vec3(3.0f * i, 0, 4), true);
    }
  });
  for (auto _ : state) rt.frame(1.0 / 60);
}
BENCHMARK(BM_SceneAnimationFrame);

}  // namespace

BENCHMARK_MAIN();
