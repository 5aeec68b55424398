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
  // The finger with the pointer's id, found by id rather than by list position: once an earlier
  // finger lifts, positions shift. The mouse (negative id) or a finger no longer listed reads the
  // mouse position.
  Vec2 p = Input::mousePosition();
  if (PointerId >= 0)
    for (const Touch& t : Input::state().touches())
      if (t.fingerId == PointerId) p = t.position;
  TouchDistance = p - PointerOld;
  PointerOld = p;
}

void Touchfield::OnDisable() {
  Pressed = false;
  TouchDistance = Vec2(0, 0);
}

void Touchfield::describe(Describer<Touchfield>& d) {
  d.field("TouchDistance", &Touchfield::TouchDistance);
  d.field("PointerOld", &Touchfield::PointerOld);
  d.field("PointerId", &Touchfield::PointerId);
  d.field("Pressed", &Touchfield::Pressed);
}

}  // namespace game
