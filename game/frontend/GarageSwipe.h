#pragma once
// The strip under the motorbike: a sideways swipe across it steps to the next motorbike (to the
// left) or the previous one (to the right).

#include "engine/core/Component.h"
#include "engine/ui/Events.h"

namespace game {

class GarageMenu;

class GarageSwipe : public engine::Behaviour, public engine::BeginDragHandler, public engine::EndDragHandler {
 public:
  engine::Handle<GarageMenu> Menu;
  float MinTravel = 80;  // pixels across before a swipe counts

  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;

  static void describe(engine::Describer<GarageSwipe>& d);
};

}  // namespace game
