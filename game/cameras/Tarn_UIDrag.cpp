/*
 * Hands the follow camera just the movement of the drag, not the whole event.
 */
#include "game/cameras/Tarn_UIDrag.h"

#include "game/cameras/BikeCameraFallow.h"

namespace game {

void Tarn_UIDrag::OnDrag(const engine::PointerEventData& e) { Came->OnDrag(e.delta); }

void Tarn_UIDrag::describe(engine::Describer<Tarn_UIDrag>& d) { d.field("Came", &Tarn_UIDrag::Came); }

}  // namespace game
