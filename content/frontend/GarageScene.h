#pragma once
// The front end's scene "Garage", where the game starts: the language panel on the first start,
// then the title over a lit turntable; "SELECT" opens the garage, where the showroom camera circles
// the motorbike on the turntable and the player steps through the five, customises one and drives
// it into the Hub.

#include "engine/core/Scene.h"

namespace game {
class GarageMenu;
class SelectLanguageBehavior;
class Tarn_CameraCarSelection;
}  // namespace game

namespace content {

inline constexpr const char* kGarageSceneName = "Garage";

void buildGarageScene(engine::Scene& scene);

// The garage's interface over a showroom camera (GarageUi.cpp); the menu and language components
// live on the returned objects.
struct GarageUi {
  game::GarageMenu& menu;
  game::SelectLanguageBehavior& language;
};
GarageUi addGarageUi(engine::Scene& scene, game::Tarn_CameraCarSelection& camera);

}  // namespace content
