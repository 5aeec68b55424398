#pragma once
// A flat street with the five motorbikes from the game's prefab in a row of bays 6 m apart,
// the player character, the on-foot HUD, a stand-in character camera and boarding wired the
// way the Hub wires it. The character does not walk by itself yet: tests move it by setting
// its rigid body's position.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/boarding/Boarding.h"
#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/boarding/EnterAndExitMoto.h"
#include "game/boarding/EnterExitMotoHandler.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"

namespace boarding_test {

inline constexpr double kStep = 0.02;    // s, one fixed step per frame
inline constexpr float kBaySpacing = 6;  // m between bikes along x

struct BoardingFixture : ::testing::Test {
  engine::Runtime rt{engine::RuntimeOptions::quiet()};
  engine::SceneObject* player = nullptr;
  engine::SceneObject* hud = nullptr;
  engine::SceneObject* characterCamera = nullptr;
  content::Boarding boarding;
  // The scene's riding HUD when a test gives one; empty: boarding's own riding controls.
  std::function<content::BoardingScene::RidingHud(game::BikeCameraFallow&)> makeRidingHud;

  // `place` may move bikes (by name) before boarding is wired.
  template <class F>
  void build(F&& place, bool mobile = false) {
    rt.loadSceneNow("boarding", [&](engine::Scene& s) {
      for (float z = -100; z < 1000; z += 200) {
        engine::SceneObject& tile = s.createObject("Street");
        tile.setTag("street");
        tile.transform().setPosition(engine::Vec3(0, 0, z));
        auto& box = tile.addComponent<engine::BoxCollider>();
        box.size = engine::Vec3(400, 1, 201);
        box.center = engine::Vec3(0, -0.5f, 0);
      }
      const float h = content::motorbikeTuning().rideHeight;
      for (int n = 1; n <= 5; ++n) {
        std::string name = "Moto" + std::to_string(n);
        engine::Vec3 at(kBaySpacing * static_cast<float>(n - 1), h, 0);
        s.instantiate(content::makeMotorbike(name, engine::Color::red()), at);
      }
      place(s);
      s.createObject(content::kSpawnPointName).transform().setPosition(engine::Vec3(0, 0, -10));
      player = &content::addPlayerCharacter(s);
      content::addOnFootHud(s, mobile);
      hud = s.find(content::kHudCanvasName);
      characterCamera = &s.createObject("CharacterCamera");
      characterCamera->addComponent<engine::Camera>();
      boarding = content::addBoarding(s, {hud, characterCamera, makeRidingHud});
    });
    // Past the parking settle, so the bikes are switched off as they are when the player arrives.
    seconds(2.5);
  }
  void build() {
    build([](engine::Scene&) {});
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kStep);
  }
  void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }

  engine::SceneObject& moto(int n) { return *rt.scene().findIncludingInactive("Moto" + std::to_string(n)); }
  game::BikeControl& bike(int n) { return *moto(n).getComponent<game::BikeControl>(); }
  game::EnterAndExitMoto& board(int n) { return *moto(n).getComponent<game::EnterAndExitMoto>(); }
  game::EnterExitMotoHandler& handler() { return *boarding.handler; }
  bool flag(int n) { return handler().slotFlag(n); }

  // Puts the character's feet at a point (it cannot walk there yet) and lets the triggers see it.
  void standAt(engine::Vec3 p) {
    player->transform().setPosition(p);
    if (auto* rb = player->getComponent<engine::RigidBody>()) {
      rb->setPosition(p);
      rb->setVelocity(engine::Vec3(0));
    }
    frames(3);
  }
  // Beside bike n, inside its boarding volume.
  void standAtBike(int n) {
    engine::Vec3 c = moto(n).transform().position();
    standAt(engine::Vec3(c.x + 0.9f, 0.05f, c.z));
  }
  // Presses the "Interact" button (F) for one frame.
  void pressInteract() {
    rt.input().setScriptButton("Interact", true);
    frames(1);
    rt.input().setScriptButton("Interact", false);
    frames(1);
  }
};

}  // namespace boarding_test
