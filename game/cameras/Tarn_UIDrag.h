#pragma once
// A screen area whose drags orbit the follow camera's chase view.

#include "engine/core/Component.h"
#include "engine/ui/Events.h"

namespace game {

class BikeCameraFallow;

class Tarn_UIDrag : public engine::Behaviour, public engine::DragHandler {
 public:
  engine::Handle<BikeCameraFallow> Came;

  void OnDrag(const engine::PointerEventData& e) override;

  static void describe(engine::Describer<Tarn_UIDrag>& d);
};

}  // namespace game
