/*
 * Forwards the whole pointer event to the showroom camera, and ignores drags while no camera is
 * bound.
 */
#include "game/cameras/Tarn_CarSelectionDrag.h"

#include "game/cameras/Tarn_CameraCarSelection.h"

namespace game {

void Tarn_CarSelectionDrag::OnDrag(const engine::PointerEventData& e) {
  if (Came) Came->OnDrag(e);
}

void Tarn_CarSelectionDrag::describe(engine::Describer<Tarn_CarSelectionDrag>& d) {
  d.field("Came", &Tarn_CarSelectionDrag::Came);
}

}  // namespace game
