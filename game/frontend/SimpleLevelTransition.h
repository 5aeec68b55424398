#pragma once
// A level change: the character walking into this object's trigger loads another scene.

#include <string>

#include "engine/core/Component.h"

namespace game {

class SimpleLevelTransition : public engine::Behaviour {
 public:
  std::string DesiredLevelName = "Hub";  // the scene to load

  void OnTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describer<SimpleLevelTransition>& d);
};

}  // namespace game
