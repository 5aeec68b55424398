#pragma once
// A flat concrete yard with the on-foot HUD (and so the input system), the player character and
// the kit vehicles from the game's prefabs, plus whatever a test adds. One fixed step per frame;
// input goes through the script source and raw keys.

#include <gtest/gtest.h>

#include <functional>

#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "content/vehicles/KitVehicles.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "game/character/ThirdPersonController.h"
#include "game/vehicles/Vehicle.h"
#include "tests/support/InputFeed.h"

namespace vehicles_test {

using namespace engine;
using game::ThirdPersonController;
using game::Vehicle;

inline constexpr double kStep = 0.02;  // s: one fixed step per frame

// A static box whose top face is at `top`, tagged and on the named layer.
inline SceneObject& slab(Scene& s, const char* name, Vec3 centre, Vec3 size, const char* tag = "Concrete",
                         const char* layer = "Terrain", Quat rotation = Quat(1, 0, 0, 0)) {
  SceneObject& o = s.createObject(name);
  o.transform().setPositionAndRotation(centre, rotation);
  o.setTag(tag);
  o.setLayer(nameToLayer(layer));
  o.addComponent<BoxCollider>().size = size;
  return o;
}

// The vehicle's designer values back to the class defaults (the prefabs tune theirs).
inline void useClassDefaults(Vehicle& v) {
  const Vehicle d;
  v.MaxVelocity = d.MaxVelocity;
  v.TorqueForce = d.TorqueForce;
  v.BreakForce = d.BreakForce;
  v.Friction = d.Friction;
  v.AntiRoll = d.AntiRoll;
  v.WheelRotationVelocity = d.WheelRotationVelocity;
  v.WheelAngleMax = d.WheelAngleMax;
  v.MotocycleAngleMax = d.MotocycleAngleMax;
}

struct VehicleFixture : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  testsupport::Keys* keys = nullptr;

  // The yard with the player at `playerAt` facing north, the kit car at the origin facing north
  // and the kit motorcycle at `motorcycleAt`; `extra` adds pieces first.
  void build(Vec3 playerAt = Vec3(-2, 0, -0.5f), const std::function<void(Scene&)>& extra = {},
             Vec3 motorcycleAt = Vec3(-8, 0, 0)) {
    rt.loadSceneNow("vehicles", [&](Scene& s) {
      slab(s, "Ground", Vec3(0, -0.5f, 0), Vec3(300, 1, 300));
      if (extra) extra(s);
      s.createObject("Main Camera").addComponent<Camera>();
      content::addOnFootHud(s, false);
      content::addPlayerCharacter(s, playerAt, Quat(1, 0, 0, 0));
      s.instantiate(content::makeKitCar(content::kKitCarName, Color::white()), Vec3(0), Quat(1, 0, 0, 0));
      s.instantiate(content::makeKitMotorcycle(content::kKitMotorcycleName, Color::white()), motorcycleAt,
                    Quat(1, 0, 0, 0));
    });
    keys = &rt.addSystem(std::make_unique<testsupport::Keys>(rt.input()));
    frames(2);
  }

  ThirdPersonController& player() {
    return *rt.scene().find(content::kPlayerCharacterName)->getComponent<ThirdPersonController>();
  }
  Vehicle& car() { return *rt.scene().find(content::kKitCarName)->getComponent<Vehicle>(); }
  Vehicle& motorcycle() { return *rt.scene().find(content::kKitMotorcycleName)->getComponent<Vehicle>(); }
  WheelCollider& wheel(Vehicle& v, size_t i) { return *v.WheelColliders[i]; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kStep);
  }
  void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }
  // The keyboard axis: the facade counts it twice while the touch stick rests.
  void axis(const char* name, float v) { rt.input().setScriptAxis(name, v); }
  void hold(const char* name, bool held) { rt.input().setScriptButton(name, held); }
  void key(Key k, bool down) { keys->pending.push_back({k, down}); }
  // A press of the button this frame, released on the next.
  void press(const char* name) {
    hold(name, true);
    frames(1);
    hold(name, false);
    frames(1);
  }
  // F: get in or out.
  void interact() { press("Interact"); }
  // Gets in the vehicle the player stands at and sits down.
  void getIn() {
    interact();
    frames(1);
  }
};

}  // namespace vehicles_test
