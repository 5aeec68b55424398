#pragma once
// The screen area whose drags orbit the showroom camera.

#include "engine/core/Component.h"
#include "engine/ui/Events.h"

namespace game {

class Tarn_CameraCarSelection;

class Tarn_CarSelectionDrag : public engine::Behaviour, public engine::DragHandler {
 public:
  engine::Handle<Tarn_CameraCarSelection> Came;

  void OnDrag(const engine::PointerEventData& e) override;

  static void describe(engine::Describer<Tarn_CarSelectionDrag>& d);
};

}  // namespace game
