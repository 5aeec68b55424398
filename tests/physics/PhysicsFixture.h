#pragma once
// A fresh runtime with an empty scene, stepped at 50 fixed steps per second, and builders for
// the small scenes the physics tests share.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine::test {

inline RuntimeOptions quietOptions() {
  RuntimeOptions o;
  o.echoLog = false;
  return o;
}

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() : rt(quietOptions()) {
    Layers::instance().resetDefaults();
    rt.loadSceneNow("test", [](Scene&) {});
  }
  ~PhysicsFixture() override { Layers::instance().resetDefaults(); }

  Scene& scene() { return rt.scene(); }
  PhysicsWorld& world() { return scene().system<PhysicsWorld>(); }
  // One frame of 0.02 s is exactly one fixed step.
  void steps(int n) {
    for (int i = 0; i < n; ++i) rt.frame(0.02);
  }
  void seconds(float s) { steps(static_cast<int>(s * 50 + 0.5f)); }

  SceneObject& staticBox(Vec3 position, Vec3 size, Quat rotation = Quat(1, 0, 0, 0), const char* name = "Ground") {
    SceneObject& o = scene().createObject(name);
    o.transform().setPositionAndRotation(position, rotation);
    o.addComponent<BoxCollider>().size = size;
    return o;
  }
  SceneObject& dynamicBox(Vec3 position, Vec3 size, float mass = 1, const char* name = "Box") {
    SceneObject& o = scene().createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().size = size;
    o.addComponent<RigidBody>().mass = mass;
    return o;
  }
  size_t warnings() const {
    size_t n = 0;
    for (auto& l : const_cast<Runtime&>(rt).log().lines())
      if (l.level == LogLevel::Warning) ++n;
    return n;
  }

  Runtime rt;
};

}  // namespace engine::test
