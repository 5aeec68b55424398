/*
 * With a zero offset the part's forward axis points away from the target, since the direction is
 * its own position minus the target's.
 */
#include "game/motorbike/RearLookAt.h"

#include "engine/core/Transform.h"

namespace game {

using namespace engine;

void RearLookAt::describe(Describer<RearLookAt>& d) {
  d.field("target", &RearLookAt::target);
  d.field("position", &RearLookAt::position);
}

void RearLookAt::Update() {
  Transform& t = transform();
  t.setLocalRotation(lookRotation(t.localPosition() - target->localPosition() + position));
}

}  // namespace game
