#pragma once
// A zone that puts the player back at a set place when the player enters it (a fall out of
// the play area, a closed-off corner).

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class FixInside : public engine::Behaviour {
 public:
  engine::Handle<engine::SceneObject> Playerr;    // the character
  engine::Handle<engine::Transform> PlayerPlace;  // where it is put back

  void OnTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describer<FixInside>& d);
};

}  // namespace game
