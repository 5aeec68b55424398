#pragma once
// Tints and scales the on-screen buttons and the joystick while they are pressed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class JoystickVirtual;
class ButtonVirtual;

class MobileHUDAnimation : public engine::Behaviour {
 public:
  float SimulationSpeed = 3;  // easing rate per second (unscaled time)
  engine::Color NormalColor{1, 1, 1, 0.5f};
  engine::Color PressedColor{1, 1, 1, 1};
  float NormalScale = 1;
  float PressedScale = 1.15f;
  engine::Handle<JoystickVirtual> Joystick;
  engine::Handle<engine::Image> RunButton;
  engine::Handle<engine::Image> RunButtonRight;
  engine::Handle<engine::Image> PickupButton;
  engine::Handle<engine::Image> _runbuttonimage;
  engine::Handle<engine::Image> _joystickimage;
  std::vector<engine::Handle<ButtonVirtual>> MobileButtons;
  // Whether MobileButtons was assigned (possibly empty); unassigned, set-up collects every button below.
  bool MobileButtonsAssigned = false;
  std::vector<engine::Handle<engine::Image>> ImageButtons;

  void Start() override;
  void Update() override;
  static void describe(engine::Describer<MobileHUDAnimation>& d);

 private:
  void ease(engine::Image& image, bool pressed, float s) const;
};

}  // namespace game
