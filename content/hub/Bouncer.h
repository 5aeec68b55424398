#pragma once
// Throws the character that walks into this object's trigger up into the air: the trampolines and
// the bounce pad. Their ragdoll zone makes the body go limp; the throw is what it falls from.

#include "engine/core/Component.h"

namespace content {

class Bouncer : public engine::Behaviour {
 public:
  float launchSpeed = 7;  // m/s upward given to the character as it comes in

  void OnTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describer<Bouncer>& d) { d.field("launchSpeed", &Bouncer::launchSpeed); }
};

}  // namespace content
