#pragma once
// Placeholder until the character camera lands: the type of the character's camera-rig
// reference, with no behaviour. Replace with the real class (delete this file).

#include "engine/core/Component.h"

namespace game {

class CamPivotController : public engine::Behaviour {
 public:
  static void describe(engine::Describer<CamPivotController>&) {}
};

}  // namespace game
