// Hazards and death on the flat yard: dead zones by trigger and by contact, the ragdoll zone,
// the slow motion at death, the dead state on a slope and out of a vehicle's seat.

#include "content/cameras/CharacterCameraRig.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "game/cameras/CamPivotController.h"
#include "game/character/AdvancedRagdollController.h"
#include "game/vehicles/Vehicle.h"
#include "tests/onfoot/OnFootFixture.h"

namespace onfoot {

using game::AdvancedRagdollController;
using State = AdvancedRagdollController::RagdollState;

namespace {

// A zone across the yard 3 m north of the origin: a trigger volume or a low solid block.
void zoneAhead(Scene& s, const char* tag, bool trigger) {
  SceneObject& zone = slab(s, tag, Vec3(0, trigger ? 1 : 0.15f, 3), Vec3(10, trigger ? 2 : 0.3f, 1), tag,
                           trigger ? "Ignore Raycast" : "Default");
  zone.getComponent<BoxCollider>()->isTrigger = trigger;
}

struct HazardsTest : OnFootTest {
  // Walks north until `until` holds or five seconds pass; false if it never did.
  template <class F>
  bool walkNorthUntil(F until) {
    axis("Vertical", 1);
    bool met = false;
    for (int i = 0; i < 300 && !met; ++i) {
      frames(1);
      met = until();
    }
    axis("Vertical", 0);
    return met;
  }
};

}  // namespace

TEST_F(HazardsTest, ADeadZoneKillsByTriggerAndByContactAndDieFiresOnce) {
  for (bool trigger : {true, false}) {
    ThirdPersonController& c = build(Vec3(0), [&](Scene& s) { zoneAhead(s, "DeadZone", trigger); });
    c.RagdollWhenDie = false;
    rt.log().clear();
    ASSERT_TRUE(walkNorthUntil([&] { return c.Health <= 0; })) << (trigger ? "trigger" : "solid");
    // Health went to 0 in this frame's physics step; its update already died.
    EXPECT_TRUE(c.IsDead);
    EXPECT_GE(rt.log().count("Killed by Dead Zone"), 1u);
    seconds(1);
    // Once: a "die" every frame would restart the animation from its first frame each time.
    EXPECT_TRUE(c.anim->isInState("Die")) << c.anim->currentStateName();
    EXPECT_GT(c.anim->normalizedTime(), 0.4f);
    EXPECT_EQ(c.Health, 0);
  }
}

TEST_F(HazardsTest, ARagdollZoneThrowsTheCharacterDownWithoutHurtingIt) {
  ThirdPersonController& c = build(Vec3(0), [&](Scene& s) { zoneAhead(s, "RagdollZone", true); });
  rt.log().clear();
  AdvancedRagdollController& r = *c.getComponent<AdvancedRagdollController>();
  ASSERT_TRUE(walkNorthUntil([&] { return r.State == State::Ragdolled; }));
  EXPECT_GE(rt.log().count("Ragdolled"), 1u);
  frames(2);
  EXPECT_TRUE(r.RagdollEnabled);
  EXPECT_EQ(c.Health, 100);
  EXPECT_FALSE(c.IsDead);
}

TEST_F(HazardsTest, SlowMotionStartsOnceAtDeath) {
  ThirdPersonController& c = build(Vec3(0), [](Scene& s) { content::addCharacterCamera(s); });
  frames(2);
  ASSERT_TRUE(c.MyPivotCamera);
  c.Health = 0;
  frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f);
  // From then on it only recovers: a second start would drop it back to a tenth.
  float last = Time::timeScale();
  for (int i = 0; i < 300; ++i) {
    frames(1);
    ASSERT_GE(Time::timeScale(), last) << i;
    last = Time::timeScale();
  }
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(HazardsTest, ADeadCharacterSlidesDownASlopeButNeverSidewaysAndStaysUpright) {
  // A 30 degree slope falling toward +z, its surface 5 m above the yard at the character's feet.
  const Quat tilt = euler(30, 0, 0);
  const Vec3 onSlope(0, 5, 0);
  ThirdPersonController& c = build(onSlope + Vec3(0, 0.05f, 0), [&](Scene& s) {
    slab(s, "Slope", onSlope - (tilt * axis::up) * 0.5f, Vec3(6, 1, 16), "Concrete", "Terrain", tilt);
  });
  c.RagdollWhenDie = false;
  seconds(0.5);
  const Vec3 before = c.transform().position();
  c.Health = 0;
  seconds(4);
  ASSERT_TRUE(c.IsDead);
  const Vec3 after = c.transform().position();
  // Slowly: each frame keeps only the fall of the last one.
  EXPECT_LT(after.y, before.y - 0.05f);
  EXPECT_GT(after.z, before.z + 0.1f);
  EXPECT_NEAR(after.x, before.x, 0.01f);
  EXPECT_NEAR(c.transform().up().y, 1, 1e-4f);
}

// A dead driver drives nothing: the vehicle is switched off, so it obeys no input and kills nobody.
TEST_F(HazardsTest, DyingWhileDrivingDropsOutOfTheSeatAndSwitchesTheVehicleOff) {
  ThirdPersonController& c =
      build(Vec3(0, 1.5f, 0), [](Scene& s) { s.createObject("Car").addComponent<game::Vehicle>(); });
  game::Vehicle& car = *rt.scene().find("Car")->getComponent<game::Vehicle>();
  c.RagdollWhenDie = false;
  // Seated as the driving step leaves the character: a trigger without gravity, held in the air.
  car.IsOn = true;
  c.VehicleInArea = &car;
  c.IsDriving = true;
  c.getComponent<CapsuleCollider>()->isTrigger = true;
  c.rb->useGravity = false;
  c.rb->setVelocity(Vec3(0));
  c.Health = 0;
  frames(1);
  ASSERT_TRUE(c.IsDead);
  frames(1);
  EXPECT_FALSE(c.IsDriving);
  EXPECT_FALSE(c.getComponent<CapsuleCollider>()->isTrigger);
  EXPECT_TRUE(c.rb->useGravity);
  seconds(1);
  EXPECT_NEAR(c.transform().position().y, 0, 0.05f);  // fell to the ground and stands on it
  EXPECT_FALSE(car.IsOn);
}

}  // namespace onfoot
