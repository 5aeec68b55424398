// Creation of a motorbike: its wheel colliders, starting gear, boost reserve, and the two-second
// settle after which a parked bike switches itself off.

#include "BikeFixture.h"
#include "engine/core/Report.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using bike_test::BikeFixture;
using game::BikeControl;

namespace {

// These tests build a bike through the shared fixture, some with a callback that changes its
// settings, and then read back what creation made of them. The settings travel into the wheel
// colliders, the gearbox flags and the boost reserve, so those tests need no frames at all. The
// parking tests do run frames, because the settle is counted in game time and ends with the bike's
// component disabling itself. No rider is mounted here; a test that needs the component running
// must finish within two game seconds of the build.
struct Setup : BikeFixture {};

// A wheel may sit deeper in the hierarchy than its collider object, so its world position is
// brought into the bike's space before the heights and depths are compared. A maxSteer of -1 in a
// case stands for the full lock from the settings, while the rear's 0 is taken literally.
TEST_F(Setup, EachWheelGetsItsColliderObjectOnTheCentrePlaneAtTheWheelsHeightAndDepth) {
  build();
  ASSERT_EQ(bike->wheels.size(), 2u);
  struct Case {
    const char* object;
    Transform* wheel;
    float maxSteer;  // < 0: the bike's full lock
    bool drive;
  };
  for (Case c : {Case{"WheelFrontWheelCollider", bike->bikeWheels.wheels.wheelFront.get(), -1, false},
                 Case{"WheelBackWheelCollider", bike->bikeWheels.wheels.wheelBack.get(), 0, true}}) {
    SCOPED_TRACE(c.object);
    Transform* holder = moto->transform().find(c.object);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->parent(), &moto->transform());
    Vec3 local = holder->localPosition();
    Vec3 wheelLocal = moto->transform().inverseTransformPoint(c.wheel->position());
    EXPECT_FLOAT_EQ(local.x, 0);
    EXPECT_NEAR(local.y, wheelLocal.y, 1e-4f);
    EXPECT_NEAR(local.z, wheelLocal.z, 1e-4f);
    // The order is fixed: index 0 is the front wheel and index 1 the driven rear.
    const BikeControl::WheelComponent& w = c.drive ? bike->wheels[1] : bike->wheels[0];
    EXPECT_EQ(w.collider.get(), holder->object().getComponent<WheelCollider>());
    EXPECT_EQ(w.maxSteer, c.maxSteer < 0 ? bike->bikeSetting.maxSteerAngle : c.maxSteer);
    EXPECT_EQ(w.drive, c.drive);
    EXPECT_NEAR(w.pos_y, local.y, 1e-5f);
    EXPECT_EQ(w.startPos, w.axle->localPosition());
  }
}

// Only the front's stiffness is compared with the setting, because a wheel pass divides the rear's
// by the current slip.
TEST_F(Setup, BothWheelCollidersCarryTheSettingsValues) {
  build([](BikeControl& b) {
    b.bikeSetting.springs = 30000;
    b.bikeSetting.dampers = 3500;
    b.bikeSetting.stiffness = 1.2f;
  });
  for (WheelCollider* c : {&front(), &rear()}) {
    EXPECT_FLOAT_EQ(c->suspensionDistance, 0.2f);
    EXPECT_FLOAT_EQ(c->suspensionSpring.spring, 30000);
    EXPECT_FLOAT_EQ(c->suspensionSpring.damper, 3500);
    EXPECT_FLOAT_EQ(c->suspensionSpring.targetPosition, 0.5f);  // the collider's own
    EXPECT_FLOAT_EQ(c->radius, 0.3f);
    EXPECT_FLOAT_EQ(c->mass, content::motorbikeTuning().wheelMass);
    EXPECT_FLOAT_EQ(c->forwardFriction.extremumSlip, 0.4f);
    EXPECT_FLOAT_EQ(c->forwardFriction.extremumValue, 1);  // the collider's own
    EXPECT_FLOAT_EQ(c->forwardFriction.asymptoteSlip, 0.8f);
    EXPECT_FLOAT_EQ(c->forwardFriction.asymptoteValue, 0.5f);
    EXPECT_FLOAT_EQ(c->sidewaysFriction.extremumSlip, 0.2f);
    EXPECT_FLOAT_EQ(c->sidewaysFriction.asymptoteSlip, 0.5f);
    EXPECT_FLOAT_EQ(c->sidewaysFriction.asymptoteValue, 0.75f);
  }
  EXPECT_FLOAT_EQ(front().forwardFriction.stiffness, 1.2f);
  EXPECT_FLOAT_EQ(front().sidewaysFriction.stiffness, 1.2f);
}

// Gear 0 is both the reverse gear and the manual starting gear, so only NeutralGear tells the two
// apart. Floats near 1e8 are 8 apart, so taking away 0.2 rounds straight back to the same reserve.
TEST_F(Setup, GearboxStartsInReverseWhenAutomaticAndInNeutralWhenManual) {
  for (bool automatic : {true, false}) {
    build([&](BikeControl& b) { b.bikeSetting.automaticGear = automatic; });
    EXPECT_EQ(bike->currentGear, 0);
    EXPECT_EQ(bike->NeutralGear, !automatic);
    // The reserve is too large for the boost's drain to change it.
    EXPECT_FLOAT_EQ(bike->powerShift, 1e8f);
    EXPECT_EQ(bike->SteerRotation, bike->bikeSetting.bikeSteer->localRotation());
  }
}

TEST_F(Setup, EnablingSwitchesTheBoostExhaustOn) {
  build();
  SceneObject& flame = bike->bikeParticles.shiftParticle1->object();
  // The flame is put out first, so that finding it lit proves that enabling did it and not the
  // build.
  flame.setActive(false);
  bike->setEnabled(false);
  bike->setEnabled(true);
  EXPECT_TRUE(flame.activeSelf());
}

TEST_F(Setup, AParkedBikeSettlesForTwoSecondsThenSwitchesOffAndStaysPut) {
  build();
  Vec3 start = moto->transform().position();
  // Game time after frame n is n × 20 ms; the settle ends on the first frame at or past 2 s.
  frames(99);
  // 99 frames make 1.98 s, still short of the limit; the next one makes 2.00 s.
  EXPECT_TRUE(bike->enabled());
  frames(1);
  EXPECT_FALSE(bike->enabled());
  Vec3 parked = moto->transform().position();
  EXPECT_LT(distance(parked, start), 0.05f);  // it was built resting on its suspension
  seconds(5);
  EXPECT_LT(distance(moto->transform().position(), parked), 0.002f);
  EXPECT_LT(length(body().velocity()), 0.01f);
}

// At half speed 3.9 s of running is 1.95 s of game time, so the bike is still on; another 0.2 s
// brings it to 2.05 s and past the limit.
TEST_F(Setup, TheSettleFollowsScaledGameTime) {
  build();
  rt.clock().setTimeScale(0.5f);
  seconds(3.9);
  EXPECT_TRUE(bike->enabled());
  seconds(0.2);
  EXPECT_FALSE(bike->enabled());
}

// The search is on the exact text, so spacing and number format count too. Nested settings are
// joined with dots, references appear as the name of their object, and the wheel list stays an
// array of objects.
TEST_F(Setup, ReportsShowNestedSettingsFlattened) {
  build();
  std::string json = snapshotJson(rt, {"Moto1"});
  for (const char* key :
       {"\"bikeSetting.maxWheelie\": 40", "\"bikeWheels.setting.Radius\": 0.3", "\"currentGear\": 0",
        "\"bikeSounds.nitro\": \"Nitro\"", "\"bikeSetting.bikeSteer\": \"Handlebar\"", "\"wheels\": [{"})
    EXPECT_NE(json.find(key), std::string::npos) << key;
}

}  // namespace
