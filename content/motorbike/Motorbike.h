#pragma once
// The rideable motorbike as designers author it: body, wheels, lights, sounds, effects and the
// points other components hang things on, with its tuning. Five of them park in the Hub.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "game/motorbike/BikeControl.h"

namespace engine {
class Material;
}

namespace content {

// Tuning of the rigid body that carries the motorbike (designer data).
struct MotorbikeTuning {
  float mass = 800;  // kg, rider included
  // kg·m² about pitch, yaw and roll. Pitch is kept deliberately stiff: it damps the pitch and
  // bounce the suspension otherwise picks up at top speed. Yaw is a real bike's: the grounded
  // bike's strong angular drag brakes a turn in proportion to it.
  engine::Vec3 inertia{3500, 200, 110};
  float drag = 0.012f;      // linear damping, 1/s: sets the top speed
  float rideHeight = 1.0f;  // m from the ground to the root at rest (centre of mass 0.4 m up)
  float frontAxleZ = 0.8f;  // m ahead of the centre of mass
  float rearAxleZ = -0.6f;  // m behind it: the driven rear carries 57 % of the weight
  // The drive and brakes the bikes are set up with (BikeControl::BikeSetting).
  float bikePower = 120;     // torque factor without boost
  float shiftPower = 150;    // torque factor during boost
  float shiftThrust = 2800;  // N of nitro push during boost (about 0.35 g)
  float brakePower = 8000;   // N·m on a braking wheel
  float stiffness = 1.1f;    // tyre friction stiffness: a sports tyre grips a little over 1 g
  // kg per wheel, for its spin inertia: a real wheel's, so the engine moves the bike rather than
  // spinning two flywheels up with it.
  float wheelMass = 40;
  std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};  // index 0 is reverse
  // Degrees of front wheel at full lock, and the speed divisor of the steering: past its peak
  // slip a front tyre only pushes the bike wide, so the lock keeps it near the peak.
  float maxSteerAngle = 20;
  float maxTurn = 2.25f;   // lean degrees per handlebar degree at full speed: 45 degrees at full lock
  float leanFromTurn = 1;  // the lean shown is the lean the turn needs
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

// The input source of the scene's motorbikes: the on-screen controls when the scene plays the
// touch layout (its HUD manager's switch, or the desktop's --mobile where the scene has none),
// else the keyboard and gamepad. The one place this is decided.
game::BikeControl::ControlMode motorbikeControlMode(engine::Scene& scene);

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
