#pragma once
// Parts the kit vehicles are built from: shaped bodies from side outlines, wheels, lamps, the
// entry zone and the engine and tyre sound set.

#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class WheelCollider;
}
namespace game {
class Vehicle;
class VehicleLights;
}  // namespace game

namespace content::kit {

using engine::Quat;
using engine::SceneObject;

// A child at a local pose.
SceneObject& child(SceneObject& parent, const std::string& name, Vec3 localPos, Quat localRot = Quat(1, 0, 0, 0));
// A box-shaped part: a child scaled to `size` drawing the unit box.
SceneObject& block(SceneObject& parent, const std::string& name, Vec3 localPos, Vec3 size,
                   std::shared_ptr<engine::Material> material, Quat localRot = Quat(1, 0, 0, 0));
// A round part: a cylinder of `radius` and `length` along the child's local axis (0 x, 1 y, 2 z).
SceneObject& rod(SceneObject& parent, const std::string& name, Vec3 localPos, float radius, float length, int axis,
                 std::shared_ptr<engine::Material> material, Quat localRot = Quat(1, 0, 0, 0));

// A solid of a convex outline in the side plane (points (z, y), in order round it), extruded across
// x from x0 to x1, with outward faces, added to `g`.
void addSideProfile(Geometry& g, const std::vector<Vec2>& outlineZY, float x0, float x1, Color color);
std::shared_ptr<engine::Mesh> meshOf(const Geometry& g);

// Suspension and tyre of one wheel.
struct WheelTuning {
  float radius = 0.32f;    // m
  float mass = 20;         // kg, spin inertia
  float travel = 0.2f;     // m of suspension
  float spring = 35000;    // N/m
  float damper = 4500;     // N s/m
  float forwardGrip = 1;   // friction curve stiffness along the tyre
  float sidewaysGrip = 1;  // and across it
};
// A wheel collider on its own child (on the vehicle's layer, so its ray never meets the vehicle's
// collider copy) at the wheel centre at full compression.
engine::WheelCollider& wheelCollider(SceneObject& root, const std::string& name, Vec3 localTop, const WheelTuning& t);
// The wheel the player sees, turned each frame to the wheel collider's pose: tyre, rim and hub.
SceneObject& wheelVisual(SceneObject& root, const std::string& name, float radius, float width,
                         std::shared_ptr<engine::Material> rim);

// A lamp the lights component switches: an object with a glowing face and a light.
SceneObject& lamp(SceneObject& parent, const std::string& name, Vec3 localPos, Vec3 faceSize, Color colour,
                  float intensity, float range, bool spot);

// The trigger the character gets in from: tagged "VehicleArea", invisible to rays. It should stay
// clear of the ground: a trigger riding a body is tested against every ground triangle it touches.
void addEntryZone(SceneObject& root, Vec3 centre, Vec3 size);

// Engine loops and tyre sounds on a "Sounds" child, mixed by a VehicleSound for the vehicle.
struct EngineVoice {
  float revSpeed = 30;    // m/s at the highest revs
  float lowPitch = 0.7f;  // at idle
  float highPitch = 1.5f;
};
void addVehicleSounds(SceneObject& root, Vec3 localPos, const EngineVoice& voice);

// Shared materials of the kit vehicles.
struct KitMaterials {
  std::shared_ptr<engine::Material> bodyPaint;  // white: the body meshes carry their colours
  std::shared_ptr<engine::Material> rubber, metal, chrome, plastic, seat, glass, lampOff, redLens;
};
const KitMaterials& kitMaterials();

}  // namespace content::kit
