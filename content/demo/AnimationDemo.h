#pragma once
// A small scene that shows the humanoid animating from input: a character on foot driven by
// "Vertical", "Horizontal", "Run", "Jump", "Fire1", "Roll" and "Crouch", and a seated rider
// whose "speed" and "right" follow the same axes.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace content {

// Maps input to the character controller's parameters and walks the figure by root motion.
class AnimationDemoDriver : public engine::Behaviour {
 public:
  float walkVelocity = 0.5f;  // "velocity" while a movement key is held
  float runVelocity = 1.5f;   // ... and with "Run" held too
  float velocityRate = 2.0f;  // per second
  float jumpSeconds = 0.5f;   // "jumping" stays set this long
  float airSeconds = 0.9f;    // "isgrounded" is false this long after a take-off

  // Last animation event received, and how many.
  std::string lastEvent;
  int eventCount = 0;
  float airTimer = 0;
  float jumpTimer = 0;

  void Update() override;
  void OnAnimatorMove() override;

  // Animation events of the character's clips.
  void roll() { received("roll"); }
  void rollout() { received("rollout"); }
  void Rpunch() { received("Rpunch"); }
  void Lpunch() { received("Lpunch"); }
  void uppunch() { received("uppunch"); }
  void reload() { received("reload"); }
  void bulletcasing() { received("bulletcasing"); }
  void move() { received("move"); }

  static void describe(engine::Describer<AnimationDemoDriver>& d);

 private:
  void received(const char* event);
};

// Feeds the rider's "speed", "right" and "grounded" from the axes.
class AnimationDemoRider : public engine::Behaviour {
 public:
  float topSpeed = 120;  // "speed" at full "Vertical"
  void Update() override;
  static void describe(engine::Describer<AnimationDemoRider>& d);
};

void buildAnimationDemo(engine::Scene& scene);

}  // namespace content
