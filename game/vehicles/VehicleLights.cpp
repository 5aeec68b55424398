/*
 * Copies the vehicle's driven and braking state onto two lamp lists every frame, switching only
 * the objects whose state differs.
 */
#include "game/vehicles/VehicleLights.h"

#include "game/vehicles/Vehicle.h"

namespace game {

using namespace engine;

namespace {
void show(std::vector<Handle<SceneObject>>& objects, bool on) {
  for (Handle<SceneObject>& o : objects)
    if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void VehicleLights::Start() {
  if (!vehicle) vehicle = getComponent<Vehicle>();
  // Sets the lamps at once, so they do not keep their scene state until the first Update.
  Update();
}

void VehicleLights::Update() {
  const Vehicle* v = vehicle.get();
  HeadLightsOn = v && v->IsOn;
  // The vehicle reads its brake input even when parked, so the driven flag must gate it; that flag
  // also keeps a null v from being read.
  BrakeLightsOn = HeadLightsOn && v->_break;
  show(HeadLights, HeadLightsOn);
  show(BrakeLights, BrakeLightsOn);
}

void VehicleLights::describe(Describer<VehicleLights>& d) {
  d.field("vehicle", &VehicleLights::vehicle);
  d.field("HeadLights", &VehicleLights::HeadLights);
  d.field("BrakeLights", &VehicleLights::BrakeLights);
  d.field("HeadLightsOn", &VehicleLights::HeadLightsOn);
  d.field("BrakeLightsOn", &VehicleLights::BrakeLightsOn);
}

}  // namespace game
