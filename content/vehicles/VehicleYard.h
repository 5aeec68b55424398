#pragma once
// "VehicleYard": a flat concrete yard to try the kit vehicles in. The player stands at the car's
// door, the kit motorcycle a few steps to the left; ahead a narrow ramp under the left wheels rolls the car onto
// its side, and further on a loop.

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kVehicleYardName = "VehicleYard";

void buildVehicleYard(engine::Scene& scene);

}  // namespace content
