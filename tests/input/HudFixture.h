#pragma once
// A scene with the on-foot HUD (and, when asked, the player character), and a way to feed the
// input state at the start of a frame, where devices write it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/character/ThirdPersonController.h"
#include "game/input/ButtonVirtual.h"
#include "game/input/GameManagerAndUI.h"
#include "game/input/JoystickVirtual.h"
#include "game/input/KorvInput.h"
#include "game/input/KorvInputSystem.h"
#include "game/input/Touchfield.h"
#include "game/vehicles/Vehicle.h"
#include "tests/support/InputFeed.h"

namespace hudtest {

using testsupport::Feed;

class HudTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60;

  HudTest() : feed_(rt.addSystem(std::make_unique<Feed>(rt.input()))) {}

  void build(bool mobile, bool withCharacter = false) {
    rt.loadSceneNow("hud", [&](engine::Scene& s) {
      content::addOnFootHud(s, mobile);
      if (withCharacter) content::addPlayerCharacter(s);
    });
  }
  void frame() { rt.frame(kDt); }
  // Past the HUD's first 0.1 s, when it hides the panels not in use (the driving buttons overlap
  // the on-foot ones until then).
  void settle() { frames(10); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The next frame, with this written into the input state first.
  void frameWith(std::function<void(engine::InputState&)> write) {
    feed_.next = std::move(write);
    frame();
  }

  engine::Scene& scene() { return rt.scene(); }
  engine::SceneObject& object(const char* name) {
    engine::SceneObject* o = scene().findIncludingInactive(name);
    if (!o) throw std::runtime_error(std::string("no object ") + name);
    return *o;
  }
  template <class T>
  T& on(const char* name) {
    T* c = object(name).getComponent<T>();
    if (!c) throw std::runtime_error(std::string("no component on ") + name);
    return *c;
  }
  game::ButtonVirtual& button(const char* name) { return on<game::ButtonVirtual>(name); }
  game::KorvInputSystem& system() { return on<game::KorvInputSystem>(content::kHudManagerName); }
  game::GameManagerAndUI& manager() { return on<game::GameManagerAndUI>(content::kHudManagerName); }
  game::ThirdPersonController& player() { return on<game::ThirdPersonController>(content::kPlayerCharacterName); }
  // Seats the player in a bare vehicle (driving needs one), or gets it out.
  void setDriving(bool on) {
    game::ThirdPersonController& p = player();
    if (on && !p.VehicleInArea) p.VehicleInArea = &scene().createObject("Vehicle").addComponent<game::Vehicle>();
    p.IsDriving = on;
  }
  engine::Vec2 centreOf(const char* name) {
    engine::Vec3 c = on<engine::RectTransform>(name).worldCenter();
    return {c.x, c.y};
  }
  // A point of the look area no button covers: its inner edge, next to the middle of the screen.
  engine::Vec2 openLookPoint() {
    auto c = on<engine::RectTransform>("Touch").worldCorners();
    return {c[0].x + (c[2].x - c[0].x) * 0.2f, (c[0].y + c[2].y) / 2};
  }

  engine::Runtime rt{engine::RuntimeOptions::quiet()};

 private:
  Feed& feed_;
};

}  // namespace hudtest
