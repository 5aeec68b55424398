#pragma once
// "VehicleYard": a flat concrete yard to try the kit vehicles in. The player stands at the car's
// door, the kit motorcycle a few steps to the left; ahead a kicker under the car's left wheels rolls
// it over at speed, and further on, ahead of the motorcycle, a loop.

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kVehicleYardName = "VehicleYard";

void buildVehicleYard(engine::Scene& scene);

}  // namespace content
