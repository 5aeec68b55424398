// The physics step's rules: engine rpm and torque, steering by speed, brakes and slip, the speed
// limits, the boost, the airborne push and the engine sound mix.

#include "BikeFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using bike_test::BikeFixture;
using game::BikeControl;

namespace {

// Most tests here set the bike's fields by hand and call a single part of the physics step, so
// that one rule shows without the rest of the frame; the others run whole frames. A wheel pass is
// called once per wheel, front then rear, and adds to a running rpm sum and sample count, the two
// values engineRpmStep takes. Boost, slip and reserve are bike-wide state that each pass changes,
// so they move twice per physics step. Calling a pass once, or in another order, gives different
// numbers.
struct Step : BikeFixture {};

// Torque is the gear's factor times curTorque times the efficiency of the rpm band, and the band
// is rpm / 250 rounded down and held at the last entry. 4999 / 250 = 19.996 therefore falls in
// band 19. Reverse has a negative factor, which is what makes the wheel turn backwards.
TEST_F(Step, EfficiencyBandsAndBaseTorque) {
  buildRidden();
  struct Case {
    int gear;
    float rpm, torqueFactor;
    int band;
    float torque;
  };
  const Case cases[] = {
      {1, 2000, 120, 8, 1080},   // 9 × 120 × 1.0
      {0, 2000, 120, 8, -1200},  // reverse: −10 × 120 × 1.0
      {1, 1900, 120, 7, 1080},   // 1900 / 250 = 7.6, band 7 (1.0)
      {2, 5500, 120, 21, 36},    // band 22 is past the table: the last, 0.05
      {2, 0, 150, 0, 540},       // boost torque factor 150 × 6 × 0.6
      {5, 4999, 120, 19, 60},    // 2.5 × 120 × 0.2
  };
  for (const Case& c : cases) {
    bike->currentGear = c.gear;
    bike->motorRPM = c.rpm;
    bike->curTorque = c.torqueFactor;
    EXPECT_EQ(bike->efficiencyBand(c.rpm), c.band) << c.rpm;
    EXPECT_NEAR(bike->baseTorque(), c.torque, 1e-3f) << "gear " << c.gear << " rpm " << c.rpm;
  }
}

// Each step keeps 95% of the old rpm and takes 5% from the wheel's rpm times the gear ratio. The
// limiter acts after the blend: 0.95 × 5500 + 0.05 × 5600 = 5505 is above 5500, so the result is
// 5200.
TEST_F(Step, EngineRpmBlendsTowardTheWheelAndTheLimiterDropsItTo5200) {
  buildRidden();
  struct Case {
    float before, wheelRpm;
    int gear;
    float after;
  };
  const Case cases[] = {
      {1000, 200, 1, 1040},          // 0.95 × 1000 + 0.05 × 200 × 9
      {0, -100, 0, 50},              // reverse ratio, absolute value
      {5500, 5500.0f / 9, 1, 5500},  // exactly 5500 stays
      {5500, 5600.0f / 9, 1, 5200},  // just above drops
  };
  for (const Case& c : cases) {
    bike->currentGear = c.gear;
    bike->motorRPM = c.before;
    bike->engineRpmStep(c.wheelRpm, 1);
    EXPECT_NEAR(bike->motorRPM, c.after, 0.01f) << c.before << " " << c.wheelRpm;
  }
  // Two drive samples average; none gives 0.
  bike->currentGear = 1;
  bike->motorRPM = 0;
  // The sum of 400 over two samples is 200, and 0.05 × 200 × 9 gives 90. The call with no samples
  // must not divide by the zero count; it counts as a wheel at rest, so 90 decays to 85.5.
  bike->engineRpmStep(400, 2);
  EXPECT_NEAR(bike->motorRPM, 0.05f * 200 * 9, 1e-3f);
  bike->engineRpmStep(0, 0);
  EXPECT_NEAR(bike->motorRPM, 0.95f * 0.05f * 200 * 9, 1e-3f);
}

// Above speed 30 the lock is divided by speed / 30, so at 60 it is 30 / 2 = 15 degrees. It never
// exceeds the lock and stops shrinking at 1 degree: 2000 alone would give 0.45.
TEST_F(Step, SteeringLimitShrinksWithSpeed) {
  buildRidden([](BikeControl& b) { b.bikeSetting.maxSteerAngle = 30; });  // the usual lock
  struct Case {
    float speed, angle;
  };
  for (Case c : {Case{0, 30}, Case{30, 30}, Case{60, 15}, Case{90, 10}, Case{900, 1}, Case{2000, 1}}) {
    bike->speed = c.speed;
    bike->steer = 1;
    bike->torqueStep();
    EXPECT_NEAR(front().steerAngle, c.angle, 1e-4f) << c.speed;
    EXPECT_EQ(rear().steerAngle, 0);
  }
}

// The new torque is T plus 0.9 of what the wheel already had, so 1080 on top of 1080 gives 1080 +
// 972 = 2052. Any cut drops it to 0 at once, carried part included. The limits include their own
// value: 220 forward and 60 in reverse already cut the drive and brake with 2000.
TEST_F(Step, DriveTorqueBuildsUpAndIsCutByBrakeNeutralOverrunAndSpeedLimits) {
  buildRidden();
  struct Case {
    int gear;
    bool neutral, brake;
    float accel, wanted, speed, previous;
    float motor, brakeTorque;  // brakeTorque < 0: unchanged
  };
  const Case cases[] = {
      {1, false, false, 1, 5000, 50, 0, 1080, -1},     // T from rest
      {1, false, false, 1, 5000, 50, 1080, 2052, -1},  // T + 0.9 × previous
      {1, false, true, 1, 5000, 50, 1080, 0, -1},      // brake cuts it
      {1, false, false, 0, 5000, 50, 1080, 0, -1},     // no throttle
      {0, true, false, 1, 5000, 0, 1080, 0, -1},       // neutral
      {1, false, false, 1, 5000, 220, 500, 0, 2000},   // forward limit
      {1, false, false, 1, 5000, 219.9f, 0, 1080, -1}, {0, false, false, 1, 5000, 60, 500, 0, 2000},  // reverse limit
      {0, false, false, 1, 5000, 59.9f, 0, -1200, -1},
  };
  for (const Case& c : cases) {
    bike->currentGear = c.gear;
    bike->NeutralGear = c.neutral;
    bike->brake = c.brake;
    bike->accel = c.accel;
    bike->wantedRPM = c.wanted;
    bike->speed = c.speed;
    // 2000 rpm with a factor of 120 lies in the band with efficiency 1.0, so T is 1080 in first
    // gear and -1200 in reverse.
    bike->motorRPM = 2000;
    bike->curTorque = 120;
    rear().motorTorque = c.previous;
    // 123 is a marker: finding it again shows that torqueStep left the brake alone.
    rear().brakeTorque = 123;
    bike->torqueStep();
    EXPECT_NEAR(rear().motorTorque, c.motor, 0.01f) << "gear " << c.gear << " speed " << c.speed;
    EXPECT_FLOAT_EQ(rear().brakeTorque, c.brakeTorque < 0 ? 123 : c.brakeTorque) << "speed " << c.speed;
    EXPECT_EQ(front().motorTorque, 0);
  }
}

// Braking while on the throttle is the one case that drives slip up, toward 3; the others bring it
// back toward 1. Only the rear loses grip by it, while the front keeps the set stiffness.
TEST_F(Step, BrakesAndSlip) {
  struct Case {
    const char* what;
    bool brake;
    float accel;
    float frontBrake, rearBrake;  // -1: unchanged from 111; -2: the brake up to the tyre's grip
    float slipToward;
  };
  const Case cases[] = {
      {"brake with throttle", true, 1, -2, -2, 3}, {"brake alone", true, 0, -2, -2, 1},
      {"brake and backward", true, -1, -2, -2, 1}, {"backward alone", false, -1, -2, -2, 1},
      {"rolling", false, 0, 3000, 3000, 1},        {"throttle", false, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildRidden();
    bike->currentGear = 1;
    bike->slip = 2;
    bike->brake = c.brake;
    bike->accel = c.accel;
    bike->speed = 20;
    bike->wantedRPM = 3000;
    front().brakeTorque = 111;
    rear().brakeTorque = 111;
    // A braking wheel gets the brake power up to what its tyre holds, so it never locks.
    auto expected = [](float want, WheelCollider& w) {
      return want == -1 ? 111 : (want == -2 ? std::min(8000.0f, game::BikeControl::gripTorque(w)) : want);
    };
    // The expected torques are worked out before the passes, from the colliders as the passes will
    // find them, since the passes rewrite the rear's stiffness.
    const float frontWant = expected(c.frontBrake, front()), rearWant = expected(c.rearBrake, rear());
    float sum = 0;
    int n = 0;
    bike->wheelPass(0, sum, n);
    bike->wheelPass(1, sum, n);
    EXPECT_FLOAT_EQ(front().brakeTorque, frontWant);
    EXPECT_FLOAT_EQ(rear().brakeTorque, rearWant);
    if (c.rearBrake == -2) {
      // Without this bound a wheel with no grip would expect 0, get 0 and still pass.
      EXPECT_GT(rear().brakeTorque, 1000) << "a grounded tyre holds a real brake";
    }
    EXPECT_EQ(n, 1);  // one drive wheel sampled
    if (c.rearBrake == -2) {
      EXPECT_EQ(bike->wantedRPM, 0);
    }
    // Slip moved from 2 toward its target, and the rear grip follows it.
    EXPECT_LT(std::fabs(bike->slip - c.slipToward), 1.0f);
    EXPECT_NE(bike->slip, 2.0f);
    const float set = bike->bikeSetting.stiffness;
    // Grip is the setting divided by slip, so a slip of 3 leaves a third of it and a slip below 1
    // gives more than the setting.
    EXPECT_NEAR(rear().forwardFriction.stiffness, set / bike->slip, 1e-5f);
    EXPECT_NEAR(rear().sidewaysFriction.stiffness, set / bike->slip, 1e-5f);
    EXPECT_FLOAT_EQ(front().forwardFriction.stiffness, set);
  }
}

// In these cases the sample comes from the throttle: 1400 × 0.5 = 700 in neutral, and against the
// brake 700 × 1 = 700 or 700 × 0.5 = 350.
TEST_F(Step, RpmSampleRevsTheEngineInNeutralAndAgainstTheBrake) {
  struct Case {
    bool neutral, brake;
    int gear;
    float accel, sample;
  };
  for (Case c : {Case{true, false, 0, 0.5f, 700}, Case{false, true, 1, 1, 700}, Case{false, true, 0, 0.5f, 350}}) {
    buildRidden();
    bike->NeutralGear = c.neutral;
    bike->brake = c.brake;
    bike->currentGear = c.gear;
    bike->accel = c.accel;
    float sum = 0;
    int n = 0;
    bike->wheelPass(0, sum, n);
    bike->wheelPass(1, sum, n);
    EXPECT_FLOAT_EQ(sum, c.sample);
  }
}

// Slip starts at 0 and each pass closes 2% of the gap to 1: 0, 0.02, 0.0396 after one step. The
// rear stiffness is then 1 / 0.0396 = 25.25 times the setting. After 100 steps, or 200 passes,
// slip is 1 - 0.98^200, about 0.98.
TEST_F(Step, AFreshBikeStartsWithAVeryGrippyRearThatSettlesToTheSetStiffness) {
  build();
  frames(1);
  EXPECT_NEAR(bike->slip, 0.0396f, 1e-3f);  // two rolling blends from 0
  EXPECT_NEAR(rear().forwardFriction.stiffness, 25.25f * bike->bikeSetting.stiffness, 0.7f);
  frames(99);
  EXPECT_NEAR(bike->slip, 0.98f, 0.01f);
}

TEST_F(Step, WithoutActiveControlTheBikeGetsNoInputButRollsAndSounds) {
  build();
  axis("Vertical", 1);
  axis("Horizontal", 1);
  button("Jump", true);
  rt.input().setKey(Key::LeftShift, true);
  // 20 frames are 0.4 s, well inside the two-second settle, so the component is still running.
  frames(20);
  EXPECT_EQ(bike->accel, 0);
  EXPECT_EQ(bike->steer, 0);
  EXPECT_FALSE(bike->brake);
  EXPECT_FALSE(bike->shift);
  EXPECT_EQ(rear().motorTorque, 0);
  EXPECT_FLOAT_EQ(front().brakeTorque, 3000);
  EXPECT_FLOAT_EQ(rear().brakeTorque, 3000);
  EXPECT_GT(bike->bikeSounds.IdleEngine->volume, 0.9f);
  // The lamp closes a tenth of the gap to 8 per step, so from dark 20 steps reach about 7.0.
  EXPECT_GT(bike->bikeLights.brakeLights[0]->intensity, 6.5f);  // standing: brake light on
}

// Both bounds are strict: first gear never boosts, and a speed of exactly 30 does not either. The
// stored wheelie limit is read only while boosting, so without boost the setting keeps its 40.
TEST_F(Step, BoostNeedsSecondGearAndSpeedAboveThirty) {
  struct Case {
    int gear;
    float speed;
    bool boost;
  };
  for (Case c : {Case{2, 30.01f, true}, Case{2, 30, false}, Case{1, 80, false}, Case{5, 31, true}}) {
    buildRidden();
    rt.prefs().setFloat("HWhelee", 25);
    bike->currentGear = c.gear;
    bike->speed = c.speed;
    bike->shift = true;
    bike->shifmotor = true;
    float sum = 0;
    int n = 0;
    bike->wheelPass(0, sum, n);
    EXPECT_EQ(bike->shifting, c.boost) << c.gear << " " << c.speed;
    EXPECT_FLOAT_EQ(bike->curTorque, c.boost ? 150 : 120);
    EXPECT_FLOAT_EQ(bike->bikeSetting.maxWheelie, c.boost ? 25 : 40);
    EXPECT_EQ(bike->bikeSounds.nitro->isPlaying(), c.boost);
    EXPECT_GT(bike->bikeParticles.shiftParticle1->rateOverTime, c.boost ? 1.0f : -1.0f);
  }
}

// The stored value replaces the setting even when nothing was stored, so the 40 from the settings
// is lost and the boost runs with a limit of 0.
TEST_F(Step, AWheelieLimitNeverStoredReadsZero) {
  buildRidden();
  bike->currentGear = 3;
  bike->speed = 60;
  bike->shift = true;
  bike->shifmotor = true;
  float sum = 0;
  int n = 0;
  bike->wheelPass(1, sum, n);
  EXPECT_TRUE(bike->shifting);
  EXPECT_EQ(bike->bikeSetting.maxWheelie, 0);
}

// shift is the request and shifmotor says whether the boost is armed; both are needed. A boosting
// pass takes 0.2 from the reserve, an idle one gives back 0.1. Once empty, the boost stays
// disarmed until the reserve is above 20, so holding the key cannot restart it on a trickle of
// refill.
TEST_F(Step, BoostReservoirDrainsTwicePerStepAndReArmsAboveTwenty) {
  buildRidden();
  bike->currentGear = 3;
  bike->speed = 60;
  bike->shift = true;
  bike->shifmotor = true;
  bike->powerShift = 0.3f;  // runs out within this step's two passes
  float sum = 0;
  int n = 0;
  bike->wheelPass(0, sum, n);
  EXPECT_NEAR(bike->powerShift, 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(bike->curTorque, 150);
  bike->wheelPass(1, sum, n);
  // 0.1 - 0.2 would go below zero, so the reserve is held at 0.
  EXPECT_EQ(bike->powerShift, 0);
  EXPECT_FLOAT_EQ(bike->curTorque, 120);  // reserve gone
  EXPECT_TRUE(bike->shifmotor);
  bike->wheelPass(0, sum, n);
  EXPECT_FALSE(bike->shifmotor);  // the next boost pass finds it empty
  bike->shift = false;
  bike->powerShift = 20;
  bike->wheelPass(0, sum, n);
  EXPECT_NEAR(bike->powerShift, 20.1f, 1e-4f);
  EXPECT_FALSE(bike->shifmotor);  // judged before the refill
  bike->wheelPass(1, sum, n);
  // This pass starts from 20.1, which is above 20, so it arms the boost.
  EXPECT_TRUE(bike->shifmotor);
}

// Each pass takes 0.04 off the volume: 0.06 becomes 0.02, and the next would go below zero, so it
// is held at 0. The source stops only once it is silent, which avoids cutting the sound off.
TEST_F(Step, ReleasedBoostFadesTheNitroAndStopsIt) {
  buildRidden();
  AudioSource& nitro = *bike->bikeSounds.nitro;
  nitro.volume = 0.06f;
  nitro.play();
  float sum = 0;
  int n = 0;
  bike->wheelPass(0, sum, n);
  EXPECT_NEAR(nitro.volume, 0.02f, 1e-5f);
  EXPECT_TRUE(nitro.isPlaying());
  bike->wheelPass(1, sum, n);
  EXPECT_EQ(nitro.volume, 0);
  EXPECT_FALSE(nitro.isPlaying());
}

// The push is 10000 downward for each wheel pass, so two of them join gravity in every step. Speed
// is compared across a single frame, after two frames that let the airborne state take hold.
TEST_F(Step, BothWheelsInTheAirPushTheBikeDownTwicePerStep) {
  build([](BikeControl&) {}, Vec3(0, 20, 0));
  frames(2);
  Vec3 v0 = body().velocity();
  frames(1);
  float dv = body().velocity().y - v0.y;
  float expected = (-9.81f - 2 * 10000 / content::motorbikeTuning().mass) * 0.02f;
  EXPECT_NEAR(dv, expected, 0.03f);
  EXPECT_EQ(body().centerOfMass(), Vec3(0, 0.2f, 0));
  EXPECT_FLOAT_EQ(body().angularDrag, 1);
  EXPECT_FALSE(bike->grounded);
  // Axles hang fully extended.
  for (auto& w : bike->wheels) EXPECT_NEAR(w.axle->localPosition().y, w.startPos.y - 0.2f, 1e-5f);
}

// The front still rests on the street here, yet with Wheelie above 0 it is treated as hanging: its
// axle drops by the full 0.2 of suspension travel. Grounded handling stays in force, with the
// shifted centre of mass and angular drag 10 in place of the airborne 1.
TEST_F(Step, DuringAWheelieOnlyTheFrontCountsAsOffTheGround) {
  build();
  frames(10);
  bike->Wheelie = 10;
  frames(1);
  EXPECT_TRUE(bike->grounded);  // the rear decides
  EXPECT_EQ(body().centerOfMass(), bike->bikeSetting.shiftCentre);
  EXPECT_FLOAT_EQ(body().angularDrag, 10);
  EXPECT_NEAR(bike->wheels[0].axle->localPosition().y, bike->wheels[0].startPos.y - 0.2f, 1e-5f);
}

TEST_F(Step, OnTheGroundTheVisualWheelSitsOnTheContact) {
  build();
  frames(20);
  for (auto& w : bike->wheels) {
    Vec3 centre = w.wheel->position();
    // The street is at height 0, so the wheel's centre sits one radius, 0.3, above it.
    EXPECT_NEAR(centre.y, 0.3f, 0.02f);
    EXPECT_LE(std::fabs(w.axle->localPosition().y - w.startPos.y), 0.2f + 1e-5f);
  }
  // Roll is frozen on the rigid body, so the lean a player sees belongs to the visual body alone.
  EXPECT_EQ(body().constraints, kFreezeRotationZ);
}

// The wheels swap their suspension colliders for plain spheres, and the roll freeze is lifted so
// that the bike can fall over. One normal frame runs first, so the crash has to undo a riding
// state.
TEST_F(Step, CrashHandsTheBikeToItsPlainWheelCollidersUnconstrained) {
  build();
  frames(1);
  bike->crash = true;
  frames(1);
  EXPECT_EQ(body().constraints, kFreezeNone);
  EXPECT_EQ(body().centerOfMass(), Vec3(0));
  for (auto& w : bike->wheels) {
    EXPECT_FALSE(w.collider->enabled());
    EXPECT_TRUE(w.wheel->object().getComponent<SphereCollider>()->enabled());
  }
}

// The lamp moves a tenth of the way per step, toward 8 when backing or below speed 1 and toward 0
// otherwise. Speed 1 itself already counts as moving, so there 8 fades to 7.2.
TEST_F(Step, BrakeLightsGlowWhenBackingOrStanding) {
  buildRidden();
  Light& lamp = *bike->bikeLights.brakeLights[0];
  struct Case {
    float accel, speed, before, after;
  };
  for (Case c : {Case{-0.5f, 50, 0, 0.8f}, Case{0, 0.5f, 0, 0.8f}, Case{1, 50, 8, 7.2f}, Case{0, 1, 8, 7.2f}}) {
    lamp.intensity = c.before;
    bike->accel = c.accel;
    bike->speed = c.speed;
    bike->brakeLightStep();
    EXPECT_NEAR(lamp.intensity, c.after, 1e-5f);
  }
}

// Pitch is 1.2 + (rpm - 700) / 3300 and at least 1, so 2350 rpm gives 1.7 and 30 rpm is held at 1.
// Reverse keeps the idle mix whatever the revs, and the loops' own pitch is then left alone. When
// revving, the high loop gains and the low one fades by a fifth of the gap; falling revs or a gear
// change still sounding swap the two.
TEST_F(Step, EngineSoundMix) {
  buildRidden();
  AudioSource& idle = *bike->bikeSounds.IdleEngine;
  AudioSource& low = *bike->bikeSounds.LowEngine;
  AudioSource& high = *bike->bikeSounds.HighEngine;
  struct Case {
    const char* what;
    int gear;
    float rpm, accel, pitchDelay, shiftTime;
    float pitch, idleV, lowV, highV, loopPitch;
  };
  // Volumes start at 0.5 each and loop pitches at 3, so each case shows one step's blend.
  const Case cases[] = {
      {"idle revs", 2, 30, 0, 0, 0, 1, 0.55f, 0.5f, 0.45f, 3},
      {"reverse", 0, 3000, 1, 0, 0, 1.2f + 2300.0f / 3300, 0.55f, 0.5f, 0.45f, 3},
      {"revving up", 2, 2350, 1, 0, 0, 1.7f, 0.46f, 0.4f, 0.6f, 1.7f},
      {"falling revs", 2, 2350, 0, 2, 0, 1.7f, 0.46f, 0.6f, 0.4f, 1.7f},
      {"gear change sounding", 2, 2350, 1, 0, 0.5f, 1.7f, 0.46f, 0.6f, 0.4f, 1.7f},
      {"gear change ends this step", 2, 2350, 1, 0, 0.1f, 1.7f, 0.46f, 0.4f, 0.6f, 1.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    idle.volume = low.volume = high.volume = 0.5f;
    low.pitch = high.pitch = 3;
    bike->currentGear = c.gear;
    bike->motorRPM = c.rpm;
    bike->accel = c.accel;
    bike->PitchDelay = c.pitchDelay;
    // A shiftTime of 0.1 runs out within this step and already gives the revving mix, while 0.5
    // does not.
    bike->shiftTime = c.shiftTime;
    bike->engineSoundStep();
    EXPECT_NEAR(bike->Pitch, c.pitch, 1e-4f);
    EXPECT_NEAR(idle.volume, c.idleV, 1e-4f);
    EXPECT_NEAR(low.volume, c.lowV, 1e-4f);
    EXPECT_NEAR(high.volume, c.highV, 1e-4f);
    EXPECT_NEAR(low.pitch, c.loopPitch, 1e-4f);
    EXPECT_NEAR(high.pitch, c.loopPitch, 1e-4f);
  }
}

// Each step keeps 90% and adds 10% of 5500 × throttle: 900 + 550 = 1450. Negative throttle pulls
// below a plain decay: 1305 - 275 = 1030.
TEST_F(Step, WantedRpmFollowsTheThrottle) {
  buildRidden();
  bike->wantedRPM = 1000;
  bike->accel = 1;
  bike->wantedRpmStep();
  EXPECT_NEAR(bike->wantedRPM, 1450, 1e-3f);
  bike->accel = -0.5f;
  bike->wantedRpmStep();
  EXPECT_NEAR(bike->wantedRPM, 1030, 1e-3f);
}

}  // namespace
