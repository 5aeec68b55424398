#pragma once
// The character kit's vehicles as designers author them: a small car and a kit motorcycle (a
// scrambler with telescopic forks and twin rear shocks, unlike the five motorbikes), each with
// its entry zone, seat, driving IK targets and overturn check, parked in the Hub's car park.

#include <string>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace content {

inline constexpr const char* kKitCarName = "KitCar";
inline constexpr const char* kKitMotorcycleName = "KitMotorcycle";
// The object the kit vehicles park at when a scene has it (the Hub's car park).
inline constexpr const char* kCarParkName = "CarPark";

engine::Prefab makeKitCar(std::string name, engine::Color paint);
engine::Prefab makeKitMotorcycle(std::string name, engine::Color paint);

// Parks "KitCar" and "KitMotorcycle" side by side in the scene's "CarPark", facing its sign and
// the road, or at the origin when the scene has none.
void placeKitVehicles(engine::Scene& scene);

}  // namespace content
