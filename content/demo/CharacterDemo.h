#pragma once
// A small ground with the player character, the on-foot HUD, a message trigger at the spawn and
// a camera behind the character: the place to see and script the character's input and HUD
// before it stands in the Hub.

#include "engine/core/Scene.h"

namespace content {

void buildCharacterDemo(engine::Scene& scene);

}  // namespace content
