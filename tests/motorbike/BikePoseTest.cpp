// The per-frame pose: lean with the handlebar, the upside-down test, wheelie rise and fall, roll
// levelling, the manual gear keys, the contact thud and the indicators.

#include "BikeFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"

using namespace engine;
using bike_test::BikeFixture;
using bike_test::kStep;
using game::BikeControl;

namespace {

// The pose update run by hand at the fixed frame time, with the physics step switched off so
// that the test sets speed, steering and boost itself.
struct Pose : BikeFixture {
  void buildStill(bool automatic = true) {
    // The steering and lean rules with their usual lock and gain (the game's bikes tune both).
    buildRidden([&](BikeControl& b) {
      b.bikeSetting.automaticGear = automatic;
      b.bikeSetting.maxSteerAngle = 30;
      b.bikeSetting.maxTurn = 1.5f;
      b.bikeSetting.leanFromTurn = 0;
    });
    bike->setEnabled(false);
  }
  void updates(int n) {
    for (int i = 0; i < n; ++i) bike->Update();
  }
  Transform& mainBody() { return *bike->bikeSetting.MainBody; }
};

TEST_F(Pose, SteeringSettlesTheHandlebarAndLeansWithSpeed) {
  buildStill();
  struct Case {
    float speed, steer, steer2, lean;
  };
  const Case cases[] = {
      {50, 1, -30, -22.5f},  // −30 × 1.5 × 0.5
      {0, 1, -30, 0},        // at rest the bike stays upright
      {150, 1, -30, -45},    // the speed factor is capped at 1
      {100, -0.5f, 15, 22.5f},
  };
  for (const Case& c : cases) {
    bike->speed = c.speed;
    bike->steer = c.steer;
    updates(300);
    EXPECT_NEAR(bike->steer2, c.steer2, 1e-3f) << c.speed;
    EXPECT_NEAR(bike->MotorRotation, c.lean, 1e-3f) << c.speed;
  }
  // The handlebar shows the front wheel's steer angle, even at rest.
  bike->speed = 0;
  front().steerAngle = 20;
  updates(1);
  EXPECT_LT(angle(bike->bikeSetting.bikeSteer->localRotation(), bike->SteerRotation * euler(0, 20, 0)), 1e-3f);
}

TEST_F(Pose, UpsideDownOnlyStrictlyBetween90And270DegreesOfRoll) {
  struct Case {
    float roll, flip;
  };
  for (Case c :
       {Case{0, 0}, Case{90, 0}, Case{90.5f, 180}, Case{180, 180}, Case{269.5f, 180}, Case{270, 0}, Case{359, 0}})
    EXPECT_EQ(BikeControl::upsideDownFlip(c.roll), c.flip) << c.roll;

  // On the bike: a bike on its back is levelled to 180, one rolled 30° back to 0.
  buildStill();
  moto->transform().setRotation(euler(0, 0, 150));
  updates(1);
  EXPECT_EQ(bike->flipRotate, 180);
  EXPECT_LT(angle(bike->deltaRotation2, euler(0, 0, 30)), 1e-2f);
  moto->transform().setRotation(euler(0, 0, 30));
  updates(1);
  EXPECT_EQ(bike->flipRotate, 0);
  EXPECT_LT(angle(bike->deltaRotation2, euler(0, 0, -30)), 1e-2f);
  // The visual body is rolled back by the same amount, so it looks upright this frame.
  EXPECT_LT(angle(mainBody().rotation(), euler(0, 0, 0)), 1e-2f);
  // The next physics step takes the rigid body there.
  frames(1);
  const float roll = moto->transform().eulerAngles().z;
  EXPECT_LT(std::min(roll, 360 - roll), 1.0f);
}

TEST_F(Pose, WheelieAtSpeed60RisesIn1point6SecondsAndFallsInAboutHalfASecond) {
  buildStill();
  bike->speed = 60;
  bike->shifting = true;
  int frames = 0;
  while (bike->Wheelie < 40 && frames < 1000) {
    bike->Update();
    ++frames;
  }
  EXPECT_NEAR(frames * kStep, 1.6, 0.021);  // 25 degrees per second
  // Held at the limit, the pose shows the limit plus one frame's rise.
  updates(10);
  EXPECT_NEAR(bike->Wheelie, 40.5f, 1e-3f);
  // The nose is up by the wheelie angle about the pivot at the rear tyre.
  EXPECT_NEAR(mainBody().localEulerAngles().x, 360 - 40.5f, 1e-2f);

  bike->shifting = false;
  frames = 0;
  while (bike->Wheelie > 0 && frames < 1000) {
    bike->Update();
    ++frames;
  }
  EXPECT_NEAR(frames * kStep, 0.51, 0.021);  // 78 degrees per second

  // A crash drops it at once and straightens the body.
  bike->shifting = true;
  updates(20);
  bike->crash = true;
  updates(1);
  EXPECT_EQ(bike->Wheelie, 0);
  EXPECT_LT(angle(mainBody().localRotation(), identityQuat()), 1e-4f);
}

TEST_F(Pose, ShiftingAtAStandstillNeverDividesByZero) {
  buildStill();
  bike->speed = 0;
  bike->shifting = true;
  updates(5);
  EXPECT_EQ(bike->Wheelie, 0);
  const Quat q = mainBody().localRotation();
  EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x));
}

TEST_F(Pose, GearKeysWorkOnlyInManualModeWithActiveControl) {
  struct Case {
    bool automatic, active;
    Key key;
    int gear;
    bool neutral;
  };
  const Case cases[] = {
      {false, true, Key::PageUp, 1, false},    // neutral to first
      {false, true, Key::PageDown, 0, false},  // neutral to reverse
      {true, true, Key::PageUp, 0, false},     // automatic: the key is ignored
      {false, false, Key::PageUp, 0, true},    // not in the rider's hands
  };
  for (const Case& c : cases) {
    buildStill(c.automatic);
    bike->activeControl = c.active;
    rt.input().setKey(c.key, true);  // went down this frame
    updates(1);
    EXPECT_EQ(bike->currentGear, c.gear) << c.automatic << c.active;
    EXPECT_EQ(bike->NeutralGear, c.neutral) << c.automatic << c.active;
    rt.input().setKey(c.key, false);
  }
}

TEST_F(Pose, IndicatorsToggleBothLampsTogether) {
  buildStill();
  SceneObject& left = *bike->IndicatorLeft;
  SceneObject& right = *bike->IndicatorRight;
  ASSERT_FALSE(left.activeSelf());
  bike->OnOrOffIndicators();
  EXPECT_TRUE(bike->isIndicatorOn);
  EXPECT_TRUE(left.activeSelf());
  EXPECT_TRUE(right.activeSelf());
  // The HUD button calls it by name.
  EXPECT_TRUE(bike->callOp("OnOrOffIndicators"));
  EXPECT_FALSE(bike->isIndicatorOn);
  EXPECT_FALSE(left.activeSelf());
  EXPECT_FALSE(right.activeSelf());
}

TEST_F(Pose, AContactPlaysTheCrashThud) {
  buildRidden();
  AudioSource& thud = *bike->bikeSounds.lowCrash;
  frames(10);
  EXPECT_FALSE(thud.isPlaying());
  // A crate dropped on the seat.
  SceneObject& crate = rt.scene().createObject("Crate");
  crate.transform().setPosition(moto->transform().position() + Vec3(0, 1.2f, 0));
  crate.addComponent<BoxCollider>().size = Vec3(0.3f);
  crate.addComponent<RigidBody>().mass = 5;
  bool played = false;
  for (int i = 0; i < 60 && !played; ++i) {
    frames(1);
    played = thud.isPlaying();
  }
  EXPECT_TRUE(played);
}

// The real ride: full throttle, boost from speed 30, steering. The visual body leans and rears
// while the rigid body stays level.
TEST_F(Pose, ARideLeansAndRearsTheVisualBodyNotTheRigidBody) {
  rt.prefs().setFloat("HWhelee", 40);
  buildRidden();
  axis("Vertical", 1);
  while (bike->speed < 30 && rt.clock().time() < 20) frames(1);
  rt.input().setKey(Key::LeftShift, true);
  float peakWheelie = 0, worstBodyPitch = 0, noseRise = 0;
  for (int i = 0; i < 100; ++i) {
    frames(1);
    peakWheelie = std::max(peakWheelie, bike->Wheelie);
    float pitch = moto->transform().eulerAngles().x;
    worstBodyPitch = std::max(worstBodyPitch, std::fabs(pitch > 180 ? pitch - 360 : pitch));
    noseRise = std::max(noseRise, moto->transform().inverseTransformDirection(mainBody().forward()).y);
  }
  EXPECT_GT(peakWheelie, 30);
  EXPECT_GT(noseRise, std::sin(glm::radians(30.0f)));
  EXPECT_LT(worstBodyPitch, 8);

  rt.input().setKey(Key::LeftShift, false);
  axis("Horizontal", 1);
  seconds(3);
  EXPECT_LT(bike->MotorRotation, -10);  // leaning right into the right-hand curve
  const Vec3 bodyUp = moto->transform().up();
  const Vec3 visualUp = mainBody().up();
  EXPECT_GT(dot(bodyUp, Vec3(0, 1, 0)), 0.99f);                // the rigid body stays upright
  EXPECT_GT(dot(visualUp, moto->transform().right()), 0.17f);  // the visual body leans right
}

}  // namespace
