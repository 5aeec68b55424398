// Loading a scene replaces everything of the one before: objects, routines, delayed calls and
// delayed destructions, sounds and physics bodies, also those that teardown callbacks make.

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

int g_calls = 0;    // delayed calls and routine steps that ran
int g_spawned = 0;  // objects made by teardown callbacks

// Keeps a routine, a repeating delayed call and a looping sound going for as long as it lives.
class Busy : public Behaviour {
 public:
  void Start() override {
    startRoutine(Tick());
    invokeRepeating("Ping", 0.1f, 0.1f);
  }
  void Ping() { ++g_calls; }
  Routine Tick() {
    for (;;) {
      co_await waitSeconds(0.05);
      ++g_calls;
    }
  }
  static void describe(Describer<Busy>& d) { d.op("Ping", &Busy::Ping); }
};

// On its way out makes a falling crate, as a destructible leaving debris would, and schedules work.
class Debris : public Behaviour {
 public:
  void OnDestroy() override {
    ++g_spawned;
    SceneObject& crate = scene().createObject("Debris");
    crate.addComponent<RigidBody>();
    crate.addComponent<BoxCollider>();
    crate.addComponent<Busy>();
    invoke("Ping", 0.01f);
  }
  void Ping() { ++g_calls; }
  static void describe(Describer<Debris>& d) { d.op("Ping", &Debris::Ping); }
};

void buildBusy(Scene& s) {
  SceneObject& o = s.createObject("Busy");
  o.addComponent<RigidBody>();
  o.addComponent<BoxCollider>();
  o.addComponent<Busy>();
  auto& sound = o.addComponent<AudioSource>();
  sound.clip = AudioClip::make("hum", 22050, std::vector<float>(22050, 0.2f));
  sound.loop = true;
  s.createObject("Debris maker").addComponent<Debris>();
  SceneObject& late = s.createObject("Late");
  s.destroy(late, 30);
}

struct SceneLoadTest : ::testing::Test {
  SceneLoadTest() {
    g_calls = g_spawned = 0;
    rt.scenes().add("Busy", buildBusy);
    rt.scenes().add("Quiet", [](Scene& s) { s.createObject("Lamp"); });
  }
  Runtime rt{RuntimeOptions::quiet()};
  AudioSystem& audio = addAudio(rt, AudioBackendKind::Loopback);
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      rt.frame(1.0 / 60);
      audio.takeRendered();
    }
  }
};

TEST_F(SceneLoadTest, NothingOfTheOldSceneSurvivesTheLoad) {
  rt.loadSceneNow("Busy");
  frames(30);
  ASSERT_GT(g_calls, 0);
  ASSERT_EQ(audio.voiceCount(), 1);
  ASSERT_EQ(rt.scene().system<PhysicsWorld>().bodyCount(), 1);
  Handle<SceneObject> busy(rt.scene().find("Busy"));

  ASSERT_TRUE(rt.loadScene("Quiet"));
  frames(1);  // the load happens at the end of this frame
  EXPECT_EQ(rt.scene().name(), "Quiet");
  EXPECT_EQ(rt.previousSceneName(), "Busy");
  EXPECT_EQ(g_spawned, 1);
  EXPECT_FALSE(busy);
  ASSERT_EQ(rt.scene().objects().size(), 1u);
  EXPECT_EQ(rt.scene().objects().front()->name(), "Lamp");
  EXPECT_EQ(rt.scheduler().routineCount(), 0u);

  const int callsAtLoad = g_calls;
  frames(120);
  EXPECT_EQ(g_calls, callsAtLoad);  // no routine step and no delayed call of the old scene
  EXPECT_EQ(audio.voiceCount(), 0);
  EXPECT_EQ(rt.scene().system<PhysicsWorld>().bodyCount(), 0);
  EXPECT_EQ(rt.scene().system<PhysicsWorld>().colliderCount(), 0);
  EXPECT_EQ(rt.scene().objects().size(), 1u);
}

TEST_F(SceneLoadTest, ReloadingTheSameSceneStartsItAfresh) {
  rt.loadSceneNow("Busy");
  frames(10);
  rt.loadScene(rt.scene().name());
  frames(1);
  EXPECT_EQ(rt.scene().name(), "Busy");
  EXPECT_EQ(rt.scene().findAllWithTag("Untagged").size(), 3u);  // Busy, Debris maker, Late: no debris
  EXPECT_EQ(rt.scene().system<PhysicsWorld>().bodyCount(), 1);
  EXPECT_FLOAT_EQ(rt.clock().timeSinceLevelLoad(), 0);
  frames(2);
  EXPECT_EQ(audio.voiceCount(), 1);  // the new scene's own hum
}

}  // namespace
