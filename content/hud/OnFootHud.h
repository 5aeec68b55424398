#pragma once
// The on-foot HUD: a canvas with the crosshair, the weapon name and ammunition, the interaction
// prompt, the frame-rate counter and the message panel "MenssagesPanel", and the mobile panel
// with the joystick, the "Touch" look area and the seventeen named buttons; plus the object that
// carries the HUD manager and the input system.

#include <string>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace content {

inline constexpr const char* kHudManagerName = "GameManager";
inline constexpr const char* kHudCanvasName = "OnFootHUD";

// Builds the HUD; mobile picks the touch layout. Without the flag, the layout follows the
// runtime's input (the desktop's --mobile makes the mouse a finger). Returns the manager object.
engine::SceneObject& addOnFootHud(engine::Scene& scene, bool mobile);
engine::SceneObject& addOnFootHud(engine::Scene& scene);

// Where every way in (a kit vehicle, a motorbike) puts its enter button on the touch layout:
// centre, canvas units from the lower-right corner of a canvas 1080 units tall.
inline constexpr engine::Vec2 kEnterSlot{-160, 660};

// Prompts sit in the top half of the screen, centred, clear of the character below the middle
// and of the message panel at the top; each slot is this many canvas units below the top edge.
inline constexpr float kPromptSlotFromTop = 250;
inline constexpr float kSecondPromptSlotFromTop = 345;
// A prompt: its text on a dark backing that shows while the text says something. Returns the
// text for the prompt's owner to write.
engine::Text& addPrompt(engine::Transform& parent, const std::string& name, float fromTop);

}  // namespace content
