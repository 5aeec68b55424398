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

// A street of 200 m tiles from 200 m behind the start to 5 km ahead (long single boxes make the
// wheels' ground rays miss).
inline void addStreet(engine::Scene& s) {
  for (float z = -100; z < 5000; z += 200) {
    engine::SceneObject& tile = s.createObject("Street");
    tile.setTag("street");
    tile.transform().setPosition(engine::Vec3(0, 0, z));
    auto& box = tile.addComponent<engine::BoxCollider>();
    box.size = engine::Vec3(1000, 1, 201);  // overlapping, so no ray meets a seam
    box.center = engine::Vec3(0, -0.5f, 0);
  }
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
