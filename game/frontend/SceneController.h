#pragma once
// Level reset and quit: the level reloads a few seconds after the character dies, or at once on
// P, and Escape quits, each where the scene enables it.

#include "engine/core/Component.h"

namespace game {

class ThirdPersonController;

class SceneController : public engine::Behaviour {
 public:
  engine::Handle<ThirdPersonController> pl;  // the character, found at set-up (none in a menu)
  bool ResetLevelWhenPlayerDie = false;
  float SecondsToReset = 4;  // s of game time between the death and the reload
  bool ExitGameWhenPressEsc = false;
  bool ResetLevelWhenPressP = false;

  void Start() override;
  void Update() override;
  // Loads the active scene again, by its name.
  void ResetLevel();

  static void describe(engine::Describer<SceneController>& d);
};

}  // namespace game
