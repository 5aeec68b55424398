#pragma once
// A drag area for turning the camera: how far its pointer moved since the previous frame.

#include "engine/core/Component.h"
#include "engine/ui/Events.h"

namespace game {

class Touchfield : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  // Measures the frame's drag before the input system reads it.
  static constexpr int kExecutionOrder = -110;

  engine::Vec2 TouchDistance{0};  // screen pixels since the previous frame; (0, 0) while not pressed
  engine::Vec2 PointerOld{0};     // pointer position at the previous frame
  int PointerId = 0;
  bool Pressed = false;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void Update() override;
  // A hidden field gets no pointer up: hiding releases it.
  void OnDisable() override;
  static void describe(engine::Describer<Touchfield>& d);
};

}  // namespace game
