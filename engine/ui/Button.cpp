/*
 * Turns pointer events into press, release and click actions and keeps the target graphic's tint
 * in step. Presses are counted, not flagged, so with two pointers down the button stays pressed
 * until both are up.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = getComponent<Graphic>();
  showState();
}

void Button::OnDisable() {
  // A hidden button gets no pointer up: it lets go now, so nothing it holds (a throttle) stays held.
  const bool wasPressed = pressed();
  // Reset before the release actions run, so they find the button no longer pressed. They run once
  // here, however many pointers were down.
  pressCount_ = 0;
  if (wasPressed) invokeAll(onRelease);
}

// Repeated each frame because interactable and the tints are public fields that can change without
// a call.
void Button::Update() { showState(); }

void Button::showState() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  g->stateTint = !interactable ? disabledTint : pressed() ? pressedTint : Color::white();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  ++pressCount_;
  showState();
  invokeAll(onPress);
}

void Button::OnPointerUp(const PointerEventData&) {
  // Skips an up whose down was refused or already ended by OnDisable. Interactable is not checked,
  // so a button disabled while held still releases.
  if (pressCount_ == 0) return;
  --pressCount_;
  showState();
  invokeAll(onRelease);
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!interactable) return;
  invokeAll(onClick);
  // A copy, so a listener may change clickListeners during the loop.
  auto listeners = clickListeners;
  for (auto& f : listeners) f();
}

void Button::describe(Describer<Button>& d) {
  d.field("interactable", &Button::interactable);
  d.field("targetGraphic", &Button::targetGraphic);
  d.field("onClick", &Button::onClick);
  d.field("onPress", &Button::onPress);
  d.field("onRelease", &Button::onRelease);
}

}  // namespace engine
