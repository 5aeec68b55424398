#include "content/vehicles/VehicleYard.h"

#include "content/cameras/CharacterCameraRig.h"
#include "content/character/PlayerCharacter.h"
#include "content/debug/DebugOverlay.h"
#include "content/debug/FreeFlyCamera.h"
#include "content/hub/HubScene.h"
#include "content/hud/OnFootHud.h"
#include "content/prefabs/Materials.h"
#include "content/prefabs/Palette.h"
#include "content/prefabs/Prefabs.h"
#include "content/vehicles/KitVehicles.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {

constexpr float kYardSize = 600;  // m square
constexpr float kTile = 200;      // m; wheel rays miss on very long boxes
// The car's nose points north (+z) from the origin; the motorcycle stands 6 m to its left.
constexpr Vec3 kMotorcycleAt{-6, 0, 0};
constexpr Vec3 kPlayerAt{-2, 0, -0.5f};  // at the car's left door, inside its zone
// A kicker 60 m ahead under the car's left wheels only: taken at speed it rolls the car over.
constexpr Vec3 kRollRampAt{-2.0f, 0, 60};
// The loop, straight ahead of the motorcycle (its track winds a lane's width sideways on the way
// round, so a rider steers across it).
constexpr Vec3 kLoopAt{-6, 0, 120};

}  // namespace

void buildVehicleYard(Scene& s) {
  WorldMaterials m = WorldMaterials::make();
  addDaylight(s);
  const int terrain = nameToLayer("Terrain");
  for (float x = -kYardSize / 2; x < kYardSize / 2; x += kTile)
    for (float z = -kYardSize / 2; z < kYardSize / 2; z += kTile) {
      SceneObject& tile = s.createObject("Ground");
      tile.setTag(surface::kConcrete);
      tile.setLayer(terrain);
      tile.transform().setPosition(Vec3(x + kTile / 2, -0.5f, z + kTile / 2));
      // Overlapping, so no wheel ray meets a seam.
      tile.addComponent<BoxCollider>().size = Vec3(kTile + 1, 1, kTile + 1);
    }
  SceneObject& look = s.createObject("GroundSurface");
  look.transform().setLocalScale(Vec3(kYardSize, 1, kYardSize));
  look.addComponent<MeshRenderer>(Mesh::plane(Vec2(1), 1, 1), m.concrete).setStatic(true);

  RampSettings roll;
  roll.name = "RollRamp";
  roll.position = kRollRampAt;
  roll.width = 3;
  roll.length = 4;
  roll.height = 1.1f;
  buildRamp(s, roll, m);
  LoopSettings loop;
  loop.position = kLoopAt;
  buildLoop(s, loop, m);

  addOnFootHud(s);
  addPlayerCharacter(s, kPlayerAt, Quat(1, 0, 0, 0));
  s.instantiate(makeKitCar(kKitCarName, Color(0.12f, 0.45f, 0.72f)), Vec3(0), Quat(1, 0, 0, 0));
  s.instantiate(makeKitMotorcycle(kKitMotorcycleName, Color(0.92f, 0.45f, 0.08f)), kMotorcycleAt, Quat(1, 0, 0, 0));
  addCharacterCamera(s);

  // F1 flies; 1 to 4 look at the car, the motorcycle, the roll ramp and the loop.
  SceneObject& fly = s.createObject("DebugCamera");
  Camera& camera = fly.addComponent<Camera>();
  camera.setEnabled(false);
  auto& free = fly.addComponent<FreeFlyCamera>();
  free.viewpoints = {{"Car", {3.5f, 1.6f, 4.5f}, 218, 12},
                     {"Motorcycle", {-3.2f, 1.1f, 1.6f}, 240, 10},
                     {"RollRamp", {6, 3, 50}, 330, 12},
                     {"Loop", {6, 6, 105}, 315, 8}};
  addDebugOverlay(s);
}

}  // namespace content
