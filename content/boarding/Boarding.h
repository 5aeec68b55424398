#pragma once
// Boarding as a scene carries it: the handler with one EnterAndExitMoto per motorbike, the
// follow camera rig and the riding controls (shown while riding), the on-foot boarding prompt
// and enter button, the customisation panel, teleport and recover points and the fall catcher.

#include <functional>

#include "engine/core/Scene.h"

namespace engine {
class Transform;
}

namespace game {
class BikeCameraFallow;
class CustomiseMotoHandler;
class EnterExitMotoHandler;
class TelportToThis;
}  // namespace game

namespace content {

inline constexpr const char* kBoardingHandlerName = "MotoHandler";
inline constexpr const char* kRidingControlsName = "RidingControls";
inline constexpr const char* kCustomisePanelName = "CustomisePanel";
inline constexpr const char* kBoardingHudName = "BoardingHUD";

// What the scene gives boarding: the objects hidden while riding, and the riding HUD shown
// while riding. The HUD is made for the follow camera boarding makes; without a maker the riding
// controls' own canvas stands in for it.
struct BoardingScene {
  struct RidingHud {
    engine::SceneObject* canvas = nullptr;
    engine::Behaviour* hud = nullptr;  // re-reads the follow camera's target after each boarding
  };
  engine::SceneObject* onFootHud = nullptr;
  engine::SceneObject* characterCamera = nullptr;
  std::function<RidingHud(game::BikeCameraFallow& follow)> makeRidingHud;
};

struct Boarding {
  game::EnterExitMotoHandler* handler = nullptr;
  game::BikeCameraFallow* follow = nullptr;
  engine::SceneObject* ridingHud = nullptr;
  game::CustomiseMotoHandler* customise = nullptr;
  game::TelportToThis* teleport = nullptr;  // the long straight's start; null without one
  game::TelportToThis* recover = nullptr;   // in front of the parking bays; null without them
};

// Wires boarding for "Moto1" … "Moto5" of the scene; call after the motorbikes, the character
// and the on-foot HUD exist.
Boarding addBoarding(engine::Scene& scene, const BoardingScene& parts);

// The riding-side controls (leave, customise, teleport, recover) under `parent`, so that the
// riding HUD can host them; teleport and recover may be null. Returns the group's object.
engine::SceneObject& addRidingControls(engine::Transform& parent, game::EnterExitMotoHandler& handler,
                                       engine::SceneObject& customisePanel, game::TelportToThis* teleport,
                                       game::TelportToThis* recover);

// The customisation panel under `parent`, hidden; it customises the follow camera's motorbike.
game::CustomiseMotoHandler& addCustomisationPanel(engine::Transform& parent, game::BikeCameraFallow& follow);

}  // namespace content
