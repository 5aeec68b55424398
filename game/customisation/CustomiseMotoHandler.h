#pragma once
// The customisation panel's handler: stores the wheelie style and height for the motorbikes to
// read when they start a wheelie, shows or hides the passenger of the followed motorbike, and
// recolours its rims and the shared exhaust smoke and nitro flame.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Material;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class BikeCameraFallow;
class BikeControl;

class CustomiseMotoHandler : public engine::Behaviour {
 public:
  static constexpr int kStyles = 8;

  std::shared_ptr<engine::Material> Smoke;        // exhaust smoke particles
  std::shared_ptr<engine::Material> Nitro;        // nitro flame particles
  engine::Handle<BikeCameraFallow> CamFalow;      // its playerCar is the motorbike customised
  engine::Handle<engine::Slider> TakcharkhHeigh;  // wheelie height, degrees
  // Wheelie styles 1 … 8 (8 picks one of the seven at random), one radio group.
  engine::Handle<engine::Toggle> Tak1, Tak2, Tak3, Tak4, Tak5, Tak6, Tak7, Tak8;

  // Every opening of the panel starts from style 1 and height 40.
  void Start() override;
  void OnEnable() override;

  // Bound to toggle Tak<inx>: stores the style while that toggle is on.
  void ToggleTakcharkh(int inx);
  // Bound to the slider: stores its value as the largest wheelie angle.
  void SliderTakcharkh();
  // Bound to the passenger button: shows or hides the followed bike's passenger; showing it
  // hides the passengers of the other bikes.
  void FriendActivator();
  void ChangeRingColor(engine::Color Col);
  void ChangeSmokeColor(engine::Color Col);
  void ChangeNitroColor(engine::Color Col);

  engine::Handle<engine::Toggle>& styleToggle(int inx);
  // Style 1 and height 40, stored and shown. Runs when the scene starts (the panel waits closed,
  // and a fresh install must have a wheelie before it is ever opened) and on every opening.
  void setUp();

  static void describe(engine::Describer<CustomiseMotoHandler>& d);

 private:
  BikeControl* target() const;
};

}  // namespace game
