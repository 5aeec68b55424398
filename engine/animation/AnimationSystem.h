#pragma once
// The scene's animation pass: evaluates every enabled animator, in the order they were enabled,
// in the frame's animation stage (or in each fixed step for animators that animate physics).

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Animator;

class AnimationSystem : public FrameSystem {
 public:
  explicit AnimationSystem(Scene& scene) : scene_(scene) {}

  void add(Animator& animator);
  void remove(Animator& animator);
  size_t count() const;

  void physicsStep(float dt) override;
  void animate(float dt) override;

 private:
  void run(int mode, float dt);
  Scene& scene_;
  // Removal during a pass leaves a null that the next pass compacts.
  std::vector<Animator*> animators_;
  int depth_ = 0;
};

}  // namespace engine
