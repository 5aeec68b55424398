/*
 * Eases the colour and scale of the on-screen buttons and the joystick towards a pressed or a
 * normal look. Start gathers the buttons and looks up their images once, and Update then moves
 * each image a fraction of the remaining way per frame. MobileButtons and ImageButtons are
 * parallel lists, so they must keep the same order.
 */
#include "game/input/MobileHUDAnimation.h"

#include "engine/core/Time.h"
#include "game/input/ButtonVirtual.h"
#include "game/input/JoystickVirtual.h"

namespace game {

using namespace engine;

namespace {
Color lerpColor(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
}  // namespace

void MobileHUDAnimation::Start() {
  // A list that was assigned, even an empty one, is kept as it is.
  if (!MobileButtonsAssigned) {
    MobileButtons.clear();
    for (ButtonVirtual* b : getComponentsInChildren<ButtonVirtual>(true)) MobileButtons.emplace_back(b);
    MobileButtonsAssigned = true;
  }
  ImageButtons.clear();
  // A missing button still adds an empty entry, which keeps both lists in step by index.
  for (auto& b : MobileButtons) ImageButtons.emplace_back(b ? b->getComponent<Image>() : nullptr);
  if (Joystick) _joystickimage = Joystick->getComponent<Image>();
  if (RunButton) _runbuttonimage = RunButton->getComponent<Image>();
}

// Starts from the image's current look, so a press that changes midway turns round without a jump.
void MobileHUDAnimation::ease(Image& image, bool pressed, float s) const {
  image.color = lerpColor(image.color, pressed ? PressedColor : NormalColor, s);
  const float target = pressed ? PressedScale : NormalScale;
  image.transform().setLocalScale(lerp(image.transform().localScale(), Vec3(target), s));
}

// With SimulationSpeed 3, a 0.02 s frame gives s = 0.06. A frame of a third of a second or more
// clamps to 1 and lands on the target.
void MobileHUDAnimation::Update() {
  // Unscaled, so the controls still answer during slow motion and pause.
  const float s = clamp01(SimulationSpeed * Time::unscaledDeltaTime());
  for (size_t i = 0; i < MobileButtons.size() && i < ImageButtons.size(); ++i) {
    ButtonVirtual* b = MobileButtons[i].get();
    Image* image = ImageButtons[i].get();
    // The pickup button's image is left alone here.
    if (!b || !image || image == PickupButton.get()) continue;
    ease(*image, b->IsPressedVisual, s);
  }
  if (Joystick && _joystickimage) ease(*_joystickimage, Joystick->IsPressed, s);
}

void MobileHUDAnimation::describe(Describer<MobileHUDAnimation>& d) {
  d.field("SimulationSpeed", &MobileHUDAnimation::SimulationSpeed);
  d.field("NormalColor", &MobileHUDAnimation::NormalColor);
  d.field("PressedColor", &MobileHUDAnimation::PressedColor);
  d.field("NormalScale", &MobileHUDAnimation::NormalScale);
  d.field("PressedScale", &MobileHUDAnimation::PressedScale);
  d.field("Joystick", &MobileHUDAnimation::Joystick);
  d.field("RunButton", &MobileHUDAnimation::RunButton);
  d.field("RunButtonRight", &MobileHUDAnimation::RunButtonRight);
  d.field("PickupButton", &MobileHUDAnimation::PickupButton);
  d.field("_runbuttonimage", &MobileHUDAnimation::_runbuttonimage);
  d.field("_joystickimage", &MobileHUDAnimation::_joystickimage);
  d.field("MobileButtons", &MobileHUDAnimation::MobileButtons);
  d.field("MobileButtonsAssigned", &MobileHUDAnimation::MobileButtonsAssigned);
  d.field("ImageButtons", &MobileHUDAnimation::ImageButtons);
}

}  // namespace game
