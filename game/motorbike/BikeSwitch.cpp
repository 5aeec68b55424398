/*
 * Points the HUD at the bikes by overwriting the same HUD fields on each pass of one loop, while
 * activeControl is set on each bike separately.
 */
#include "game/motorbike/BikeSwitch.h"

#include "engine/core/Transform.h"
#include "game/motorbike/BikeCamera.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

void BikeSwitch::describe(Describer<BikeSwitch>& d) {
  d.field("Bikes", &BikeSwitch::Bikes);
  d.field("MyCamera", &BikeSwitch::MyCamera);
  d.op("CurrentBikeActive", &BikeSwitch::CurrentBikeActive);
}

void BikeSwitch::CurrentBikeActive(int current) {
  // Leaving here comes before MyCamera is dereferenced, so that handle matters only for 0.
  if (current != 0) return;
  BikeCamera& hud = *MyCamera->object().getComponent<BikeCamera>();
  for (auto& root : Bikes) {
    BikeControl& bike = *root->object().getComponent<BikeControl>();
    hud.target = root;
    hud.Switch = 0;
    hud.cameraSwitchView = bike.bikeSetting.cameraSwitchView;
    hud.BikerMan = bike.bikeSetting.bikerMan;
    bike.activeControl = true;
  }
}

}  // namespace game
