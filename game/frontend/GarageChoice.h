#pragma once
// The garage's choices in a gameplay scene: at set-up every motorbike "Moto1" … "Moto5" takes its
// stored options, the exhaust smoke its stored colour, and the motorbike chosen last changes
// places with the one standing in the bay in front of the player.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace game {

class GarageChoice : public engine::Behaviour {
 public:
  // --- settings ---
  engine::Handle<engine::Transform> FrontBay;  // where the chosen motorbike is put
  std::shared_ptr<engine::Material> Smoke;     // the exhaust smoke every motorbike draws with

  // --- state ---
  int ChosenBike = 0;  // 1 … 5, read at set-up; 0 while none was chosen

  void Start() override;

  static void describe(engine::Describer<GarageChoice>& d);

 private:
  void bringToFrontBay(engine::SceneObject& chosen);
};

}  // namespace game
