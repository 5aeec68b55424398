// Drawn poses: moving bodies are drawn between their last two physics steps, so frames at any
// rate show even motion, while game code keeps the physics poses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/DrawnPoses.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

constexpr float kSpeed = 5;  // m/s along x

class DrawnPosesTest : public ::testing::Test {
 protected:
  DrawnPosesTest() : rt(RuntimeOptions::quiet()) {
    rt.loadSceneNow("test", [](Scene&) {});
  }

  // A body gliding along x at constant speed, with no gravity and nothing to hit.
  SceneObject& glider(const char* name = "Glider") {
    SceneObject& o = rt.scene().createObject(name);
    o.addComponent<BoxCollider>().size = Vec3(1);
    RigidBody& rb = o.addComponent<RigidBody>();
    rb.useGravity = false;
    rb.setVelocity(Vec3(kSpeed, 0, 0));
    return o;
  }
  Vec3 drawn(const Transform& t) { return DrawnPoses::of(rt.scene()).pose(t).position; }

  Runtime rt;
};

struct Rate {
  const char* name;
  int framesPerSecond;
};

class EvenMotion : public DrawnPosesTest, public ::testing::WithParamInterface<Rate> {};

TEST_P(EvenMotion, ABodyAtConstantSpeedAdvancesByEqualStepsEveryFrame) {
  SceneObject& body = glider();
  const double dt = 1.0 / GetParam().framesPerSecond;
  // Past the first steps, so two step poses are known.
  for (int i = 0; i < 10; ++i) rt.frame(dt);
  Vec3 lastDrawn = drawn(body.transform());
  float lastPhysics = body.transform().position().x;
  std::vector<float> drawnSteps, physicsSteps;
  for (int i = 0; i < 90; ++i) {
    rt.frame(dt);
    const Vec3 d = drawn(body.transform());
    drawnSteps.push_back(d.x - lastDrawn.x);
    physicsSteps.push_back(body.transform().position().x - lastPhysics);
    lastDrawn = d;
    lastPhysics = body.transform().position().x;
  }
  const float expected = kSpeed * static_cast<float>(dt);
  for (size_t i = 0; i < drawnSteps.size(); ++i) EXPECT_NEAR(drawnSteps[i], expected, 0.1f * expected) << "frame " << i;
  // The physics pose itself moves only in frames that take a step: uneven wherever steps and
  // frames do not line up.
  const auto [lo, hi] = std::minmax_element(physicsSteps.begin(), physicsSteps.end());
  EXPECT_GT(*hi - *lo, 0.5f * expected);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, EvenMotion,
                         ::testing::Values(Rate{"At30", 30}, Rate{"At60", 60}, Rate{"At144", 144}),
                         [](const ::testing::TestParamInfo<Rate>& i) { return std::string(i.param.name); });

TEST_F(DrawnPosesTest, ATeleportIsDrawnAtOnceWithoutSmearing) {
  SceneObject& body = glider();
  for (int i = 0; i < 10; ++i) rt.frame(1.0 / 60);
  const Vec3 far(100, 0, 0);
  body.transform().setPosition(far);
  // Drawn there in the next frame, whether or not it takes a step, and moving on evenly from it.
  rt.frame(1.0 / 60);
  const float first = drawn(body.transform()).x;
  EXPECT_NEAR(first, far.x, kSpeed * 0.02f + 1e-3f);
  rt.frame(1.0 / 60);
  rt.frame(1.0 / 60);
  EXPECT_NEAR(drawn(body.transform()).x - first, 2 * kSpeed / 60, 0.2f * kSpeed / 60);
}

TEST_F(DrawnPosesTest, ChildrenFollowersAndFrameSetRotationsDrawWithTheMotion) {
  SceneObject& body = glider();
  SceneObject& child = rt.scene().createObject("Child", &body.transform());
  child.transform().setLocalPosition(Vec3(0, 2, 0));
  // A pivot moved only in the fixed step and turned every frame, like the character camera's.
  SceneObject& pivot = rt.scene().createObject("Pivot");
  DrawnPoses::of(rt.scene()).track(pivot.transform(), DrawnPoses::Motion::Position);
  // A rig placed every frame from the body's physics pose, like the chase camera.
  SceneObject& rig = rt.scene().createObject("Rig");
  DrawnPoses::of(rt.scene()).follow(rig.transform(), &body.transform());

  float yaw = 0;
  for (int i = 0; i < 20; ++i) {
    rig.transform().setPosition(body.transform().position() + Vec3(-4, 1, 0));
    yaw += 3;
    pivot.transform().setRotation(euler(0, yaw, 0));
    rt.frame(1.0 / 60);
    rig.transform().setPosition(body.transform().position() + Vec3(-4, 1, 0));
    pivot.transform().setRotation(euler(0, yaw, 0));
    const Vec3 b = drawn(body.transform());
    EXPECT_NEAR(distance(drawn(child.transform()), b + Vec3(0, 2, 0)), 0, 1e-4f) << "frame " << i;
    EXPECT_NEAR(distance(drawn(rig.transform()), b + Vec3(-4, 1, 0)), 0, 1e-4f) << "frame " << i;
    const Quat q = DrawnPoses::of(rt.scene()).pose(pivot.transform()).rotation;
    EXPECT_LT(angle(q, euler(0, yaw, 0)), 0.01f) << "frame " << i;
  }
  // Game code still sees the physics pose, which the drawn one trails by less than a step.
  EXPECT_LT(drawn(body.transform()).x, body.transform().position().x + 1e-4f);
  EXPECT_GT(drawn(body.transform()).x, body.transform().position().x - kSpeed * 0.02f - 1e-4f);
}

}  // namespace
}  // namespace engine
