#pragma once
// Foot placement of the character. Its behaviour comes with the foot-placement work; until then
// the component only marks that the character has one.

#include "engine/core/Component.h"

namespace game {

class KorvFootPlacement : public engine::Behaviour {
 public:
  static void describe(engine::Describer<KorvFootPlacement>&) {}
};

}  // namespace game
