/*
 * Evaluates the registered animators in two passes, one for fixed steps and one for frames, each
 * picking those whose update mode matches. The list may change while a pass walks it.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // Erasing here would shift later entries and make the running loop skip one.
  if (depth_ > 0)
    *it = nullptr;
  else
    animators_.erase(it);
}

size_t AnimationSystem::count() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::run(int mode, float dt) {
  ++depth_;
  // Animators enabled during the pass wait for the next one.
  size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i];
    if (a && static_cast<int>(a->updateMode) == mode) scene_.guarded(*a, "Animator", [&] { a->evaluate(dt); });
  }
  // Only the outermost pass compacts, since an outer loop would still be using its indices and its
  // saved count.
  if (--depth_ == 0) animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

void AnimationSystem::physicsStep(float dt) { run(static_cast<int>(AnimatorUpdateMode::AnimatePhysics), dt); }

void AnimationSystem::animate(float dt) { run(static_cast<int>(AnimatorUpdateMode::Normal), dt); }

}  // namespace engine
