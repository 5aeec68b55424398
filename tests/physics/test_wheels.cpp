// Wheel colliders on a two-wheel bike (roll frozen, a tonne) and a four-wheel car, with the
// numbers the game's motorbikes use: spring 35000, damper 4000, wheel mass 1000, radius 0.3,
// travel 0.2, stiffness 1, at 50 steps per second.

#include "PhysicsFixture.h"
#include "engine/physics/WheelCollider.h"

namespace engine::test {

namespace {

constexpr float kRadius = 0.3f;
constexpr float kTravel = 0.2f;

struct Rig {
  SceneObject* root = nullptr;
  RigidBody* body = nullptr;
  std::vector<WheelCollider*> wheels;
  std::vector<WheelCollider*> driven;
  std::vector<WheelCollider*> steered;
  float speed() const { return length(body->velocity()); }
  float forwardSpeed() const { return dot(body->velocity(), root->transform().forward()); }
  void motor(float t) {
    for (auto* w : driven) w->motorTorque = t;
  }
  void brake(float t) {
    for (auto* w : wheels) w->brakeTorque = t;
  }
  void steer(float deg) {
    for (auto* w : steered) w->steerAngle = deg;
  }
  void stiffness(float s) {
    for (auto* w : wheels) w->forwardFriction.stiffness = w->sidewaysFriction.stiffness = s;
  }
};

WheelCollider& addWheel(Scene& s, Rig& rig, Vec3 local) {
  SceneObject& o = s.createObject("WheelCollider", &rig.root->transform());
  o.transform().setLocalPosition(local);
  WheelCollider& w = o.addComponent<WheelCollider>();
  w.radius = kRadius;
  w.mass = 1000;
  w.suspensionDistance = kTravel;
  w.suspensionSpring.spring = 35000;
  w.suspensionSpring.damper = 4000;
  w.forwardFriction = {0.4f, 1, 0.8f, 0.5f, 1};
  w.sidewaysFriction = {0.2f, 1, 0.5f, 0.75f, 1};
  rig.wheels.push_back(&w);
  return w;
}

// A bike of about a tonne on two wheels in line, roll frozen, centre of mass low.
Rig makeBike(Scene& s, Vec3 at, Quat rotation, float mass = 1000) {
  Rig r;
  r.root = &s.createObject("Bike");
  r.root->transform().setPositionAndRotation(at, rotation);
  BoxCollider& frame = r.root->addComponent<BoxCollider>();
  frame.size = Vec3(0.3f, 0.5f, 1.6f);
  frame.center = Vec3(0, 0.45f, 0);
  r.body = &r.root->addComponent<RigidBody>();
  r.body->mass = mass;
  r.body->constraints = kFreezeRotationZ;
  r.body->setCenterOfMass(Vec3(0, -0.6f, 0) + Vec3(0, 0.45f, 0));
  WheelCollider& front = addWheel(s, r, Vec3(0, 0, 0.75f));
  WheelCollider& rear = addWheel(s, r, Vec3(0, 0, -0.75f));
  r.steered.push_back(&front);
  r.driven.push_back(&rear);
  return r;
}

// A car of a tonne and a half on four wheels, all driven, front ones steered.
Rig makeCar(Scene& s, Vec3 at, Quat rotation, float mass = 1500) {
  Rig r;
  r.root = &s.createObject("Car");
  r.root->transform().setPositionAndRotation(at, rotation);
  BoxCollider& shell = r.root->addComponent<BoxCollider>();
  shell.size = Vec3(1.6f, 0.5f, 3.6f);
  shell.center = Vec3(0, 0.4f, 0);
  r.body = &r.root->addComponent<RigidBody>();
  r.body->mass = mass;
  for (float z : {1.3f, -1.3f})
    for (float x : {-0.8f, 0.8f}) {
      WheelCollider& w = addWheel(s, r, Vec3(x, 0, z));
      r.driven.push_back(&w);
      if (z > 0) r.steered.push_back(&w);
    }
  return r;
}

enum class Kind { Bike, Car };
struct RigCase {
  Kind kind;
  float slopeDegrees;
  const char* label;
};

class Wheels : public PhysicsFixture, public ::testing::WithParamInterface<RigCase> {
 protected:
  // Flat ground, or a slope rising along +z; the rig faces up the slope, resting on it.
  Rig build(Kind kind, float slope, float mass = 0) {
    Quat tilt = angleAxis(-slope, axis::right);
    staticBox(Vec3(0, -0.5f, 0), Vec3(400, 1, 400), tilt).setLayer(nameToLayer("Terrain"));
    Vec3 at = tilt * Vec3(0, 0.45f, 0);
    Rig r = kind == Kind::Bike ? makeBike(scene(), at, tilt, mass > 0 ? mass : 1000)
                               : makeCar(scene(), at, tilt, mass > 0 ? mass : 1500);
    return r;
  }
};

}  // namespace

TEST_P(Wheels, SettlesAtTheTargetWithoutCreeping) {
  RigCase p = GetParam();
  Rig r = build(p.kind, p.slopeDegrees);
  // On a slope the brakes hold it; on flat ground it rests free.
  if (p.slopeDegrees != 0) r.brake(3000);
  seconds(3);
  Vec3 settled = r.root->transform().position();
  float mean = 0;
  for (auto* w : r.wheels) {
    EXPECT_TRUE(w->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit));
    EXPECT_EQ(hit.collider->name(), "Ground");
    // Rest point: half the travel, whatever the mass (a slope moves load downhill a little).
    Vec3 pose;
    Quat q;
    w->getWorldPose(pose, q);
    float extension = dot(w->transform().position() - pose, w->transform().up());
    EXPECT_NEAR(extension, kTravel * 0.5f, 0.03f) << p.label;
    mean += extension / static_cast<float>(r.wheels.size());
  }
  EXPECT_NEAR(mean, kTravel * 0.5f, 0.015f) << p.label;
  float maxSpeed = 0;
  for (int i = 0; i < 500; ++i) {
    steps(1);
    maxSpeed = std::max(maxSpeed, r.speed());
  }
  EXPECT_LT(distance(r.root->transform().position(), settled), 0.01f) << p.label;
  EXPECT_LT(maxSpeed, 0.01f) << p.label;
  Vec3 up = r.root->transform().up();
  EXPECT_GT(up.y, std::cos((p.slopeDegrees + 2) * kDeg2Rad)) << p.label;
}

TEST_P(Wheels, AcceleratesRollsFreelyAndBrakesToRest) {
  RigCase p = GetParam();
  Rig r = build(p.kind, p.slopeDegrees);
  seconds(1);
  // Within what the tyres can pass to the ground, so the wheels do not spin up.
  r.motor(p.kind == Kind::Bike ? 1200 : 800);
  seconds(4);
  float driven = r.forwardSpeed();
  EXPECT_GT(driven, p.slopeDegrees == 0 ? 5 : 2.5f) << p.label;
  // Coasting: the wheels roll with the ground.
  r.motor(0);
  seconds(0.5f);
  float v = r.forwardSpeed();
  // Rolling freely on the flat (uphill the heavy wheels must slip a little to slow down).
  if (p.slopeDegrees == 0) {
    for (auto* w : r.wheels) EXPECT_NEAR(w->rpm() * 2 * kPi / 60 * kRadius, v, 0.02f * v + 0.05f) << p.label;
  }
  // Heading stays straight.
  EXPECT_NEAR(r.root->transform().position().x, 0, 0.2f) << p.label;
  r.brake(8000);
  seconds(4);
  EXPECT_LT(r.speed(), 0.02f) << p.label;
  for (auto* w : r.wheels) EXPECT_NEAR(w->rpm(), 0, 1) << p.label;
  Vec3 stopped = r.root->transform().position();
  seconds(5);
  EXPECT_LT(distance(r.root->transform().position(), stopped), 0.01f) << p.label;
}

using Cornering = Wheels;

TEST_P(Cornering, TurnsWithSteerAndSlidesWithLowStiffness) {
  RigCase p = GetParam();
  auto corner = [&](float stiffness, float& maxSlip, float& yaw) {
    rt.loadSceneNow("corner", [](Scene&) {});
    Rig r = build(p.kind, 0);
    r.stiffness(stiffness);
    seconds(1);
    r.body->setVelocity(r.root->transform().forward() * 10.0f);
    for (auto* w : r.wheels) w->motorTorque = 0;
    // About 0.6 g of cornering at 10 m/s for both rigs' wheelbases.
    r.steer(p.kind == Kind::Bike ? 5 : 10);
    maxSlip = 0;
    float heading0 = r.root->transform().eulerAngles().y;
    for (int i = 0; i < 75; ++i) {
      // Hold the speed so both runs ask the tyres for the same cornering force.
      r.motor(r.forwardSpeed() < 10 ? (p.kind == Kind::Bike ? 1000.0f : 600.0f) : 0.0f);
      steps(1);
      for (auto* w : r.steered) {
        WheelHit hit;
        if (w->getGroundHit(hit)) maxSlip = std::max(maxSlip, std::abs(hit.sidewaysSlip));
      }
    }
    yaw = deltaAngle(heading0, r.root->transform().eulerAngles().y);
    EXPECT_GT(r.root->transform().up().y, 0.9f) << p.label;
  };
  float gripSlip, gripYaw, slideSlip, slideYaw;
  corner(1, gripSlip, gripYaw);
  corner(1.0f / 3.0f, slideSlip, slideYaw);
  // Positive steer turns right (clockwise seen from above).
  EXPECT_GT(gripYaw, 30) << p.label;
  EXPECT_LT(gripSlip, 0.2f) << p.label;   // within the curve's extremum: gripping
  EXPECT_GT(slideSlip, 0.2f) << p.label;  // past it: sliding
  // Sliding, the rig no longer follows the steering as it did with grip.
  EXPECT_GT(std::abs(slideYaw - gripYaw), 5) << p.label;
}

using WheelLoad = PhysicsFixture;

TEST_F(WheelLoad, WheelCarriesALightAndAHeavyBikeAtMidTravel) {
  for (float mass : {300.0f, 1500.0f}) {
    rt.loadSceneNow("mass", [](Scene&) {});
    staticBox(Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    Rig r = makeBike(scene(), Vec3(0, 0.45f, 0), Quat(1, 0, 0, 0), mass);
    seconds(3);
    float maxV = 0;
    for (int i = 0; i < 100; ++i) {
      steps(1);
      maxV = std::max(maxV, std::abs(r.body->velocity().y));
    }
    EXPECT_LT(maxV, 0.005f) << mass;
    for (auto* w : r.wheels) {
      EXPECT_NEAR(w->sprungMass(), mass / 2, mass * 0.05f) << mass;
      Vec3 pose;
      Quat q;
      w->getWorldPose(pose, q);
      EXPECT_NEAR(dot(w->transform().position() - pose, w->transform().up()), kTravel / 2, 0.02f) << mass;
    }
  }
}

TEST_F(WheelLoad, APitchedBikeAtSpeedKeepsBothWheelsDown) {
  // Forward motion seen along a pitched body's up axis is not bump: the suspension must not
  // read it as compression and throw the bike into the air.
  staticBox(Vec3(0, -0.5f, 0), Vec3(40, 1, 4000));
  Rig r = makeBike(scene(), Vec3(0, 0.45f, -1900), Quat(1, 0, 0, 0));
  seconds(2);
  r.body->setRotation(euler(-4, 0, 0) * r.body->rotation());
  r.body->setVelocity(Vec3(0, 0, 40));
  int airborne = 0;
  for (int i = 0; i < 100; ++i) {
    steps(1);
    for (auto* w : r.wheels) airborne += !w->isGrounded();
  }
  EXPECT_EQ(airborne, 0);
}

TEST_F(WheelLoad, ABodyPutToSleepStopsItsWheelsToo) {
  // A rolling bike moved and put to sleep (a teleport) must stay where it was put: its wheels'
  // spin would otherwise drive it on once anything wakes it.
  staticBox(Vec3(0, -0.5f, 0), Vec3(40, 1, 400));
  Rig r = makeBike(scene(), Vec3(0, 0.45f, -150), Quat(1, 0, 0, 0));
  seconds(2);
  r.body->setVelocity(Vec3(0, 0, 20));
  seconds(1);
  for (auto* w : r.wheels) ASSERT_GT(w->rpm(), 100);
  Vec3 target(0, 0.45f, 0);
  r.body->setPosition(target);
  r.body->setRotation(Quat(1, 0, 0, 0));
  r.root->transform().setPositionAndRotation(target, Quat(1, 0, 0, 0));
  r.body->sleep();
  for (auto* w : r.wheels) EXPECT_EQ(w->rpm(), 0);
  r.body->wakeUp();
  seconds(3);
  EXPECT_LT(distance(r.root->transform().position(), target), 0.1f);
}

auto caseName = [](const auto& info) {
  std::string s = info.param.label;
  for (auto& c : s)
    if (c == ' ') c = '_';
  return s;
};

INSTANTIATE_TEST_SUITE_P(Flat, Cornering,
                         ::testing::Values(RigCase{Kind::Bike, 0, "bike flat"}, RigCase{Kind::Car, 0, "car flat"}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(Rigs, Wheels,
                         ::testing::Values(RigCase{Kind::Bike, 0, "bike flat"}, RigCase{Kind::Bike, 10, "bike slope"},
                                           RigCase{Kind::Car, 0, "car flat"}, RigCase{Kind::Car, 10, "car slope"}),
                         caseName);

}  // namespace engine::test

namespace engine::test {

using WheelStress = PhysicsFixture;

// The motorbike starts a ride with its rear stiffness at about 25 and drives with heavy torques:
// the tyre solve stays stable however stiff the curve, and wheels spin up when torque beats grip.
TEST_F(WheelStress, VeryStiffTyresAndWheelspinStayStable) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
  Rig r = makeBike(scene(), Vec3(0, 0.45f, 0), Quat(1, 0, 0, 0));
  r.stiffness(25);
  seconds(1);
  r.body->setVelocity(Vec3(0, 0, 10));
  r.steer(5);
  float maxSpin = 0;
  for (int i = 0; i < 150; ++i) {
    steps(1);
    EXPECT_LT(r.speed(), 15) << i;
    maxSpin = std::max(maxSpin, std::abs(r.body->angularVelocity().y));
  }
  EXPECT_GT(r.root->transform().up().y, 0.95f);
  EXPECT_LT(maxSpin, 3);
  // 10800 N m on the rear wheel is far beyond grip: the wheel spins faster than the ground.
  r.stiffness(1);
  r.steer(0);
  r.motor(10800);
  seconds(1);
  float surface = r.driven[0]->rpm() * 2 * kPi / 60 * kRadius;
  EXPECT_GT(surface, r.forwardSpeed() + 2);
  WheelHit hit;
  ASSERT_TRUE(r.driven[0]->getGroundHit(hit));
  EXPECT_LT(hit.forwardSlip, -0.4f);  // negative while driving
  // The front wheel locks under the brake at once (the rear, spinning a 1000 kg wheel, takes longer).
  r.motor(0);
  r.brake(8000);
  seconds(0.3f);
  ASSERT_TRUE(r.steered[0]->getGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0.2f);  // positive while braking
}

}  // namespace engine::test

namespace engine::test {

TEST_F(WheelStress, WorldPoseCarriesSteerAndSpin) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
  Rig r = makeCar(scene(), Vec3(0, 0.45f, 0), euler(0, 30, 0));
  seconds(1);
  WheelCollider& front = *r.steered[0];
  front.steerAngle = 20;
  Vec3 pos;
  Quat rot;
  front.getWorldPose(pos, rot);
  // Steer turns the wheel about the body's up axis, on top of the body's heading.
  EXPECT_NEAR(signedAngle(r.root->transform().forward(), rot * axis::forward, axis::up), 20, 0.5f);
  EXPECT_NEAR(pos.y, kRadius, 0.02f);  // the wheel centre sits a radius above the ground
  // Rolling forward spins it: the top of the wheel moves ahead.
  front.steerAngle = 0;
  r.body->setVelocity(r.root->transform().forward() * 3.0f);
  steps(1);
  front.getWorldPose(pos, rot);
  Vec3 top0 = rot * axis::up;
  steps(5);
  front.getWorldPose(pos, rot);
  Vec3 top1 = rot * axis::up;
  EXPECT_GT(dot(top1 - top0, r.root->transform().forward()), 0.1f);
}

}  // namespace engine::test
