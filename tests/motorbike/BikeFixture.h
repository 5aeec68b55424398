#pragma once
// A flat street and one motorbike from the game's prefab, stepped at the fixed rate.

#include <gtest/gtest.h>

#include "content/motorbike/Motorbike.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/motorbike/BikeControl.h"

namespace bike_test {

inline constexpr double kStep = 0.02;  // s, one fixed step per frame

inline void addStreet(engine::Scene& s) {
  engine::SceneObject& ground = s.createObject("Street");
  ground.setTag("street");
  auto& box = ground.addComponent<engine::BoxCollider>();
  box.size = engine::Vec3(2000, 1, 2000);
  box.center = engine::Vec3(0, -0.5f, 0);
}

struct BikeFixture : ::testing::Test {
  engine::Runtime rt{engine::RuntimeOptions::quiet()};
  engine::SceneObject* moto = nullptr;
  game::BikeControl* bike = nullptr;

  // A bike resting on the street; `configure` sets designer values before the bike wakes.
  template <class F>
  void build(F&& configure, engine::Vec3 at = engine::Vec3(0)) {
    rt.loadSceneNow("bike", [&](engine::Scene& s) {
      addStreet(s);
      engine::Vec3 pos = at + engine::Vec3(0, content::motorbikeTuning().rideHeight, 0);
      moto = &s.instantiate(content::makeMotorbike("Moto1", engine::Color::red()), pos);
      bike = moto->getComponent<game::BikeControl>();
      configure(*bike);
    });
  }
  void build() {
    build([](game::BikeControl&) {});
  }
  // Builds, then keeps the bike switched on and ridden, as boarding leaves it.
  template <class F>
  void buildRidden(F&& configure) {
    build(configure);
    frames(1);
    bike->stopAllRoutines();
    bike->activeControl = true;
    for (const char* part : {"Sounds", "MainBody/BrakeLight"}) moto->transform().find(part)->object().setActive(true);
  }
  void buildRidden() {
    buildRidden([](game::BikeControl&) {});
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kStep);
  }
  void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }
  void axis(const char* name, float v) { rt.input().setScriptAxis(name, v); }
  void button(const char* name, bool held) { rt.input().setScriptButton(name, held); }

  engine::RigidBody& body() { return *bike->myRigidbody; }
  engine::WheelCollider& front() { return *bike->wheels[0].collider; }
  engine::WheelCollider& rear() { return *bike->wheels[1].collider; }
};

}  // namespace bike_test
