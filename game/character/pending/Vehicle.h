#pragma once
// Placeholder until the kit vehicles land: the type of the character's vehicle-zone reference,
// with no behaviour. Replace with the real class (delete this file).

#include "engine/core/Component.h"

namespace game {

class Vehicle : public engine::Behaviour {
 public:
  static void describe(engine::Describer<Vehicle>&) {}
};

}  // namespace game
