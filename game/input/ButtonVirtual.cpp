/*
 * Turns pointer events into a held state and short-lived edges. The pointer handlers set the flags
 * at once and start a routine that drops the edge at the end of the frame, while hiding raises an
 * edge that waits for ReleaseSeen instead.
 */
#include "game/input/ButtonVirtual.h"

namespace game {

using namespace engine;

void ButtonVirtual::OnPointerDown(const PointerEventData&) {
  releasedByHiding_ = false;
  IsPressed = true;
  IsPressedVisual = true;
  IsPressedDown = true;
  IsPressedUp = false;
  // Each press clears its own edge; an earlier routine is left running.
  startRoutine(clearDownAtEndOfFrame());
}

void ButtonVirtual::OnPointerUp(const PointerEventData&) {
  IsPressed = false;
  IsPressedVisual = false;
  IsPressedDown = false;
  IsPressedUp = true;
  startRoutine(clearUpAtEndOfFrame());
}

void ButtonVirtual::OnDisable() {
  // Read before the flags are cleared: a button hidden while not held must raise no release.
  const bool wasHeld = IsPressed;
  IsPressed = false;
  IsPressedVisual = false;
  IsPressedDown = false;
  IsPressedUp = wasHeld;
  releasedByHiding_ = wasHeld;
}

void ButtonVirtual::ReleaseSeen() {
  // Leaves a release raised by a pointer up to that event's own routine.
  if (!releasedByHiding_) return;
  releasedByHiding_ = false;
  IsPressedUp = false;
}

Routine ButtonVirtual::clearDownAtEndOfFrame() {
  co_await endOfFrame();
  IsPressedDown = false;
}

Routine ButtonVirtual::clearUpAtEndOfFrame() {
  co_await endOfFrame();
  IsPressedUp = false;
}

void ButtonVirtual::describe(Describer<ButtonVirtual>& d) {
  d.field("IsPressed", &ButtonVirtual::IsPressed);
  d.field("IsPressedVisual", &ButtonVirtual::IsPressedVisual);
  d.field("IsPressedDown", &ButtonVirtual::IsPressedDown);
  d.field("IsPressedUp", &ButtonVirtual::IsPressedUp);
}

}  // namespace game
