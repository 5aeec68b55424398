#pragma once
// The on-foot character camera as the scene carries it: pivot (CamPivotController, follows the
// player and turns with the look input) → camera (the view). It becomes the scene's view; the
// free-fly debug camera stays available on its key.

#include "engine/core/Scene.h"

namespace game {
class CamPivotController;
}

namespace content {

// Name of the pivot object: boarding hides and shows it as the character camera.
inline constexpr const char* kCharacterCameraName = "CharacterCamera";
// Name of the rendering camera's object below the pivot.
inline constexpr const char* kCharacterCameraViewName = "CharacterCameraView";

// Builds the rig for the scene's player character (placed already) and makes it the view: every
// other camera of the scene is switched off, and the character aims through this one.
game::CamPivotController& addCharacterCamera(engine::Scene& scene);

}  // namespace content
