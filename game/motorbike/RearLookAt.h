#pragma once
// Keeps a part pointing along the line from another part (plus an offset), in their parent's
// space: a shock absorber between swingarm and frame, a chain guide.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace game {

class RearLookAt : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> target;
  engine::Vec3 position{0};  // offset added to the line, local

  void Update() override;

  static void describe(engine::Describer<RearLookAt>& d);
};

}  // namespace game
