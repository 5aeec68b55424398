/*
 * Turns the loading panel on at start and schedules, by the name registered in describe, the call
 * that turns it off kShownSeconds later.
 */
#include "game/frontend/DestroyAfterTimer.h"

namespace game {

using namespace engine;

void DestroyAfterTimer::Start() {
  LoadingPanel->setActive(true);
  invoke("HideLoadingPanel", kShownSeconds);
}

void DestroyAfterTimer::HideLoadingPanel() {
  if (LoadingPanel) LoadingPanel->setActive(false);
}

void DestroyAfterTimer::describe(Describer<DestroyAfterTimer>& d) {
  d.field("LoadingPanel", &DestroyAfterTimer::LoadingPanel);
  d.op("HideLoadingPanel", &DestroyAfterTimer::HideLoadingPanel);
}

}  // namespace game
