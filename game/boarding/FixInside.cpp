#include "game/boarding/FixInside.h"

#include "engine/physics/Collider.h"

namespace game {

using namespace engine;

void FixInside::OnTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  // Only the position: the character keeps its heading.
  Playerr->transform().setPosition(PlayerPlace->position());
}

void FixInside::describe(Describer<FixInside>& d) {
  d.field("Playerr", &FixInside::Playerr);
  d.field("PlayerPlace", &FixInside::PlayerPlace);
}

}  // namespace game
