#pragma once
// "CharacterCameraWall": the player beside a slanting wall that cuts through the camera's line, a
// trigger volume in that line and a few posts ahead, for watching the character camera pull in
// front of the wall (and not in front of the trigger) and swing round with the mouse.

#include "engine/core/Scene.h"

namespace content {

void buildCharacterCameraWall(engine::Scene& scene);

}  // namespace content
