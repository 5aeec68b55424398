// Rigid bodies: falling and resting, compounds, freezes, forces, run-time changes, bad input.

#include "PhysicsFixture.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {

using Bodies = PhysicsFixture;

// The ground's top face is at y = 0, so a 1 m box at rest has its centre at 0.5.
TEST_F(Bodies, BoxFallsAndRestsOnTheGround) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  SceneObject& box = dynamicBox(Vec3(0, 3, 0), Vec3(1));
  seconds(0.5f);
  // Half a second of free fall covers about 1.2 m, which puts the centre near 1.8 m and still
  // clear of the ground.
  EXPECT_LT(box.transform().position().y, 2.0f);
  EXPECT_LT(box.getComponent<RigidBody>()->velocity().y, -1.0f);
  seconds(3);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(length(box.getComponent<RigidBody>()->velocity()), 0.01f);
  EXPECT_NEAR(box.transform().position().x, 0, 1e-3f);
}

// The grid mesh is the only ground here, so a missing or one-sided contact would let the box drop
// through instead of resting at half its height.
TEST_F(Bodies, BoxRestsOnAStaticTriangleMesh) {
  SceneObject& ground = scene().createObject("Mesh");
  ground.addComponent<MeshCollider>().mesh = makeGridMesh(20, 4);
  SceneObject& box = dynamicBox(Vec3(1, 2, 1), Vec3(1));
  seconds(3);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

// The three bodies stand 5 m apart so that they never touch, and each shows one setting. The
// settings are then changed on live bodies, which must react without being created again.
TEST_F(Bodies, GravityFlagKinematicAndDrag) {
  SceneObject& floating = dynamicBox(Vec3(0, 5, 0), Vec3(1), 1, "Floating");
  floating.getComponent<RigidBody>()->useGravity = false;
  SceneObject& kinematic = dynamicBox(Vec3(5, 5, 0), Vec3(1), 1, "Kinematic");
  kinematic.getComponent<RigidBody>()->isKinematic = true;
  SceneObject& dragged = dynamicBox(Vec3(10, 5, 0), Vec3(1), 1, "Dragged");
  RigidBody& drb = *dragged.getComponent<RigidBody>();
  drb.useGravity = false;
  // Drag is applied once per step as a factor of 1 - 2 * 0.02 = 0.96, leaving about 1.30 m/s after
  // 50 steps. Smooth exponential decay would leave 1.35, just outside the tolerance.
  drb.drag = 2;
  drb.setVelocity(Vec3(10, 0, 0));
  seconds(1);
  EXPECT_NEAR(floating.transform().position().y, 5, 1e-4f);
  EXPECT_NEAR(kinematic.transform().position().y, 5, 1e-4f);
  // (1 - 2 * 0.02)^50 of the speed is left.
  EXPECT_NEAR(drb.velocity().x, 10 * std::pow(0.96f, 50), 0.05f);
  // Turning gravity back on, or kinematic off, at run time lets them fall.
  floating.getComponent<RigidBody>()->useGravity = true;
  kinematic.getComponent<RigidBody>()->isKinematic = false;
  // A fall of about 1.3 m in this time takes both from 5 m to below 4 m.
  seconds(0.5f);
  EXPECT_LT(floating.transform().position().y, 4.0f);
  EXPECT_LT(kinematic.transform().position().y, 4.0f);
  // And a heavier body keeps the same fall (mass changes are picked up too).
  floating.getComponent<RigidBody>()->mass = 50;
  // The body was already falling at about 4.9 m/s. If the mass change reset its velocity, 0.1 s of
  // gravity would give back only about 1 m/s and the check below would fail.
  seconds(0.1f);
  EXPECT_LT(floating.getComponent<RigidBody>()->velocity().y, -4.0f);
}

// Force and Impulse divide by the mass, and Force and Acceleration are scaled by the step time.
// For 2 kg and a push of 10 the four modes give 0.1, 0.2, 5 and 10 m/s.
TEST_F(Bodies, ForceModes) {
  struct Case {
    ForceMode mode;
    float expected;  // m/s after one step of a 2 kg body pushed with 10 along x
  } cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
               {ForceMode::Acceleration, 10 * 0.02f},
               {ForceMode::Impulse, 10 / 2.0f},
               {ForceMode::VelocityChange, 10}};
  int i = 0;
  for (auto& c : cases) {
    SceneObject& o = dynamicBox(Vec3(i * 5.0f, 0, 0), Vec3(1), 2);
    RigidBody& rb = *o.getComponent<RigidBody>();
    rb.useGravity = false;
    steps(1);
    // Pushed between two single steps, so exactly one step takes up the force.
    rb.addForce(Vec3(10, 0, 0), c.mode);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f) << "case " << i;
    ++i;
  }
}

// A push of 1 N s at 1 m from the centre gives both linear speed and spin. The torque is r x F =
// (1,0,0) x (0,0,1) = (0,-1,0), hence the negative turn about y.
TEST_F(Bodies, ForceAtPositionSpinsAndTorqueTurns) {
  SceneObject& o = dynamicBox(Vec3(0), Vec3(1));
  RigidBody& rb = *o.getComponent<RigidBody>();
  rb.useGravity = false;
  // Angular drag would eat into the 1 rad/s that the last check expects to within 0.001.
  rb.angularDrag = 0;
  steps(1);
  rb.addForceAtPosition(Vec3(0, 0, 1), Vec3(1, 0, 0), ForceMode::Impulse);
  steps(1);
  EXPECT_GT(rb.velocity().z, 0.5f);
  EXPECT_LT(rb.angularVelocity().y, -0.5f);  // pushing +z at +x turns about -y
  // Clears the spin left by the push, so that the next reading comes from the torque alone.
  rb.setAngularVelocity(Vec3(0));
  rb.addTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
  steps(1);
  EXPECT_NEAR(rb.angularVelocity().y, 1, 1e-3f);
}

// The spheres have no bodies of their own, so both join the body on their parent and the world
// counts one body, not three.
TEST_F(Bodies, CompoundBodyFromChildColliders) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  SceneObject& root = scene().createObject("Dumbbell");
  root.transform().setPosition(Vec3(0, 2, 0));
  RigidBody& rb = root.addComponent<RigidBody>();
  rb.mass = 10;
  for (float x : {-1.0f, 1.0f}) {
    SceneObject& end = scene().createObject("End", &root.transform());
    end.transform().setLocalPosition(Vec3(x, 0, 0));
    end.addComponent<SphereCollider>().radius = 0.5f;
  }
  steps(1);
  EXPECT_EQ(world().bodyCount(), 1);
  EXPECT_NEAR(length(rb.centerOfMass()), 0, 1e-4f);
  // Two spheres a metre either side: more inertia about y and z than about x.
  EXPECT_GT(rb.inertiaTensor().y, rb.inertiaTensor().x * 2);
  seconds(3);
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.02f);
  // Both ends rest: the body stays level.
  EXPECT_NEAR(root.transform().up().y, 1, 1e-3f);
  // A hit names both levels: the rigidbody is the parent's, while the collider is the child sphere
  // that the ray met. The local x of 1 or -1 tells the two ends apart.
  RaycastHit hit;
  ASSERT_TRUE(world().raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_EQ(hit.collider->transform().localPosition().x, 1);
  ASSERT_TRUE(world().raycast(Vec3(-1, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->transform().localPosition().x, -1);
  EXPECT_EQ(hit.collider->attachedRigidbody(), &rb);
}

TEST_F(Bodies, CentreOfMassSetAndResetAtRunTime) {
  SceneObject& o = dynamicBox(Vec3(0, 5, 0), Vec3(1, 1, 1));
  RigidBody& rb = *o.getComponent<RigidBody>();
  rb.useGravity = false;
  steps(1);
  rb.setCenterOfMass(Vec3(0, -0.5f, 0));
  steps(1);
  EXPECT_NEAR(rb.worldCenterOfMass().y, 4.5f, 1e-4f);
  EXPECT_NEAR(o.transform().position().y, 5, 1e-4f);
  // A push at the old centre now also turns the body.
  rb.addForceAtPosition(Vec3(1, 0, 0), Vec3(0, 5, 0), ForceMode::Impulse);
  // The push now passes half a metre above the centre of mass, and that lever arm is what turns
  // the body.
  steps(1);
  EXPECT_GT(std::abs(rb.angularVelocity().z), 0.1f);
  // Both values go back to those worked out from the collider. They are read in the body's own
  // space, so the drift and turn from the push do not affect the checks.
  rb.resetCenterOfMass();
  rb.resetInertiaTensor();
  steps(1);
  EXPECT_NEAR(length(rb.centerOfMass()), 0, 1e-5f);
  // A unit cube of 1 kg: 1/6 kg m^2 about each axis.
  EXPECT_NEAR(rb.inertiaTensor().x, 1.0f / 6.0f, 1e-3f);
}

// At a yaw of 60 degrees the body's forward axis is far from world z. A freeze applied about the
// world axis would let much of the twist through and tip the box.
TEST_F(Bodies, RollFreezeHoldsOnAYawedBody) {
  SceneObject& o = dynamicBox(Vec3(0, 5, 0), Vec3(0.4f, 1, 2));
  o.transform().setRotation(euler(0, 60, 0));
  RigidBody& rb = *o.getComponent<RigidBody>();
  rb.useGravity = false;
  rb.constraints = kFreezeRotationZ;
  steps(1);
  // A hard twist about its own forward axis and a turn about up.
  for (int i = 0; i < 50; ++i) {
    // The forward axis is read again each step because the body is yawing under the second torque.
    rb.addTorque(o.transform().forward() * 50.0f + Vec3(0, 1, 0) * 2.0f);
    steps(1);
  }
  Vec3 e = o.transform().eulerAngles();
  // Euler angles run from 0 to 360, so a slight negative roll such as 359.8 is turned into -0.2
  // before it is compared with zero.
  float roll = e.z > 180 ? e.z - 360 : e.z;
  EXPECT_NEAR(roll, 0, 0.5f);
  EXPECT_GT(deltaAngle(60, e.y), 20);  // it did yaw
  // Without the freeze the same twist rolls it.
  rb.constraints = kFreezeNone;
  steps(1);
  for (int i = 0; i < 10; ++i) {
    rb.addTorque(o.transform().forward() * 50.0f);
    steps(1);
  }
  e = o.transform().eulerAngles();
  roll = e.z > 180 ? e.z - 360 : e.z;
  EXPECT_GT(std::abs(roll), 5);
}

// The kinematic body advances 0.04 m per step, or 2 m/s, and its front face reaches x = 2.46,
// carrying the box ahead of it.
TEST_F(Bodies, PositionFreezeAndKinematicMovePushes) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  SceneObject& box = dynamicBox(Vec3(0, 0.5f, 0), Vec3(1), 1, "Pushed");
  SceneObject& pusher = dynamicBox(Vec3(-2, 0.5f, 0), Vec3(1), 1, "Pusher");
  RigidBody& prb = *pusher.getComponent<RigidBody>();
  prb.isKinematic = true;
  seconds(0.5f);
  for (int i = 0; i < 100; ++i) {
    prb.movePosition(Vec3(-2 + i * 0.04f, 0.5f, 0));
    steps(1);
  }
  EXPECT_GT(box.transform().position().x, 1.0f);
  // The last target is -2 + 99 * 0.04 = 1.96, and it is reached in the step that follows the call.
  EXPECT_NEAR(pusher.transform().position().x, -2 + 99 * 0.04f, 1e-3f);
  // Frozen along x the box no longer moves that way.
  RigidBody& rb = *box.getComponent<RigidBody>();
  rb.constraints = kFreezePositionX;
  float x = box.transform().position().x;
  // The x part must be discarded by the freeze while the z part still moves the box, so the
  // constraint has to act per axis.
  rb.setVelocity(Vec3(5, 0, 5));
  seconds(0.2f);
  EXPECT_NEAR(box.transform().position().x, x, 1e-3f);
  EXPECT_GT(box.transform().position().z, 0.1f);
}

// A transform written between steps moves the body without touching its velocity. The next step
// then starts from the new place: 100 + 1 * 0.02 = 100.02.
TEST_F(Bodies, TransformMovesTeleportAndKeepVelocity) {
  SceneObject& o = dynamicBox(Vec3(0, 0, 0), Vec3(1));
  RigidBody& rb = *o.getComponent<RigidBody>();
  rb.useGravity = false;
  rb.setVelocity(Vec3(1, 0, 0));
  steps(1);
  o.transform().setPosition(Vec3(100, 0, 0));
  steps(1);
  EXPECT_NEAR(o.transform().position().x, 100.02f, 1e-3f);
  EXPECT_NEAR(rb.velocity().x, 1, 1e-4f);
  // Sleep stops it until woken.
  rb.sleep();
  // Awake, the body would cover another 0.1 m in these five steps.
  steps(5);
  EXPECT_NEAR(o.transform().position().x, 100.02f, 1e-3f);
  EXPECT_TRUE(rb.isSleeping());
  rb.addForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
  steps(1);
  EXPECT_FALSE(rb.isSleeping());
  EXPECT_GT(o.transform().position().z, 0.01f);
}

// Collider edits on a live body take effect in later steps, even if the box has come to rest by
// then.
TEST_F(Bodies, ColliderChangesAtRunTime) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  SceneObject& box = dynamicBox(Vec3(0, 1, 0), Vec3(1));
  seconds(2);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  // The grown box starts half a metre inside the ground and has to be pushed out until its centre
  // is at 1 m.
  box.getComponent<BoxCollider>()->size = Vec3(2);
  seconds(2);
  EXPECT_NEAR(box.transform().position().y, 1.0f, 0.03f);
  // Disabled, the collider lets the body fall through the ground.
  box.getComponent<BoxCollider>()->setEnabled(false);
  seconds(1);
  EXPECT_LT(box.transform().position().y, -1.0f);
}

// A collider alone counts as static scenery and not as a body. Adding a body later must take that
// collider over, and removing the body must hand it back.
TEST_F(Bodies, ColliderAddedBeforeItsBodyJoinsTheBody) {
  SceneObject& o = scene().createObject("Late");
  o.transform().setPosition(Vec3(0, 5, 0));
  o.addComponent<BoxCollider>();
  steps(1);
  EXPECT_EQ(world().bodyCount(), 0);
  o.addComponent<RigidBody>();
  seconds(0.5f);
  EXPECT_LT(o.transform().position().y, 4);
  RaycastHit hit;
  ASSERT_TRUE(world().raycast(o.transform().position() + Vec3(0, 3, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, o.getComponent<RigidBody>());
  // Removing the body leaves a static collider behind.
  scene().destroy(*o.getComponent<RigidBody>());
  // Lets the removal take effect before the height is recorded. From here on nothing may move the
  // object, which is why the comparison is exact.
  steps(1);
  float y = o.transform().position().y;
  seconds(0.5f);
  EXPECT_EQ(o.transform().position().y, y);
  ASSERT_TRUE(world().raycast(Vec3(0, y + 3, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
}

// Nine calls are refused but only three warnings appear, one for each kind of call. The velocity
// must stay zero, so the finite force given with an infinite position is dropped as well.
TEST_F(Bodies, NonFiniteInputIsRefusedWithOneWarning) {
  SceneObject& o = dynamicBox(Vec3(0), Vec3(1));
  RigidBody& rb = *o.getComponent<RigidBody>();
  rb.useGravity = false;
  steps(1);
  size_t before = warnings();
  for (int i = 0; i < 3; ++i) {
    rb.addForce(Vec3(NAN, 0, 0));
    rb.addForceAtPosition(Vec3(1, 0, 0), Vec3(0, INFINITY, 0));
    rb.setVelocity(Vec3(0, -INFINITY, 0));
  }
  steps(2);
  EXPECT_EQ(warnings() - before, 3u);  // one per kind of call
  EXPECT_TRUE(std::isfinite(o.transform().position().x));
  EXPECT_EQ(length(rb.velocity()), 0);
}

TEST_F(Bodies, BodyLeavingTheBoundsIsFrozenAndReported) {
  SceneObject& o = dynamicBox(Vec3(0), Vec3(1));
  RigidBody& rb = *o.getComponent<RigidBody>();
  rb.useGravity = false;
  // At this speed one step covers 2,000,000 m.
  rb.setVelocity(Vec3(1e8f, 0, 0));
  steps(3);
  EXPECT_TRUE(rb.outOfBounds());
  EXPECT_LE(length(o.transform().position()), PhysicsWorld::kWorldBound);
  // Three steps ran, yet the report may appear only once.
  EXPECT_EQ(rt.log().count("RigidBody on 'Box' left the world bounds and was frozen"), 1u);
  // The rest of the world carries on.
  SceneObject& other = dynamicBox(Vec3(0, 10, 0), Vec3(1), 1, "Other");
  seconds(0.5f);
  EXPECT_LT(other.transform().position().y, 9.5f);
}

// The upper limb is kinematic and serves as a fixed hook. Its lower end and the lower limb's
// anchor meet at y = 5 - 0.5 = 4 + 0.5 = 4.5.
TEST_F(Bodies, ConeTwistJointHoldsAHangingLimb) {
  SceneObject& upper = dynamicBox(Vec3(0, 5, 0), Vec3(0.2f, 1, 0.2f), 2, "Upper");
  upper.getComponent<RigidBody>()->isKinematic = true;
  SceneObject& lower = dynamicBox(Vec3(0, 4, 0), Vec3(0.2f, 1, 0.2f), 2, "Lower");
  ConeTwistJoint& j = lower.addComponent<ConeTwistJoint>();
  j.connectedBody = upper.getComponent<RigidBody>();
  j.anchor = Vec3(0, 0.5f, 0);
  j.axis = Vec3(0, 1, 0);
  j.swingAxis = Vec3(1, 0, 0);
  j.swingLimit1 = j.swingLimit2 = 30;
  // Kick it sideways: the joint holds the anchor and the cone stops the swing.
  lower.getComponent<RigidBody>()->setVelocity(Vec3(5, 0, 0));
  Vec3 anchorWorld(0, 4.5f, 0);
  float maxAngle = 0;
  // Checked after every step, since a joint that comes apart in mid-swing could be back in place
  // by the end.
  for (int i = 0; i < 100; ++i) {
    steps(1);
    Vec3 top = lower.transform().transformPoint(Vec3(0, 0.5f, 0));
    EXPECT_LT(distance(top, anchorWorld), 0.05f);
    maxAngle = std::max(maxAngle, angle(lower.transform().up(), Vec3(0, 1, 0)));
  }
  // The lower bound proves that the kick did swing the limb; the upper one allows 10 degrees of
  // overshoot past the 30-degree cone.
  EXPECT_GT(maxAngle, 10);
  EXPECT_LT(maxAngle, 40);
}

}  // namespace engine::test

namespace engine::test {

TEST_F(Bodies, ContinuousDetectionStopsAFastBallAtAThinWall) {
  for (CollisionDetection mode : {CollisionDetection::Discrete, CollisionDetection::Continuous}) {
    // A fresh scene for each mode, so the first ball and wall cannot interfere with the second
    // run.
    rt.loadSceneNow("ccd", [](Scene&) {});
    staticBox(Vec3(0, 0, 10), Vec3(4, 4, 0.1f), Quat(1, 0, 0, 0), "Wall");
    SceneObject& ball = scene().createObject("Ball");
    ball.addComponent<SphereCollider>().radius = 0.05f;
    RigidBody& rb = ball.addComponent<RigidBody>();
    rb.useGravity = false;
    rb.collisionDetectionMode = mode;
    rb.setVelocity(Vec3(0, 0, 300));
    seconds(0.2f);
    if (mode == CollisionDetection::Discrete)
      EXPECT_GT(ball.transform().position().z, 10) << "tunnels through";
    else
      EXPECT_LT(ball.transform().position().z, 10) << "stopped by the wall";
  }
}

// The body is still sliding when it is moved and put to sleep. Sleep has to drop the remaining
// speed, and the pending move must neither wake the body nor be lost.
TEST_F(Bodies, TeleportedSleepingBodyStaysAtRestAtTheTarget) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
  SceneObject& o = dynamicBox(Vec3(0, 0.5f, 0), Vec3(1));
  RigidBody& rb = *o.getComponent<RigidBody>();
  seconds(0.5f);
  rb.setVelocity(Vec3(20, 0, 0));
  steps(5);
  rb.setAngularVelocity(Vec3(0));
  rb.resetInertiaTensor();
  o.transform().setPositionAndRotation(Vec3(-10, 0.5f, 5), euler(0, 90, 0));
  rb.sleep();
  seconds(1);
  EXPECT_NEAR(distance(o.transform().position(), Vec3(-10, 0.5f, 5)), 0, 1e-3f);
  EXPECT_EQ(length(rb.velocity()), 0);
  EXPECT_TRUE(rb.isSleeping());
  // A push wakes it.
  rb.addForce(Vec3(0, 0, 5), ForceMode::VelocityChange);
  steps(2);
  EXPECT_FALSE(rb.isSleeping());
}

TEST_F(Bodies, MeshCollidersFollowingAnObjectAndOnADynamicBody) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
  // A static mesh that follows a moving object each step, as a collider correction does.
  SceneObject& shell = scene().createObject("Shell");
  shell.addComponent<MeshCollider>().mesh = makeBoxMesh(Vec3(2, 0.2f, 2));
  shell.transform().setPosition(Vec3(0, 3, 0));
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(world().raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), hit));
  // The shell covers only x from -1 to 1 at first, so this ray passes it and meets the ground.
  EXPECT_EQ(hit.collider->name(), "Ground");
  shell.transform().setPosition(Vec3(5, 3, 0));
  steps(1);
  ASSERT_TRUE(world().raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->name(), "Shell");
  // The shell is 0.2 m thick around y = 3, which puts its top at 3.1.
  EXPECT_NEAR(hit.point.y, 3.1f, 1e-3f);
  // A non-convex mesh on a dynamic body falls and rests on the ground.
  SceneObject& crate = scene().createObject("MeshCrate");
  crate.transform().setPosition(Vec3(-5, 2, 0));
  crate.addComponent<MeshCollider>().mesh = makeBoxMesh(Vec3(1));
  crate.addComponent<RigidBody>();
  // A convex one too.
  SceneObject& hull = scene().createObject("Hull");
  hull.transform().setPosition(Vec3(-8, 2, 0));
  MeshCollider& mc = hull.addComponent<MeshCollider>();
  mc.mesh = makeBoxMesh(Vec3(1));
  mc.convex = true;
  hull.addComponent<RigidBody>();
  // All three seconds of falling and settling are shared; the crate and the hull are 3 m apart and
  // do not meet.
  seconds(3);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.06f);
  EXPECT_NEAR(hull.transform().position().y, 0.5f, 0.06f);
}

}  // namespace engine::test

namespace engine::test {

// Ragdolls nest bodies: a limb's object sits under the torso's object, each with its own body.
TEST_F(Bodies, NestedBodiesMoveIndependently) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
  SceneObject& torso = scene().createObject("Torso");
  torso.transform().setPosition(Vec3(0, 3, 0));
  SceneObject& limb = scene().createObject("Limb", &torso.transform());
  limb.transform().setLocalPosition(Vec3(2, 0, 0));
  // The child's body registers first: write-back order must still be parents first.
  limb.addComponent<BoxCollider>().size = Vec3(0.5f);
  RigidBody& limbBody = limb.addComponent<RigidBody>();
  torso.addComponent<BoxCollider>();
  torso.addComponent<RigidBody>().setVelocity(Vec3(0, 0, 3));
  limbBody.setVelocity(Vec3(0, 0, -3));
  seconds(0.5f);
  // Each body covers 3 * 0.5 = 1.5 m its own way. If the parent's motion were added to the limb,
  // the two would cancel and leave it near z = 0.
  EXPECT_NEAR(torso.transform().position().z, 1.5f, 0.1f);
  EXPECT_NEAR(limb.transform().position().z, -1.5f, 0.1f);
  seconds(3);
  EXPECT_NEAR(torso.transform().position().y, 0.5f, 0.03f);
  // The limb's box is 0.5 m high, so it rests at 0.25, lower than the torso it is parented to.
  EXPECT_NEAR(limb.transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(limb.transform().position().x, 2, 0.1f);
}

// A ragdoll switching its colliders off: the body keeps its old shape until the next step, and
// a query in between (a camera's ray in the same frame) must still find that shape alive.
TEST_F(Bodies, AQueryBetweenDisablingABodysColliderAndTheNextStepIsSafe) {
  SceneObject& limb = scene().createObject("Limb");
  limb.transform().setPosition(Vec3(0, 2, 0));
  auto& sphere = limb.addComponent<SphereCollider>();
  sphere.radius = 0.3f;
  // Kinematic, so the sphere stays at y = 2 where all the rays pass.
  limb.addComponent<RigidBody>().isKinematic = true;
  steps(2);
  ASSERT_TRUE(Physics::raycast(Vec3(-5, 2, 0), Vec3(1, 0, 0), 10));
  sphere.setEnabled(false);
  RaycastHit hit;
  // The result is left unchecked on purpose: the query only has to complete while the body still
  // holds the shape of a disabled collider.
  Physics::raycast(Vec3(-5, 2, 0), Vec3(1, 0, 0), hit, 10);
  steps(1);
  EXPECT_FALSE(Physics::raycast(Vec3(-5, 2, 0), Vec3(1, 0, 0), 10));
  // Switching the collider back on must restore the shape at the next step, just as switching it
  // off removed it.
  sphere.setEnabled(true);
  steps(1);
  EXPECT_TRUE(Physics::raycast(Vec3(-5, 2, 0), Vec3(1, 0, 0), 10));
}

}  // namespace engine::test
