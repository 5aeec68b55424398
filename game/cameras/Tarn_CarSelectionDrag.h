#pragma once
// The screen area whose drags orbit the showroom camera.

#include "engine/core/Component.h"
#include "engine/ui/Events.h"

namespace game {

class Tarn_CameraCarSelection;

class Tarn_CarSelectionDrag : public engine::Behaviour,
                              public engine::DragHandler,
                              public engine::InitializePotentialDragHandler {
 public:
  engine::Handle<Tarn_CameraCarSelection> Came;

  void OnDrag(const engine::PointerEventData& e) override;
  // The view follows the finger from its first pixel, with no drag threshold to cross.
  void OnInitializePotentialDrag(engine::PointerEventData& e) override { e.useDragThreshold = false; }

  static void describe(engine::Describer<Tarn_CarSelectionDrag>& d);
};

}  // namespace game
