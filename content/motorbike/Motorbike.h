#pragma once
// The rideable motorbike as designers author it: body, wheels, lights, sounds, effects and the
// points other components hang things on, with its tuning. Five of them park in the Hub.

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {
class Material;
}

namespace content {

// Tuning of the rigid body that carries the motorbike (designer data).
struct MotorbikeTuning {
  float mass = 800;  // kg, rider included
  // kg·m² about pitch, yaw and roll. Pitch is kept deliberately stiff: it damps the pitch and
  // bounce the suspension otherwise picks up at top speed.
  engine::Vec3 inertia{3500, 380, 110};
  float drag = 0.012f;      // linear damping, 1/s: sets the top speed
  float rideHeight = 1.0f;  // m from the ground to the root at rest (centre of mass 0.4 m up)
  float frontAxleZ = 1.0f;  // m ahead of the centre of mass
  float rearAxleZ = -0.4f;  // m behind it: the driven rear carries 70 % of the weight
};
// The tuning new motorbikes are built with; tuning tools may change it before building.
MotorbikeTuning& motorbikeTuning();

// A motorbike named `name` with body paint `colour`; `policeLights` adds the light bar that the
// police add-on switches.
engine::Prefab makeMotorbike(std::string name, engine::Color colour, bool policeLights = false);

// "Moto<n>" (n 1 … 5) as the game has it: its paint, and on Moto5 the police lights.
engine::Prefab makeMotorbike(int n);

// The exhaust smoke and nitro flame materials every motorbike draws with.
std::shared_ptr<engine::Material> motorbikeSmokeMaterial();
std::shared_ptr<engine::Material> motorbikeNitroMaterial();

// Places "Moto1".."Moto5" on "ParkingSpot1".."ParkingSpot5", or in a row at the origin when the
// scene has no spots.
void placeMotorbikes(engine::Scene& scene);

// The developer option --ride: once the scene is up, puts that motorbike on the test straight and
// boards it the way the player does (in scenes without boarding it switches the bike on, with its
// rider, sounds and brake lights, and follows it with a follow camera rig).
void addRideOption(engine::Runtime& rt, std::string motorbikeName);
// Why --ride cannot ride that name in this scene (one line naming the motorbikes there), or "".
std::string rideProblem(engine::Scene& scene, const std::string& motorbikeName);

}  // namespace content
