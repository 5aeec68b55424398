#pragma once
// Placeholder until the weapons subsystem lands: the hand-pose set on the weapon pivot, holding
// no poses yet. Replace with the real class (delete this file).

#include "engine/core/Component.h"

namespace game {

class WeaponAimRotationCenter : public engine::Behaviour {
 public:
  static void describe(engine::Describer<WeaponAimRotationCenter>&) {}
};

}  // namespace game
