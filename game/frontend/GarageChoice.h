#pragma once
// The garage's choices in a gameplay scene: when the scene wakes, every motorbike "Moto1" … "Moto5"
// takes its stored options, the exhaust smoke its stored colour, and the motorbike chosen last
// changes places with the one standing in the bay in front of the player. It is made after the
// motorbikes, so it wakes after them and before the first frame (and any developer shortcut).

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
  int ChosenBike = 0;  // 1 … 5, read when the scene wakes; 0 while none was chosen

  void Awake() override;

  static void describe(engine::Describer<GarageChoice>& d);

 private:
  void bringToFrontBay(engine::SceneObject& chosen);
};

}  // namespace game
