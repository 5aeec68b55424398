#pragma once
// The character's ragdoll. Its behaviour comes with the ragdoll work; until then the component
// only marks that the character has one.

#include "engine/core/Component.h"

namespace game {

class AdvancedRagdollController : public engine::Behaviour {
 public:
  static void describe(engine::Describer<AdvancedRagdollController>&) {}
};

}  // namespace game
