#pragma once
// Placeholder until the kit vehicles land: the type of the character's vehicle-zone reference,
// with only the kind of vehicle the character camera reads and the switch the ragdoll turns off,
// and no behaviour. Replace with the real class (delete this file).

#include "engine/core/Component.h"

namespace game {

class Vehicle : public engine::Behaviour {
 public:
  enum class VehicleType { Car = 0, Motorcycle = 1 };

  VehicleType TypeOfVehicle = VehicleType::Car;
  bool IsOn = false;  // the vehicle obeys its driver

  static void describe(engine::Describer<Vehicle>& d) {
    d.field("TypeOfVehicle", &Vehicle::TypeOfVehicle);
    d.field("IsOn", &Vehicle::IsOn);
  }
};

}  // namespace game
