#pragma once
// A developer marker: a short ray along the object's forward axis and a cross at its position,
// drawn as debug lines while the debug overlay is shown.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class GizmoObject : public engine::Behaviour {
 public:
  engine::Color GColor{1, 1, 1, 1};
  float GSize = 1;  // scale of the marker

  void Update() override;

  static void describe(engine::Describer<GizmoObject>& d);
};

}  // namespace game
