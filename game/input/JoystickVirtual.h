#pragma once
// The on-screen movement stick: a background whose rectangle is the input area and a knob.
// The background's pivot must sit at its lower-right corner for the mapping to read 0 at its
// centre and +-1 at its edges.

#include "engine/core/Component.h"
#include "engine/ui/Events.h"
#include "engine/ui/Image.h"

namespace game {

class JoystickVirtual : public engine::Behaviour,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::DragHandler,
                        public engine::InitializePotentialDragHandler {
 public:
  float JoystickMaxDistance = 0.45f;  // knob travel, fraction of the background's width and height
  engine::Handle<engine::Image> BackgroundImage;
  engine::Handle<engine::Image> JoystickImage;
  engine::Vec3 _inputVector{0};  // x horizontal, z vertical, y 0; length at most 1
  bool IsPressed = false;

  engine::Vec3 InputVector() const { return _inputVector; }
  // The stick's deflection, or the engine axis when the stick reads exactly 0.
  float Horizontal() const;
  float Vertical() const;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  // A hidden stick gets no pointer up: hiding lets it go back to rest.
  void OnDisable() override;
  // The knob follows the finger from the first movement, with no drag threshold.
  void OnInitializePotentialDrag(engine::PointerEventData& e) override;
  static void describe(engine::Describer<JoystickVirtual>& d);
};

}  // namespace game
