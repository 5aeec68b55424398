// Gear changes: the manual and automatic sequences, the shift delays, reverse, and the gear
// sound.

#include "BikeFixture.h"
#include "engine/audio/AudioSource.h"

using namespace engine;
using bike_test::BikeFixture;
using game::BikeControl;

namespace {

struct Gearbox : BikeFixture {
  // A bike that is ridden and whose delays have passed, so each call is judged on its own.
  void ready(bool automatic) {
    buildRidden([&](BikeControl& b) { b.bikeSetting.automaticGear = automatic; });
  }
  void up() {
    bike->shiftDelay = 0;
    bike->ShiftUp();
  }
  void down() {
    bike->shiftDelay = 0;
    bike->ShiftDown();
  }
  std::string gear() const {
    return bike->NeutralGear ? "N" : (bike->currentGear == 0 ? "R" : std::to_string(bike->currentGear));
  }
};

TEST_F(Gearbox, ManualRunsReverseNeutralFirstAndUpTheGearsAndBack) {
  ready(false);
  EXPECT_EQ(gear(), "N");
  std::vector<std::pair<char, std::string>> moves = {{'d', "R"}, {'d', "R"}, {'u', "N"}, {'u', "1"}, {'u', "2"},
                                                     {'u', "3"}, {'u', "4"}, {'u', "5"}, {'u', "5"}, {'d', "4"},
                                                     {'d', "3"}, {'d', "2"}, {'d', "1"}, {'d', "N"}, {'d', "R"}};
  for (size_t i = 0; i < moves.size(); ++i) {
    moves[i].first == 'u' ? up() : down();
    EXPECT_EQ(gear(), moves[i].second) << "move " << i;
  }
}

TEST_F(Gearbox, ManualShiftDownFromFirstInNeutralChangesNothing) {
  ready(false);
  bike->currentGear = 1;
  bike->NeutralGear = true;
  down();
  EXPECT_EQ(bike->currentGear, 1);
  EXPECT_TRUE(bike->NeutralGear);
}

TEST_F(Gearbox, AutomaticRunsFromReverseToTopAndBackWithoutNeutral) {
  ready(true);
  for (int g = 1; g <= 5; ++g) {
    up();
    EXPECT_EQ(bike->currentGear, g);
    EXPECT_FALSE(bike->NeutralGear);
  }
  up();
  EXPECT_EQ(bike->currentGear, 5);
  for (int g = 4; g >= 0; --g) {
    down();
    EXPECT_EQ(bike->currentGear, g);
  }
  down();
  EXPECT_EQ(bike->currentGear, 0);
}

TEST_F(Gearbox, AShiftUpHoldsOffChangesForOneSecondAShiftDownForATenth) {
  ready(false);  // the automatic gearbox would shift by itself while time passes
  struct Case {
    bool firstUp;
    double wait;
    bool accepted;
  };
  for (Case c : {Case{true, 0.96, false}, Case{true, 1.04, true}, Case{false, 0.06, false}, Case{false, 0.14, true}}) {
    bike->currentGear = 2;
    bike->NeutralGear = false;
    bike->shiftDelay = 0;
    c.firstUp ? bike->ShiftUp() : bike->ShiftDown();
    int afterFirst = bike->currentGear;
    seconds(c.wait);
    bike->ShiftUp();
    EXPECT_EQ(bike->currentGear != afterFirst, c.accepted) << (c.firstUp ? "up" : "down") << " then " << c.wait;
  }
}

TEST_F(Gearbox, AcceptedChangesPlayTheGearSoundAndHoldTheEngineMix) {
  ready(true);
  AudioSource& gearSound = *bike->bikeSounds.switchGear;
  up();
  EXPECT_TRUE(gearSound.isPlaying());
  EXPECT_FLOAT_EQ(bike->shiftTime, 1);
  gearSound.stop();
  bike->ShiftUp();  // inside the delay
  EXPECT_FALSE(gearSound.isPlaying());
  down();
  EXPECT_TRUE(gearSound.isPlaying());
  EXPECT_FLOAT_EQ(bike->shiftTime, 2);
}

TEST_F(Gearbox, AutomaticRules) {
  struct Case {
    int gear;
    float accel, speed, rpm;
    bool brake;
    int expected;
  };
  const Case cases[] = {
      {0, 1, 4.9f, 0, false, 1},   // forward from rest leaves reverse at once
      {0, 1, 5, 5000, false, 0},   // not from speed 5, and gear 0 skips the general rule
      {1, -1, 0.9f, 0, false, 0},  // backward at a standstill drops to reverse
      {1, -1, 1, 0, false, 1},     //   but not while rolling
      {1, 1, 11, 4001, false, 2},  // revs, throttle, speed and no brake shift up
      {1, 1, 11, 4000, false, 1},  //   the revs must be above 4000
      {1, 1, 10, 4001, false, 1},  //   the speed above 10
      {1, 0, 11, 4001, false, 1},  //   with throttle
      {1, 1, 11, 4001, true, 1},   //   and without the brake
      {3, 0, 40, 1499, false, 2},  // low revs shift down from gear 2 and up
      {1, 0, 5, 100, false, 1},    //   but never out of first
  };
  ready(true);
  for (const Case& c : cases) {
    bike->currentGear = c.gear;
    bike->shiftDelay = 0;
    bike->accel = c.accel;
    bike->speed = c.speed;
    bike->motorRPM = c.rpm;
    bike->brake = c.brake;
    bike->automaticGearbox();
    EXPECT_EQ(bike->currentGear, c.expected) << "gear " << c.gear << " accel " << c.accel << " speed " << c.speed
                                             << " rpm " << c.rpm << " brake " << c.brake;
  }
}

TEST_F(Gearbox, ReverseInvertsTheThrottleInGearZeroOnceStopped) {
  struct Case {
    int gear;
    bool backwardBefore;
    float speed, accel;
    bool backward;
    float accelAfter;
  };
  const Case cases[] = {
      {0, false, 0.5f, -1, true, 1},     // stopped in reverse: backward input becomes drive
      {0, true, 50, -0.5f, true, 0.5f},  // keeps driving backward below 100
      {0, true, 100, -1, true, -1},      // at 100 the throttle is left as it is
      {0, false, 3, -1, false, -1},      // rolling into gear 0 does not reverse yet
      {1, true, 0.5f, -1, false, -1},    // any other gear clears reverse
  };
  ready(true);
  for (const Case& c : cases) {
    bike->currentGear = c.gear;
    bike->Backward = c.backwardBefore;
    bike->speed = c.speed;
    bike->accel = c.accel;
    bike->reverseDrive();
    EXPECT_EQ(bike->Backward, c.backward) << "gear " << c.gear << " speed " << c.speed;
    EXPECT_FLOAT_EQ(bike->accel, c.accelAfter) << "gear " << c.gear << " speed " << c.speed;
  }
}

TEST_F(Gearbox, RidingBackwardFromRestInTheAutomatic) {
  ready(true);
  frames(5);
  bike->currentGear = 1;  // as after riding forward and stopping
  axis("Vertical", -1);
  seconds(3);
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_TRUE(bike->Backward);
  Vec3 v = body().velocity();
  EXPECT_LT(dot(v, moto->transform().forward()), -1.0f) << "the bike rolls backward";
  EXPECT_LT(bike->speed, 60.5f);
  axis("Vertical", 1);
  seconds(4);
  EXPECT_GE(bike->currentGear, 1);
  EXPECT_GT(dot(body().velocity(), moto->transform().forward()), 1.0f) << "and forward again";
}

}  // namespace
