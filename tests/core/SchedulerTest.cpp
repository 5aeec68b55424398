/*
 * Steps a quiet Runtime by hand, a sixtieth of a second per frame, and checks which delayed calls
 * and coroutine routines have run after a given number of frames. One component on one object does
 * the work: its counters record the named calls, and its list of steps records how far its
 * routines got. Both kinds of work move on only inside rt.frame, except that a routine runs up to
 * its first wait as soon as it is started.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Timed : public Behaviour {
 public:
  int pings = 0;
  int pongs = 0;
  std::vector<std::string> steps;
  float deactivatedAfter = -1;
  void Ping() { ++pings; }
  void Pong() { ++pongs; }
  // invoke and its relatives take these strings, not function pointers. A name without an op entry
  // ends in the warning that UnknownOperationWarnsOnce counts.
  static void describe(Describer<Timed>& d) {
    d.field("pings", &Timed::pings);
    d.op("Ping", &Timed::Ping);
    d.op("Pong", &Timed::Pong);
  }
  Routine waitThenDisable() {
    steps.push_back("start");
    co_await waitSeconds(2);
    steps.push_back("after 2 s at " + std::to_string(Time::time()));
    setEnabled(false);
  }
  Routine frames() {
    steps.push_back("f0:" + std::to_string(Time::frameCount()));
    co_await nextFrame();
    steps.push_back("f1:" + std::to_string(Time::frameCount()));
    co_await endOfFrame();
    steps.push_back("end:" + std::to_string(Time::frameCount()));
  }
  // The routine keeps a reference across its wait, so the caller's int must outlive it.
  Routine countAtEndOfFrame(int& count) {
    co_await endOfFrame();
    ++count;
  }
  Routine forever() {
    for (;;) {
      co_await nextFrame();
      steps.push_back("tick");
    }
  }
};

struct SchedulerFixture : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  Timed* t = nullptr;
  SchedulerFixture() {
    rt.loadSceneNow("t", [&](Scene& s) { t = &s.createObject("T").addComponent<Timed>(); });
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) rt.frame(1.0 / 60.0);
  }
};

}  // namespace

TEST_F(SchedulerFixture, DelayedCallsRunOnceInGameTime) {
  t->invoke("Ping", 0.5f);
  EXPECT_TRUE(t->isInvoking("Ping"));
  // 29 frames are 0.483 s, just short of the delay; two more make 0.517 s. The checks stay a frame
  // clear of 0.5 so that rounding cannot decide them.
  run(29);
  EXPECT_EQ(t->pings, 0);
  run(2);
  EXPECT_EQ(t->pings, 1);
  EXPECT_FALSE(t->isInvoking("Ping"));
  run(60);
  EXPECT_EQ(t->pings, 1);
  // Slow motion stretches the delay.
  rt.clock().setTimeScale(0.5f);
  t->invoke("Ping", 0.5f);
  // At half speed a frame adds 1/120 s: 40 frames give 0.33 s and 65 give 0.54 s.
  run(40);
  EXPECT_EQ(t->pings, 1);
  run(25);
  EXPECT_EQ(t->pings, 2);
}

TEST_F(SchedulerFixture, RepeatingCallsAndCancel) {
  t->invokeRepeating("Pong", 0.1f, 0.25f);
  run(60);  // 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(t->pongs, 4);
  t->cancelInvoke("Pong");
  EXPECT_FALSE(t->isInvoking("Pong"));
  // Without the cancel, the calls due at 1.1, 1.35, 1.6 and 1.85 s would fall in this second.
  run(60);
  EXPECT_EQ(t->pongs, 4);
}

TEST_F(SchedulerFixture, UnknownOperationWarnsOnce) {
  t->invoke("Nope", 0);
  t->invoke("Nope", 0);
  run(2);
  EXPECT_EQ(rt.log().count("No operation \"Nope\" on Timed of 'T'"), 1u);
}

TEST_F(SchedulerFixture, RoutinesWaitGameSecondsFramesAndTheEndOfTheFrame) {
  t->startRoutine(t->waitThenDisable());
  EXPECT_EQ(t->steps.back(), "start");  // runs at once up to its first wait
  run(119);
  EXPECT_TRUE(t->enabled());
  run(2);
  EXPECT_FALSE(t->enabled());
  EXPECT_EQ(t->steps.size(), 2u);

  t->steps.clear();
  t->setEnabled(true);
  run(1);
  // Read between frames, so the part of the routine that runs at the start logs this same number.
  // The next frame is f + 1, and both waits end within it.
  int64_t f = Time::frameCount();
  t->startRoutine(t->frames());
  run(1);
  EXPECT_EQ(t->steps[0], "f0:" + std::to_string(f));
  EXPECT_EQ(t->steps[1], "f1:" + std::to_string(f + 1));
  EXPECT_EQ(t->steps[2], "end:" + std::to_string(f + 1));
}

TEST_F(SchedulerFixture, RoutinesStopWithDeactivationAndDestruction) {
  t->startRoutine(t->forever());
  run(3);
  EXPECT_EQ(t->steps.size(), 3u);
  t->object().setActive(false);
  run(3);
  EXPECT_EQ(t->steps.size(), 3u);
  t->object().setActive(true);
  // A live routine and a pending call are both outstanding when the object goes; 20 frames also
  // pass the call's 0.1 s.
  t->startRoutine(t->forever());
  t->invoke("Ping", 0.1f);
  destroy(t->object());
  run(20);
  EXPECT_EQ(rt.scheduler().routineCount(), 0u);
}

TEST_F(SchedulerFixture, StoppingARoutineByItsReference) {
  RoutineRef r = t->startRoutine(t->forever());
  run(2);
  t->stopRoutine(r);
  run(2);
  EXPECT_EQ(t->steps.size(), 2u);
}

// A frame that starts thousands of routines (one per scripted press) and stops some of them:
// each of the rest still resumes once, also after earlier ones were swept away.
TEST_F(SchedulerFixture, ManyRoutinesStartedInOneFrameEachResumeOnce) {
  for (int round = 0; round < 2; ++round) {
    int count = 0;
    std::vector<RoutineRef> refs;
    for (int i = 0; i < 5000; ++i) refs.push_back(t->startRoutine(t->countAtEndOfFrame(count)));
    // Indices 0, 3, … 4998 are 1667 routines, which leaves 3333 to count.
    for (size_t i = 0; i < refs.size(); i += 3) t->stopRoutine(refs[i]);
    run(1);
    EXPECT_EQ(count, 5000 - 1667) << "round " << round;
    run(1);
    EXPECT_EQ(rt.scheduler().routineCount(), 0u);
  }
}
