/*
 * Loads the scene named in DesiredLevelName when a collider whose object is tagged "Player" enters
 * the trigger; other colliders are ignored.
 */
#include "game/frontend/SimpleLevelTransition.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"

namespace game {

using namespace engine;

void SimpleLevelTransition::OnTriggerEnter(Collider& other) {
  if (other.object().compareTag("Player")) Application::loadLevel(DesiredLevelName);
}

void SimpleLevelTransition::describe(Describer<SimpleLevelTransition>& d) {
  d.field("DesiredLevelName", &SimpleLevelTransition::DesiredLevelName);
}

}  // namespace game
