#pragma once
// A button's way into another scene: shows the loading panel over the frame it is pressed in,
// then loads the scene by name once the frame is drawn.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class LevelLoader : public engine::Behaviour {
 public:
  std::string SceneName = "Hub";                     // the scene to load
  engine::Handle<engine::SceneObject> LoadingPanel;  // shown while the next scene is built; optional

  void Load();

  static void describe(engine::Describer<LevelLoader>& d);
};

}  // namespace game
