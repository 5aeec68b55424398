#pragma once
// The lamps of a kit vehicle: the head lamps burn while it is driven, the brake lamps while the
// driver brakes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class Vehicle;

class VehicleLights : public engine::Behaviour {
 public:
  engine::Handle<Vehicle> vehicle;                               // the vehicle on this object when empty
  std::vector<engine::Handle<engine::SceneObject>> HeadLights;   // shown while driven
  std::vector<engine::Handle<engine::SceneObject>> BrakeLights;  // shown while braking

  bool HeadLightsOn = false;   // the head lamps are lit
  bool BrakeLightsOn = false;  // the brake lamps are lit

  void Start() override;
  void Update() override;

  static void describe(engine::Describer<VehicleLights>& d);
};

}  // namespace game
