#include "game/frontend/GarageSwipe.h"

#include <cmath>

#include "game/frontend/GarageMenu.h"

namespace game {

using namespace engine;

void GarageSwipe::OnBeginDrag(const PointerEventData&) {}

void GarageSwipe::OnEndDrag(const PointerEventData& e) {
  if (!Menu) return;
  const Vec2 travel = e.position - e.pressPosition;
  // Mostly sideways and far enough; a short or slanting drag is no swipe.
  if (std::abs(travel.x) < MinTravel || std::abs(travel.x) < std::abs(travel.y) * 2) return;
  if (travel.x < 0)
    Menu->NextBike();
  else
    Menu->PreviousBike();
}

void GarageSwipe::describe(Describer<GarageSwipe>& d) {
  d.field("Menu", &GarageSwipe::Menu);
  d.field("MinTravel", &GarageSwipe::MinTravel);
}

}  // namespace game
