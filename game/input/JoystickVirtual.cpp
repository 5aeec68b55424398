/*
 * Turns the finger's place on the background into a direction and moves the knob to match. A
 * pointer down is handled as a drag, so a touch deflects the stick before the finger moves. Each
 * drag works from the current position alone, and release or hiding returns the vector and knob to
 * rest.
 */
#include "game/input/JoystickVirtual.h"

#include "engine/input/Input.h"
#include "engine/ui/Rect.h"

namespace game {

using namespace engine;

float JoystickVirtual::Horizontal() const {
  return _inputVector.x != 0 ? _inputVector.x : Input::getAxis("Horizontal");
}

float JoystickVirtual::Vertical() const { return _inputVector.z != 0 ? _inputVector.z : Input::getAxis("Vertical"); }

void JoystickVirtual::OnPointerDown(const PointerEventData& e) {
  IsPressed = true;
  OnDrag(e);
}

void JoystickVirtual::OnDrag(const PointerEventData& e) {
  RectTransform& background = BackgroundImage->rectTransform();
  Vec2 local;
  // A point that cannot be mapped leaves the last vector and knob position in place.
  if (!screenPointToLocalPointInRectangle(background, e.position, e.pressEventCamera.get(), local)) return;
  const Vec2 size = background.sizeDelta;
  const float u = local.x / size.x;
  const float v = local.y / size.y;
  // With the pivot at the lower-right corner, the centre gives u = -0.5 and v = 0.5, hence 0 on
  // both axes.
  _inputVector = Vec3(2 * u + 1, 0, 2 * v - 1);
  // Limits diagonals: a corner's (1, 1) becomes about (0.71, 0.71).
  if (glm::length(_inputVector) > 1) _inputVector = glm::normalize(_inputVector);
  JoystickImage->rectTransform().anchoredPosition =
      Vec2(_inputVector.x * size.x * JoystickMaxDistance, _inputVector.z * size.y * JoystickMaxDistance);
}

void JoystickVirtual::OnPointerUp(const PointerEventData&) {
  IsPressed = false;
  _inputVector = Vec3(0);
  JoystickImage->rectTransform().anchoredPosition = Vec2(0, 0);
}

void JoystickVirtual::OnDisable() {
  IsPressed = false;
  _inputVector = Vec3(0);
  if (JoystickImage) JoystickImage->rectTransform().anchoredPosition = Vec2(0, 0);
}

void JoystickVirtual::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void JoystickVirtual::describe(Describer<JoystickVirtual>& d) {
  d.field("JoystickMaxDistance", &JoystickVirtual::JoystickMaxDistance);
  d.field("BackgroundImage", &JoystickVirtual::BackgroundImage);
  d.field("JoystickImage", &JoystickVirtual::JoystickImage);
  d.field("_inputVector", &JoystickVirtual::_inputVector);
  d.field("IsPressed", &JoystickVirtual::IsPressed);
}

}  // namespace game
