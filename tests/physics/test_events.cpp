// Trigger and contact events: once per transition, stays in between, none on deactivation,
// handlers that destroy things.

#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace engine::test {

namespace {
// Records every physics callback it gets as "<kind>:<other object>".
struct Recorder : Behaviour {
  std::vector<std::string> log;
  Vec3 lastRelativeVelocity{0};
  Vec3 lastNormal{0};
  bool destroyOtherOnEnter = false;
  void OnTriggerEnter(Collider& c) override {
    log.push_back("TE:" + c.name());
    if (destroyOtherOnEnter) scene().destroy(c.object());
  }
  void OnTriggerStay(Collider& c) override { log.push_back("TS:" + c.name()); }
  void OnTriggerExit(Collider& c) override { log.push_back("TX:" + c.name()); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back("CE:" + c.collider->name());
    lastRelativeVelocity = c.relativeVelocity;
    if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
    if (destroyOtherOnEnter) scene().destroy(c.collider->object());
  }
  void OnCollisionStay(const Collision& c) override { log.push_back("CS:" + c.collider->name()); }
  void OnCollisionExit(const Collision& c) override { log.push_back("CX:" + c.collider->name()); }
  int count(const std::string& what) const {
    int n = 0;
    for (auto& l : log) n += l == what;
    return n;
  }
};

class Events : public PhysicsFixture {
 protected:
  // A static trigger box at the origin and a ball flying through it along x.
  SceneObject& trigger() {
    SceneObject& t = staticBox(Vec3(0), Vec3(2), Quat(1, 0, 0, 0), "Zone");
    t.getComponent<BoxCollider>()->isTrigger = true;
    return t;
  }
  SceneObject& ball(Vec3 at, Vec3 velocity) {
    SceneObject& b = scene().createObject("Ball");
    b.transform().setPosition(at);
    b.addComponent<SphereCollider>().radius = 0.25f;
    RigidBody& rb = b.addComponent<RigidBody>();
    rb.useGravity = false;
    rb.setVelocity(velocity);
    return b;
  }
};
}  // namespace

TEST_F(Events, TriggerReportsEnterStayExitOncePerTransition) {
  Recorder& zone = trigger().addComponent<Recorder>();
  SceneObject& b = ball(Vec3(-3, 0, 0), Vec3(5, 0, 0));
  Recorder& ballLog = b.addComponent<Recorder>();
  seconds(2);
  ASSERT_FALSE(zone.log.empty());
  EXPECT_EQ(zone.count("TE:Ball"), 1);
  EXPECT_EQ(zone.count("TX:Ball"), 1);
  EXPECT_EQ(zone.log.front(), "TE:Ball");
  EXPECT_EQ(zone.log.back(), "TX:Ball");
  // 2.5 m of overlap at 5 m/s: about 25 steps inside, each reported once.
  int stays = zone.count("TS:Ball");
  EXPECT_GE(stays, 22);
  EXPECT_LE(stays, 27);
  EXPECT_EQ(static_cast<int>(zone.log.size()), stays + 2);
  // The ball hears the same with the trigger as the other side; no contact events for triggers.
  EXPECT_EQ(ballLog.count("TE:Zone"), 1);
  EXPECT_EQ(ballLog.count("TX:Zone"), 1);
  EXPECT_EQ(ballLog.count("CE:Zone"), 0);
}

TEST_F(Events, DeactivationAndDisablingReportNoExit) {
  Recorder& zone = trigger().addComponent<Recorder>();
  SceneObject& b = ball(Vec3(0), Vec3(0));
  seconds(0.2f);
  EXPECT_EQ(zone.count("TE:Ball"), 1);
  b.setActive(false);
  seconds(0.2f);
  EXPECT_EQ(zone.count("TX:Ball"), 0);
  // Back inside: a fresh enter, then disabling the collider is again silent.
  b.setActive(true);
  seconds(0.2f);
  EXPECT_EQ(zone.count("TE:Ball"), 2);
  b.getComponent<SphereCollider>()->setEnabled(false);
  seconds(0.2f);
  EXPECT_EQ(zone.count("TX:Ball"), 0);
}

TEST_F(Events, HandlerMayDestroyTheOtherObject) {
  Recorder& zone = trigger().addComponent<Recorder>();
  zone.destroyOtherOnEnter = true;
  ball(Vec3(-3, 0, 0), Vec3(5, 0, 0));
  ball(Vec3(-3, 0.5f, 0), Vec3(5, 0, 0));
  seconds(2);
  EXPECT_EQ(zone.count("TE:Ball"), 2);
  EXPECT_EQ(zone.count("TX:Ball"), 0);
  EXPECT_EQ(scene().find("Ball"), nullptr);
}

TEST_F(Events, ContactEnterStayExitWithVelocityAndNormal) {
  SceneObject& ground = staticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  Recorder& groundLog = ground.addComponent<Recorder>();
  SceneObject& box = dynamicBox(Vec3(0, 2, 0), Vec3(1));
  Recorder& boxLog = box.addComponent<Recorder>();
  seconds(2);
  EXPECT_EQ(boxLog.count("CE:Ground"), 1);
  EXPECT_GT(boxLog.count("CS:Ground"), 10);
  EXPECT_EQ(groundLog.count("CE:Box"), 1);
  // Falling 1.5 m: about 5.4 m/s downward, relative to the ground.
  EXPECT_NEAR(boxLog.lastRelativeVelocity.y, -5.4f, 0.4f);
  EXPECT_NEAR(boxLog.lastNormal.y, 1, 1e-3f);  // from the ground into the box
  EXPECT_NEAR(groundLog.lastNormal.y, -1, 1e-3f);
  box.transform().setPosition(Vec3(0, 10, 0));
  steps(2);
  EXPECT_EQ(boxLog.count("CX:Ground"), 1);
  EXPECT_EQ(groundLog.count("CX:Box"), 1);
}

TEST_F(Events, ChildColliderReportsToItsBodyObject) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  SceneObject& root = scene().createObject("Car");
  root.transform().setPosition(Vec3(0, 2, 0));
  root.addComponent<RigidBody>();
  Recorder& rootLog = root.addComponent<Recorder>();
  SceneObject& part = scene().createObject("Bumper", &root.transform());
  part.addComponent<BoxCollider>();
  Recorder& partLog = part.addComponent<Recorder>();
  seconds(2);
  EXPECT_EQ(rootLog.count("CE:Ground"), 1);
  EXPECT_EQ(partLog.count("CE:Ground"), 1);
}

TEST_F(Events, HandlerDestroyingOnContactIsSafe) {
  SceneObject& ground = staticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  ground.addComponent<Recorder>().destroyOtherOnEnter = true;
  for (int i = 0; i < 5; ++i) dynamicBox(Vec3(i * 2.0f, 1 + i * 0.3f, 0), Vec3(1));
  seconds(2);
  EXPECT_EQ(scene().find("Box"), nullptr);
  EXPECT_EQ(world().bodyCount(), 0);
}

}  // namespace engine::test

namespace engine::test {

// A motorbike carries its boarding trigger on its own body: the trigger moves with the body,
// reports what it overlaps (the character, the ground) and never its own body.
TEST_F(Events, TriggerRidingABodyFollowsItAndIgnoresItsOwnBody) {
  staticBox(Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  SceneObject& bike = dynamicBox(Vec3(0, 3, 0), Vec3(1), 10, "Bike");
  SceneObject& zone = scene().createObject("BoardingZone", &bike.transform());
  BoxCollider& t = zone.addComponent<BoxCollider>();
  t.isTrigger = true;
  t.size = Vec3(3, 2, 3);
  Recorder& log = zone.addComponent<Recorder>();
  Recorder& bikeLog = bike.addComponent<Recorder>();
  SceneObject& player = scene().createObject("Player");
  player.transform().setPosition(Vec3(8, 0.5f, 0));
  player.addComponent<CapsuleCollider>().height = 1;
  RigidBody& prb = player.addComponent<RigidBody>();
  prb.constraints = kFreezeRotation;
  seconds(2);
  EXPECT_EQ(log.count("TE:Ground"), 1);
  EXPECT_EQ(log.count("TE:Bike"), 0);
  EXPECT_EQ(log.count("TE:Player"), 0);
  // The body's object hears its trigger's events too.
  EXPECT_EQ(bikeLog.count("TE:Ground"), 1);
  // Walk into the zone (a character sets its velocity every step).
  for (int i = 0; i < 200 && player.transform().position().x > 1; ++i) {
    prb.setVelocity(Vec3(-4, prb.velocity().y, 0));
    steps(1);
  }
  prb.setVelocity(Vec3(0));
  seconds(0.5f);
  EXPECT_EQ(log.count("TE:Player"), 1);
  EXPECT_GT(log.count("TS:Player"), 10);
  EXPECT_EQ(log.count("TX:Player"), 0);
  // Deactivating the character inside reports no exit, as boarding needs.
  player.setActive(false);
  seconds(0.5f);
  EXPECT_EQ(log.count("TX:Player"), 0);
}

}  // namespace engine::test
