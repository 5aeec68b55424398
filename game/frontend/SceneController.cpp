/*
 * Polls the keys for quitting and restarting, and restarts the level some time after the
 * character's death, each only if its flag is set.
 */
#include "game/frontend/SceneController.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/character/ThirdPersonController.h"

namespace game {

using namespace engine;

void SceneController::Start() { pl = scene().findObjectOfType<ThirdPersonController>(); }

// IsDead can stay true for many frames, so a reset already waiting is checked for before another
// is scheduled.
void SceneController::Update() {
  if (Input::getKeyDown(Key::Escape) && ExitGameWhenPressEsc) Application::quit();
  if (Input::getKeyDown(Key::P) && ResetLevelWhenPressP) ResetLevel();
  // A scene without a character (a menu) has no death to wait for.
  if (pl && pl->IsDead && !isInvoking("ResetLevel") && ResetLevelWhenPlayerDie) invoke("ResetLevel", SecondsToReset);
}

// Reloads whichever level is current; the delayed call finds it by the name registered in
// describe.
void SceneController::ResetLevel() { Application::loadLevel(Application::loadedLevelName()); }

void SceneController::describe(Describer<SceneController>& d) {
  using S = SceneController;
  d.field("pl", &S::pl);
  d.field("ResetLevelWhenPlayerDie", &S::ResetLevelWhenPlayerDie);
  d.field("SecondsToReset", &S::SecondsToReset);
  d.field("ExitGameWhenPressEsc", &S::ExitGameWhenPressEsc);
  d.field("ResetLevelWhenPressP", &S::ResetLevelWhenPressP);
  d.op("ResetLevel", &S::ResetLevel);
}

}  // namespace game
