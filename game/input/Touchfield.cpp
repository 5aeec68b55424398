#include "game/input/Touchfield.h"

#include "engine/input/Input.h"

namespace game {

using namespace engine;

void Touchfield::OnPointerDown(const PointerEventData& e) {
  Pressed = true;
  PointerId = e.pointerId;
  PointerOld = e.position;
}

void Touchfield::OnPointerUp(const PointerEventData&) { Pressed = false; }

void Touchfield::Update() {
  if (!Pressed) {
    TouchDistance = Vec2(0, 0);
    return;
  }
  // The pointer id indexes the touch list; the mouse (negative ids) or an index past the list
  // reads the mouse position.
  Vec2 p = PointerId >= 0 && PointerId < Input::touchCount() ? Input::getTouch(PointerId).position
                                                               : Input::mousePosition();
  TouchDistance = p - PointerOld;
  PointerOld = p;
}

void Touchfield::describe(Describer<Touchfield>& d) {
  d.field("TouchDistance", &Touchfield::TouchDistance);
  d.field("PointerOld", &Touchfield::PointerOld);
  d.field("PointerId", &Touchfield::PointerId);
  d.field("Pressed", &Touchfield::Pressed);
}

}  // namespace game
