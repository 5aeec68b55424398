#pragma once
// One telescopic suspension part of a motorcycle model (a fork leg, a rear shock): after all
// frame updates it turns toward its wheel anchor, stretches to the anchor's distance and moves
// the anchor onto the wheel collider's pose.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class WheelCollider;
}

namespace game {

class MotorcycleSuspensionScaler : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> WheelTarget;  // the anchor the part aims at; nothing happens without it
  bool Scale = true;                              // stretch the part along its z axis
  float LenghtOffset = 0;                         // z scale per metre of distance to the anchor
  float MaxDistance = 0;                          // stretch only while distance x LenghtOffset is below; 0 no limit
  bool LookAt = true;                             // turn the part toward the anchor
  bool InvertLookAt = false;                      // point the part's z at the anchor instead of away from it
  float HeightOffset = 0;                         // m, shift of the aim point along the part's up
  engine::Handle<engine::WheelCollider> WheelColliderTarget;    // its pose places the anchor
  engine::Handle<engine::Transform> HandleBarForwardDirection;  // its forward is the anchor's offset axis
  float Offset = 0.1f;                                          // m, anchor offset along that axis

  void LateUpdate() override;

  static void describe(engine::Describer<MotorcycleSuspensionScaler>& d);
};

}  // namespace game
