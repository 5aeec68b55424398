#pragma once
// The game's scenes by name.

#include "engine/core/Scene.h"

namespace content {

void registerScenes(engine::SceneRegistry& registry);

}  // namespace content
