#pragma once
// A plain camera that trails a target from a fixed world offset and looks at it: enough to watch
// the character in test worlds that have no character camera.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace content {

class ChaseView : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> target;
  engine::Vec3 offset{0.8f, 2.2f, -4.2f};  // m from the target, world axes
  float lookHeight = 1.1f;                 // m above the target's origin
  float followRate = 6;                    // per second

  void Start() override;
  void LateUpdate() override;
  static void describe(engine::Describer<ChaseView>& d);
};

}  // namespace content
