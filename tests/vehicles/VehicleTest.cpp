// The kit vehicle's controller: wheel torques from the input facade, the parking brake, the speed
// cap, the steering bands, a motorcycle's lean, the overturn correction and the hard-impact kill,
// on the game's kit car and kit motorcycle.

#include <cmath>
#include <string>

#include "VehicleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/vehicles/VehicleLights.h"
#include "game/vehicles/VehicleSound.h"

namespace vehicles_test {

namespace {

float rollOf(const Transform& t) { return deltaAngle(0, t.eulerAngles().z); }

}  // namespace

// --- torques ------------------------------------------------------------------------------

struct TorqueCase {
  const char* name;
  float verticalAxis;  // the keyboard axis (the facade reads twice as much)
  bool jump;           // the jump button ("Jump")
  bool next;           // the next-weapon button ("Next"): the brake
  bool space;          // the Space key: the jump button and the brake at once
  float brake, motor;  // N m on every wheel
};

class Torques : public VehicleFixture, public ::testing::WithParamInterface<TorqueCase> {};

TEST_P(Torques, EveryWheelTakesTheRowOfItsInput) {
  const TorqueCase& c = GetParam();
  build();
  useClassDefaults(car());
  getIn();
  axis("Vertical", c.verticalAxis);
  hold("Jump", c.jump);
  hold("Next", c.next);
  if (c.space) key(Key::Space, true);
  frames(2);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(wheel(car(), i).brakeTorque, c.brake) << i;
    EXPECT_FLOAT_EQ(wheel(car(), i).motorTorque, c.motor) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, Torques,
                         ::testing::Values(TorqueCase{"NoThrottle", 0, false, false, false, 200, 0},
                                           TorqueCase{"FullThrottle", 0.5f, false, false, false, 0, 2000},
                                           TorqueCase{"HalfThrottle", 0.25f, false, false, false, 100, 1000},
                                           TorqueCase{"BrakeHeld", 0.25f, false, true, false, 8000, 1000},
                                           TorqueCase{"JumpHeldIsFullThrottle", 0, true, false, false, 0, 2000},
                                           TorqueCase{"SpaceBrakesAtFullThrottle", 0, false, false, true, 8000, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, JumpHeldDrivesTheCarWithTheStickAtRest) {
  build();
  getIn();
  hold("Jump", true);
  seconds(2);
  EXPECT_GT(car().Speed, 5);
  EXPECT_GT(car().transform().position().z, 3);
}

// Letting go of the throttle takes the drive away: the car coasts to a stop instead of driving on
// with the torque of its last throttle.
TEST_F(VehicleFixture, ThrottleLetGoCoastsToAStop) {
  build();
  getIn();
  hold("Jump", true);
  seconds(2);
  hold("Jump", false);
  frames(2);
  const float speed = car().Speed;
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(wheel(car(), i).motorTorque, 0) << i;
  seconds(3);
  EXPECT_LT(car().Speed, speed - 1);
}

// --- parked --------------------------------------------------------------------------------

struct SlopeCase {
  const char* name;
  bool brakes;  // the class's brake force, or none
  float slide;  // the car moves less (brakes) or more (none) than this in 5 s, metres
};

class ParkedOnASlope : public VehicleFixture, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(ParkedOnASlope, TheQuarterBrakeHoldsTheCar) {
  const SlopeCase& c = GetParam();
  const Quat tilt = angleAxis(-12, axis::right);
  const Vec3 centre(0, 0, 80);
  build(Vec3(-2, 0, -0.5f), [&](Scene& s) { slab(s, "Slope", centre, Vec3(20, 1, 40), "Concrete", "Terrain", tilt); });
  Vehicle& v = car();
  useClassDefaults(v);
  if (!c.brakes) v.BreakForce = 0;
  v.transform().setPositionAndRotation(centre + tilt * Vec3(0, 0.5f, 0), tilt);
  seconds(1);
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(wheel(v, i).brakeTorque, v.BreakForce * 0.25f) << i;
  const Vec3 settled = v.transform().position();
  seconds(5);
  const float moved = distance(v.transform().position(), settled);
  if (c.brakes)
    EXPECT_LT(moved, c.slide);
  else
    EXPECT_GT(moved, c.slide);
  EXPECT_FALSE(v.IsOn);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, ParkedOnASlope,
                         ::testing::Values(SlopeCase{"QuarterOfTheBrakeForce", true, 0.05f},
                                           SlopeCase{"NoBrakeRollsAway", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- speed cap and steering -----------------------------------------------------------------

TEST_F(VehicleFixture, SpeedAboveTheCapIsScaledDownKeepingItsDirection) {
  build();
  useClassDefaults(car());
  getIn();
  const Vec3 direction = normalized(Vec3(0.3f, 0, 1));
  car().rb->setVelocity(direction * 70.0f);
  frames(1);
  const Vec3 v = car().rb->velocity();
  EXPECT_NEAR(length(v), 60, 0.5f);
  EXPECT_LT(angle(v, direction), 1);
}

struct SteerCase {
  const char* name;
  float horizontalAxis;  // the keyboard axis (the facade reads twice as much)
  float steer;           // degrees after one step from 0
};

class SteeringBand : public VehicleFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringBand, InsideTheBandTheWheelsMoveFourTimesFaster) {
  const SteerCase& c = GetParam();
  build();
  useClassDefaults(car());
  getIn();
  axis("Horizontal", c.horizontalAxis);
  frames(2);
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(wheel(car(), i).steerAngle, c.steer, 1e-4f) << i;
  for (size_t i = 2; i < 4; ++i) EXPECT_EQ(wheel(car(), i).steerAngle, 0) << i;
}

// Input 0.1 aims at 4.5 degrees at 4 x 5 x 0.02 = 0.4 of the way; 0.5 at 22.5 degrees at 0.1; the
// band's edge 0.2 is still inside.
INSTANTIATE_TEST_SUITE_P(Vehicle, SteeringBand,
                         ::testing::Values(SteerCase{"InsideTheBand", 0.05f, 1.8f},
                                           SteerCase{"AtTheBandsEdge", 0.1f, 3.6f},
                                           SteerCase{"BeyondTheBand", 0.25f, 2.25f},
                                           SteerCase{"FullLockLeft", -0.5f, -4.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- motorcycle lean ------------------------------------------------------------------------

struct LeanCase {
  const char* name;
  const char* groundTag;
  bool leans;
};

class MotorcycleLean : public VehicleFixture, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(MotorcycleLean, IntoTheTurnExceptOnTheLoop) {
  const LeanCase& c = GetParam();
  const Vec3 bikeAt(-8, 0, 0);
  build(
      bikeAt + Vec3(-1.3f, 0, 0),
      [&](Scene& s) { slab(s, "Lane", Vec3(-8, -0.49f, 60), Vec3(16, 1, 200), c.groundTag); }, bikeAt);
  Vehicle& bike = motorcycle();
  useClassDefaults(bike);
  bike.TorqueForce = 180;  // the prefab's: the class's would spin the light bike's wheels
  getIn();
  ASSERT_TRUE(bike.IsOn);
  axis("Vertical", 0.5f);
  axis("Horizontal", 0.15f);
  for (int i = 0; i < 100; ++i) {
    frames(1);
    if (!c.leans) {
      ASSERT_EQ(bike.RotZ, 0) << i;
    }
  }
  EXPECT_EQ(bike.ControllRotation, c.leans);
  if (c.leans) {
    // Throttle with steering 0.3 leans toward -0.3 x 30 degrees.
    EXPECT_NEAR(bike.RotZ, -9, 0.5f);
    EXPECT_NEAR(rollOf(bike.transform()), -9, 1.5f);
  }
  // Off the throttle the lean goes back to 0.
  axis("Vertical", 0);
  axis("Horizontal", 0);
  seconds(2);
  EXPECT_NEAR(bike.RotZ, 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, MotorcycleLean,
                         ::testing::Values(LeanCase{"OnTheStreet", "street", true},
                                           LeanCase{"OnTheLoop", "Loop", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- overturn -------------------------------------------------------------------------------

struct OverturnCase {
  const char* name;
  float roll;  // degrees
  bool rights;
};

class Overturned : public VehicleFixture, public ::testing::WithParamInterface<OverturnCase> {};

// The body is held where it is put (kinematic), so only the vehicle's own easing turns it.
TEST_P(Overturned, ACarOnItsSideTurnsBackUprightALittleEveryFrame) {
  const OverturnCase& c = GetParam();
  build(Vec3(-20, 0, 0));
  Vehicle& v = car();
  v.rb->isKinematic = true;
  v.OverturnedCheckScale = Vec3(3);  // touches the ground whatever the roll
  v.transform().setPositionAndRotation(Vec3(0, 1, 0), euler(0, 0, c.roll));
  const Quat start = v.transform().rotation();
  frames(1);
  EXPECT_EQ(v.IsOverturned, c.rights);
  float last = std::abs(rollOf(v.transform()));
  for (int i = 0; i < 400; ++i) {
    frames(1);
    const float roll = std::abs(rollOf(v.transform()));
    if (v.IsOverturned) {
      EXPECT_LT(roll, last) << i;
    }
    last = roll;
  }
  if (c.rights) {
    EXPECT_LE(last, 45);
    EXPECT_FALSE(v.IsOverturned);
  } else {
    EXPECT_FALSE(v.IsOverturned);
    EXPECT_LT(angle(v.transform().rotation(), start), 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, Overturned,
                         ::testing::Values(OverturnCase{"OnItsSide", 90, true}, OverturnCase{"OnItsRoof", 180, true},
                                           OverturnCase{"RolledThirtyDegrees", 30, false},
                                           OverturnCase{"RolledThirtyTheOtherWay", -30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the hard impact ------------------------------------------------------------------------

struct ImpactCase {
  const char* name;
  float speed;  // m/s along the car's forward axis into a wall
  bool kills;
};

class HardImpact : public VehicleFixture, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(HardImpact, KillsTheDriverOnlyHeadOn) {
  const ImpactCase& c = GetParam();
  build(Vec3(-2, 0, -0.5f), [](Scene& s) {
    for (float z : {7.0f, -7.0f}) slab(s, "Wall", Vec3(0, 1.5f, z), Vec3(10, 3, 1), "Untagged", "Walls");
  });
  getIn();
  ASSERT_TRUE(car().IsOn);
  car().rb->setVelocity(Vec3(0, 0, c.speed));
  seconds(1);
  ThirdPersonController& p = player();
  if (c.kills) {
    EXPECT_EQ(p.Health, 0);
    // A dead driver is out of the seat and the car is off: it obeys no input.
    EXPECT_FALSE(p.IsDriving);
    EXPECT_FALSE(car().IsOn);
    hold("Jump", true);
    frames(2);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(wheel(car(), i).motorTorque, 0) << i;
      EXPECT_FLOAT_EQ(wheel(car(), i).brakeTorque, car().BreakForce * 0.25f) << i;
    }
  } else {
    EXPECT_EQ(p.Health, 100);
    EXPECT_TRUE(p.IsDriving);
    EXPECT_TRUE(car().IsOn);
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, HardImpact,
                         ::testing::Values(ImpactCase{"ForwardAt35", 35, true}, ImpactCase{"BackwardAt35", -35, false},
                                           ImpactCase{"ForwardAt20", 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleFixture, AnEmptyCarKillsNobody) {
  build(Vec3(-20, 0, 0), [](Scene& s) { slab(s, "Wall", Vec3(0, 1.5f, 7), Vec3(10, 3, 1), "Untagged", "Walls"); });
  car().rb->setVelocity(Vec3(0, 0, 35));
  seconds(1);
  EXPECT_EQ(player().Health, 100);
}

}  // namespace vehicles_test

// --- sounds and lamps -------------------------------------------------------------------------

namespace vehicles_test {

TEST_F(VehicleFixture, TheEngineSoundsWhileDrivenAndRevsUpWithSpeedAndTheLampsFollowTheDriver) {
  build();
  Vehicle& v = car();
  auto& sound = *v.getComponent<game::VehicleSound>();
  auto& lamps = *v.getComponent<game::VehicleLights>();
  frames(5);
  // Parked: silent and dark.
  EXPECT_FALSE(sound.IdleEngine->isPlaying());
  EXPECT_FALSE(lamps.HeadLights.front()->activeSelf());
  EXPECT_FALSE(lamps.BrakeLights.front()->activeSelf());

  getIn();
  frames(5);
  EXPECT_TRUE(sound.IdleEngine->isPlaying());
  EXPECT_TRUE(lamps.HeadLights.front()->activeSelf());
  EXPECT_FALSE(lamps.BrakeLights.front()->activeSelf());
  const float idlePitch = sound.IdleEngine->pitch;
  hold("Jump", true);
  seconds(3);
  EXPECT_GT(sound.Revs, 0.5f);
  EXPECT_GT(sound.HighEngine->volume, 0);
  EXPECT_GT(sound.HighEngine->pitch, idlePitch);
  EXPECT_TRUE(sound.TyreRoll->isPlaying());
  EXPECT_EQ(sound.GroundTag, "Concrete");
  hold("Jump", false);
  hold("Next", true);
  frames(2);
  EXPECT_TRUE(lamps.BrakeLights.front()->activeSelf());

  // Out: silent and dark again.
  hold("Next", false);
  seconds(3);
  interact();
  frames(2);
  EXPECT_FALSE(sound.IdleEngine->isPlaying());
  EXPECT_FALSE(sound.TyreRoll->isPlaying());
  EXPECT_FALSE(lamps.HeadLights.front()->activeSelf());
}

}  // namespace vehicles_test
