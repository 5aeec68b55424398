#pragma once
// The rideable motorbike as designers author it: body, wheels, lights, sounds, effects and the
// points other components hang things on, with its tuning. Five of them park in the Hub.

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace content {

// Tuning of the rigid body that carries the motorbike (designer data).
struct MotorbikeTuning {
  float mass = 1000;                        // kg, rider included
  engine::Vec3 inertia{420, 380, 110};      // kg·m² about pitch, yaw and roll
  float drag = 0.02f;                       // linear damping, 1/s
  float rideHeight = 1.05f;                 // m from the ground to the root at rest
};
const MotorbikeTuning& motorbikeTuning();

// A motorbike named `name` with body paint `colour`; `policeLights` adds the light bar that the
// police add-on switches.
engine::Prefab makeMotorbike(std::string name, engine::Color colour, bool policeLights = false);

// Places "Moto1".."Moto5" on "ParkingSpot1".."ParkingSpot5", or in a row at the origin when the
// scene has no spots.
void placeMotorbikes(engine::Scene& scene);

// The developer option --ride: once the scene is up, enables that motorbike with activeControl on,
// shows its rider, sounds and brake lights, and follows it with a simple chase view.
void addRideOption(engine::Runtime& rt, std::string motorbikeName);

}  // namespace content
