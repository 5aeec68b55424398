#pragma once
// A flat concrete yard with the on-foot HUD (and so the input system), a camera looking north
// and the player character, plus whatever a test adds; input is fed through the script source.

#include <gtest/gtest.h>

#include <functional>

#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/character/ThirdPersonController.h"

namespace onfoot {

using namespace engine;
using game::ThirdPersonController;

// A static box whose top face is at `top`, centred at (x, z), tagged and on the named layer.
inline SceneObject& slab(Scene& s, const char* name, Vec3 centre, Vec3 size, const char* tag = "Concrete",
                         const char* layer = "Terrain", Quat rotation = Quat(1, 0, 0, 0)) {
  SceneObject& o = s.createObject(name);
  o.transform().setPosition(centre);
  o.transform().setRotation(rotation);
  o.setTag(tag);
  o.setLayer(Layers::instance().nameToLayer(layer));
  o.addComponent<BoxCollider>().size = size;
  return o;
}

class OnFootTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60;
  Runtime rt{RuntimeOptions::quiet()};

  // Builds the yard with the character at `at` facing north; `extra` adds pieces first.
  ThirdPersonController& build(Vec3 at = Vec3(0), const std::function<void(Scene&)>& extra = {}) {
    rt.loadSceneNow("onfoot", [&](Scene& s) {
      slab(s, "Ground", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
      if (extra) extra(s);
      s.createObject("Main Camera").addComponent<Camera>();
      content::addOnFootHud(s, false);
      content::addPlayerCharacter(s, at, Quat(1, 0, 0, 0));
    });
    frames(1);
    return player();
  }
  ThirdPersonController& player() {
    return *rt.scene().find(content::kPlayerCharacterName)->getComponent<ThirdPersonController>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kDt);
  }
  void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }
  void axis(const char* name, float v) { rt.input().setScriptAxis(name, v); }
  void hold(const char* name, bool held) { rt.input().setScriptButton(name, held); }
  // A press this frame, released on the next.
  void press(const char* name) {
    hold(name, true);
    frames(1);
    hold(name, false);
  }
  // Stops the engine calling the character, so a test can call its operations by hand.
  ThirdPersonController& byHand() {
    if (!rt.scene().find(content::kPlayerCharacterName)) build();
    ThirdPersonController& c = player();
    c.setEnabled(false);
    return c;
  }
  PhysicsWorld& physics() { return rt.scene().system<PhysicsWorld>(); }
};

}  // namespace onfoot
