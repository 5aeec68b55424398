#pragma once
// The on-foot HUD: a canvas with the crosshair, the weapon name and ammunition, the interaction
// prompt, the frame-rate counter and the message panel "MenssagesPanel", and the mobile panel
// with the joystick, the "Touch" look area and the seventeen named buttons; plus the object that
// carries the HUD manager and the input system.

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kHudManagerName = "GameManager";
inline constexpr const char* kHudCanvasName = "OnFootHUD";

// Builds the HUD; mobile picks the touch layout. Without the flag, the layout follows the
// runtime's input (the desktop's --mobile makes the mouse a finger). Returns the manager object.
engine::SceneObject& addOnFootHud(engine::Scene& scene, bool mobile);
engine::SceneObject& addOnFootHud(engine::Scene& scene);

}  // namespace content
