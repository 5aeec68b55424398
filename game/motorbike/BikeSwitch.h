#pragma once
// Hands a set of motorbikes to the riding HUD and lets every one of them take input.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class BikeSwitch : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::Transform>> Bikes;  // motorbike roots
  engine::Handle<engine::Transform> MyCamera;            // the object carrying the riding HUD

  // 0: the HUD follows each listed bike in turn (ending on the last) and all take input; any
  // other value does nothing.
  void CurrentBikeActive(int current);

  static void describe(engine::Describer<BikeSwitch>& d);
};

}  // namespace game
