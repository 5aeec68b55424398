/*
 * Turns on the optional loading panel, then asks the runtime for the scene called SceneName, and
 * logs an error if that call reports failure.
 */
#include "game/frontend/LevelLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

using namespace engine;

void LevelLoader::Load() {
  if (LoadingPanel) LoadingPanel->setActive(true);
  if (!scene().runtime().loadScene(SceneName)) Log::error("LevelLoader: no scene named " + SceneName);
}

void LevelLoader::describe(Describer<LevelLoader>& d) {
  d.field("SceneName", &LevelLoader::SceneName);
  d.field("LoadingPanel", &LevelLoader::LoadingPanel);
  d.op("Load", &LevelLoader::Load);
}

}  // namespace game
