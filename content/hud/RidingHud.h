#pragma once
// The riding HUD: speed, gear and a tachometer dial with its needle, and on the touch layout the
// riding controls (throttle, back, left, right, brake, boost, indicators, camera view, police
// lights, reset), each bound to the HUD component BikeCamera, which this puts on the follow
// camera's object.
//
// Boarding shows and hides `canvas` with the ride and, after giving the follow camera its
// motorbike, calls hud.SetTargett().

#include "engine/core/Scene.h"

namespace game {
class BikeCamera;
class BikeCameraFallow;
}  // namespace game

namespace content {

inline constexpr const char* kRidingHudCanvasName = "RidingHUD";
inline constexpr const char* kRidingTouchPanelName = "RidingTouchControls";

struct RidingHud {
  engine::SceneObject& canvas;
  game::BikeCamera& hud;
};

// Builds the HUD; mobile adds the touch controls. Without the flag, the layout follows the
// runtime's input (the desktop's --mobile makes the mouse a finger).
RidingHud addRidingHud(engine::Scene& scene, game::BikeCameraFallow& followCamera, bool mobile);
RidingHud addRidingHud(engine::Scene& scene, game::BikeCameraFallow& followCamera);

}  // namespace content
