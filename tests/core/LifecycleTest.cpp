/*
 * Records the order in which the runtime calls behaviours and checks it through scene building,
 * activation, destruction and scene changes, along with prefabs, copies, lookups and transforms.
 * Probe callbacks write entries such as "a.Awake" through a global pointer into the fixture's log.
 * A test loads a small scene, runs frames of a given length and empties the log with take(), so
 * the next comparison sees only newer calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Points at the running fixture's log and is null outside a fixture, when trace() does nothing. It
// is global because the runtime calls the probes and passes them no log.
std::vector<std::string>* g_trace = nullptr;
void trace(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

class Probe : public Behaviour {
 public:
  std::string tagName = "p";
  // The frame time as read inside FixedUpdate, kept so that a test can compare it with the physics
  // step after the frame is over.
  float fixedDt = 0;
  int updates = 0;
  void Awake() override { trace(tagName + ".Awake"); }
  void OnEnable() override { trace(tagName + ".OnEnable"); }
  void Start() override { trace(tagName + ".Start"); }
  void FixedUpdate() override {
    fixedDt = Time::deltaTime();
    trace(tagName + ".FixedUpdate");
  }
  void Update() override {
    ++updates;
    trace(tagName + ".Update");
  }
  void LateUpdate() override { trace(tagName + ".LateUpdate"); }
  void OnDisable() override { trace(tagName + ".OnDisable"); }
  void OnDestroy() override { trace(tagName + ".OnDestroy"); }
};

// A reader of something the early probe produces, which runs first whatever the creation order.
class EarlyProbe : public Probe {
 public:
  static constexpr int kExecutionOrder = -100;
};

class Thrower : public Behaviour {
 public:
  // Left empty, so every Update throws MissingReference.
  Handle<Transform> missing;
  void Update() override { missing->setPosition(Vec3(1)); }
};

class Linker : public Behaviour {
 public:
  Handle<Transform> target;
  Handle<SceneObject> self;
  // Lists a handle to a Transform and one to a SceneObject, so the copying test covers references
  // of both kinds.
  static void describe(Describer<Linker>& d) {
    d.field("target", &Linker::target);
    d.field("self", &Linker::self);
  }
};

struct Fixture : ::testing::Test {
  Fixture() : rt(RuntimeOptions::quiet()) { g_trace = &log; }
  // This body runs before the members are destroyed, so callbacks made while rt shuts down find a
  // null pointer and trace nothing.
  ~Fixture() override { g_trace = nullptr; }
  std::vector<std::string> log;
  Runtime rt;
  void frame() { rt.frame(1.0 / 60.0); }
  // Hands over the entries so far and clears the log. Calling it without using the result drops
  // what set-up wrote.
  std::vector<std::string> take() {
    auto l = log;
    log.clear();
    return l;
  }
};

}  // namespace

TEST_F(Fixture, SceneSetUpWakesEverythingBeforeAnyStartThenRunsTheFrameInOrder) {
  rt.loadSceneNow("t", [](Scene& s) {
    auto& a = s.createObject("A").addComponent<Probe>();
    a.tagName = "a";  // set after addComponent: Awake has not run yet inside the build
    auto& b = s.createObject("B").addComponent<Probe>();
    b.tagName = "b";
  });
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  // A frame of 0.02 s holds exactly one physics step, so each pass appears once. Start comes ahead
  // of the first FixedUpdate.
  rt.frame(0.02);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                              "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Fixture, ALowerExecutionOrderGoesFirstInEveryPassWhateverTheCreationOrder) {
  rt.loadSceneNow("t", [](Scene& s) {
    s.createObject("A").addComponent<Probe>().tagName = "a";
    s.createObject("E").addComponent<EarlyProbe>().tagName = "e";
  });
  rt.frame(0.02);
  take();
  // One made during play joins by its order from the next frame on.
  rt.scene().createObject("F").addComponent<EarlyProbe>().tagName = "f";
  rt.frame(0.02);
  rt.frame(0.02);
  auto l = take();
  // Three probes with three passes each make nine entries, so the last nine are the second frame.
  // The first is left unchecked, since f only joins there.
  const std::vector<std::string> secondFrame(l.end() - 9, l.end());
  EXPECT_EQ(secondFrame,
            (std::vector<std::string>{"e.FixedUpdate", "f.FixedUpdate", "a.FixedUpdate", "e.Update", "f.Update",
                                      "a.Update", "e.LateUpdate", "f.LateUpdate", "a.LateUpdate"}));
}

TEST_F(Fixture, FixedStepsFollowGameTimeAndSeeTheFixedStepAsFrameTime) {
  Probe* p = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) { p = &s.createObject("A").addComponent<Probe>(); });
  int fixed = 0;
  for (int i = 0; i < 60; ++i) {
    frame();
    for (auto& l : take()) fixed += l == "p.FixedUpdate";
  }
  EXPECT_EQ(fixed, 50);  // one second of game time at 0.02 s per step
  EXPECT_FLOAT_EQ(p->fixedDt, 0.02f);
  // A long stall contributes at most a third of a second.
  rt.frame(5.0);
  fixed = 0;
  for (auto& l : take()) fixed += l == "p.FixedUpdate";
  // The stall counts as 1/3 s, which holds 16 whole steps of 0.02 s (0.32 s). Uncapped, 5 s would
  // have run 250 steps.
  EXPECT_EQ(fixed, 16);
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f);
  // Slow motion scales game time, not wall time.
  rt.clock().setTimeScale(0.5f);
  rt.frame(0.1);
  EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6f);
}

TEST_F(Fixture, InactiveObjectsWakeOnFirstActivationAndStartOnlyOnce) {
  SceneObject* obj = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    obj = &s.createObject("A");
    // Switched off inside the build, before anything wakes, so not even Awake runs on load.
    obj->setActive(false);
    obj->addComponent<Probe>();
  });
  frame();
  EXPECT_TRUE(take().empty());
  obj->setActive(true);
  // Awake and OnEnable run inside setActive itself, with no frame in between; Start waits for the
  // next frame.
  EXPECT_EQ(take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  frame();
  auto l = take();
  EXPECT_EQ(l.front(), "p.Start");
  obj->setActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.OnDisable"}));
  frame();
  EXPECT_TRUE(take().empty());
  obj->setActive(true);
  frame();
  l = take();
  EXPECT_EQ(l.front(), "p.OnEnable");  // no second Awake or Start
  EXPECT_EQ(std::count(l.begin(), l.end(), "p.Start"), 0);
}

TEST_F(Fixture, DisabledBehaviourGetsNoCallbacksAndStartsWhenFirstEnabled) {
  Probe* p = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    p = &s.createObject("A").addComponent<Probe>();
    p->setEnabled(false);
  });
  // Awake depends on the object being active and not on the behaviour being enabled, so it runs
  // here while OnEnable and Start wait.
  EXPECT_EQ(take(), (std::vector<std::string>{"p.Awake"}));
  frame();
  EXPECT_TRUE(take().empty());
  p->setEnabled(true);
  frame();
  auto l = take();
  EXPECT_EQ(l[0], "p.OnEnable");
  EXPECT_EQ(l[1], "p.Start");
  EXPECT_GT(p->updates, 0);
}

TEST_F(Fixture, ChildrenFollowTheirParentsActivation) {
  SceneObject *parent = nullptr, *child = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    parent = &s.createObject("P");
    child = &s.createObject("C", &parent->transform());
    child->addComponent<Probe>();
  });
  take();
  parent->setActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched; only the state it takes from its parent has changed.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(take(), (std::vector<std::string>{"p.OnDisable"}));
  EXPECT_EQ(rt.scene().find("C"), nullptr);  // lookups by name see active objects only
  EXPECT_EQ(rt.scene().findIncludingInactive("C"), child);
  // Moving the child out from under the inactive parent activates it.
  child->transform().setParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy());
  // It woke when the scene was built, so leaving the inactive parent brings OnEnable alone.
  EXPECT_EQ(take(), (std::vector<std::string>{"p.OnEnable"}));
}

namespace {
// A parent's Awake and OnEnable find the children that activate with it already active.
class ChildCheck : public Behaviour {
 public:
  // Must be set during the build: both callbacks read through it, and an empty handle would throw.
  Handle<SceneObject> child;
  bool childActiveAtAwake = false, childActiveAtEnable = false;
  void Awake() override { childActiveAtAwake = child->activeInHierarchy(); }
  void OnEnable() override { childActiveAtEnable = child->activeInHierarchy(); }
};
}  // namespace

TEST_F(Fixture, ActivatingATreeMakesItAllActiveBeforeWakingItParentsFirst) {
  SceneObject *parent = nullptr, *child = nullptr, *off = nullptr;
  ChildCheck* check = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    parent = &s.createObject("P");
    child = &s.createObject("C", &parent->transform());
    off = &s.createObject("Off", &parent->transform());
    check = &parent->addComponent<ChildCheck>();
    check->child = child;
    child->addComponent<Probe>().tagName = "child";
    off->addComponent<Probe>().tagName = "off";
    off->setActive(false);
    // With the parent off before the build ends, nothing in the tree wakes until the
    // setActive(true) below.
    parent->setActive(false);
  });
  take();
  parent->setActive(true);
  EXPECT_TRUE(check->childActiveAtAwake);
  EXPECT_TRUE(check->childActiveAtEnable);
  // ChildCheck writes no trace, so these are the child's calls alone, and the object switched off
  // by itself adds none.
  EXPECT_EQ(take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  EXPECT_FALSE(off->activeInHierarchy());  // its own flag keeps it out
}

TEST_F(Fixture, DestructionIsDeferredAndHandlesEmptyAfterwards) {
  SceneObject* obj = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    obj = &s.createObject("A");
    obj->addComponent<Probe>();
    s.createObject("Child", &obj->transform());
  });
  frame();
  take();
  Handle<SceneObject> h(obj);
  Handle<Probe> hp(obj->getComponent<Probe>());
  // Handles to the object, its component and its child are taken before destroy(), so each kind
  // can be seen to empty.
  Handle<Transform> hc(obj->transform().child(0));
  destroy(*obj);
  EXPECT_TRUE(h);  // still there until the end of the frame
  frame();
  EXPECT_FALSE(h);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);  // children go with their parent
  auto l = take();
  // Only the end of the log is compared: the object is disabled and then destroyed after whatever
  // else ran in its last frame.
  EXPECT_EQ(l[l.size() - 2], "p.OnDisable");
  EXPECT_EQ(l.back(), "p.OnDestroy");
  EXPECT_THROW(h->name(), MissingReference);
}

TEST_F(Fixture, DelayedDestructionUsesGameTime) {
  SceneObject* obj = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) { obj = &s.createObject("A"); });
  Handle<SceneObject> h(obj);
  destroy(*obj, 0.5f);
  // 29 frames are 0.483 s, short of the 0.5 s delay. Two more make 0.517 s, so rounding at exactly
  // 30 frames cannot decide the result.
  for (int i = 0; i < 29; ++i) frame();
  EXPECT_TRUE(h);
  frame();
  frame();
  EXPECT_FALSE(h);
}

TEST_F(Fixture, AFailingCallbackIsLoggedOnceAndTheFrameGoesOn) {
  Probe* after = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    // Created before the good probe, so its exception comes first in the pass and would cost the
    // probe its Update if it ended the frame.
    s.createObject("Bad").addComponent<Thrower>();
    after = &s.createObject("Good").addComponent<Probe>();
  });
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(after->updates, 5);
  size_t errors = 0;
  for (auto& l : rt.log().lines()) errors += l.level == LogLevel::Error;
  // Five frames throw five times, yet one error line is written.
  EXPECT_EQ(errors, 1u);
  EXPECT_NE(rt.log().lines().back().text.find("Thrower on 'Bad' failed in Update"), std::string::npos);
}

TEST_F(Fixture, PrefabsBuildBeforeWakingAndLandAtTheirPose) {
  rt.loadSceneNow("t", [](Scene&) {});
  Prefab prefab{"Crate", [](SceneObject& root) {
                  // The name is set in the builder and already shows in the Awake entry, so waking
                  // waits until the builder is done.
                  root.addComponent<Probe>().tagName = "crate";
                  root.scene().createObject("Lid", &root.transform()).transform().setLocalPosition(Vec3(0, 1, 0));
                }};
  SceneObject& parent = rt.scene().createObject("Parent");
  parent.transform().setPosition(Vec3(10, 0, 0));
  SceneObject& c = rt.scene().instantiate(prefab, Vec3(1, 2, 3), euler(0, 90, 0), &parent.transform());
  EXPECT_EQ(take(), (std::vector<std::string>{"crate.Awake", "crate.OnEnable"}));
  EXPECT_EQ(c.transform().parent(), &parent.transform());
  Vec3 p = c.transform().position();
  // The pose given to instantiate is a world pose: under a parent at x = 10 the crate still stands
  // at 1, not 11.
  EXPECT_NEAR(p.x, 1, 1e-5f);
  Vec3 lid = c.transform().find("Lid")->position();
  // The root's height of 2 plus the lid's local 1 makes 3; a turn about the vertical axis does not
  // change it.
  EXPECT_NEAR(lid.y, 3, 1e-5f);
}

TEST_F(Fixture, CopyingALiveTreeCopiesComponentsAndPointsReferencesAtTheCopies) {
  SceneObject* orig = nullptr;
  SceneObject* outside = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    outside = &s.createObject("Outside");
    orig = &s.createObject("Orig");
    SceneObject& child = s.createObject("Child", &orig->transform());
    auto& l = orig->addComponent<Linker>();
    l.target = &child.transform();
    l.self = orig;
    auto& l2 = child.addComponent<Linker>();
    // Points out of the tree being copied, unlike the two handles above, which point at its child
    // and its root.
    l2.target = &outside->transform();
  });
  SceneObject& copy = rt.scene().instantiate(*orig, Vec3(5, 0, 0), identityQuat());
  auto* l = copy.getComponent<Linker>();
  ASSERT_NE(l, nullptr);
  // Looked up below the copy, since the original's child has the same name.
  EXPECT_EQ(l->target.get(), copy.transform().find("Child"));
  EXPECT_EQ(l->self.get(), &copy);
  // References out of the tree are kept.
  EXPECT_EQ(copy.transform().find("Child")->object().getComponent<Linker>()->target.get(), &outside->transform());
}

TEST_F(Fixture, LookupsByTypeNameAndHierarchy) {
  rt.loadSceneNow("t", [](Scene& s) {
    SceneObject& root = s.createObject("Root");
    SceneObject& mid = s.createObject("Mid", &root.transform());
    SceneObject& leaf = s.createObject("Leaf", &mid.transform());
    leaf.addComponent<Probe>().tagName = "leaf";
    root.addComponent<Linker>();
    leaf.setTag("Player");
  });
  Scene& s = rt.scene();
  SceneObject* leaf = s.find("Leaf");
  ASSERT_NE(leaf, nullptr);
  // The probe sits two levels down, so the search must go past direct children.
  EXPECT_EQ(s.find("Root")->getComponentInChildren<Probe>()->tagName, "leaf");
  EXPECT_NE(leaf->getComponentInParent<Linker>(), nullptr);
  EXPECT_EQ(s.findObjectOfType<Probe>()->tagName, "leaf");
  EXPECT_EQ(s.findAllWithTag("Player").size(), 1u);
  EXPECT_EQ(s.find("Root")->transform().find("Mid/Leaf"), &leaf->transform());
  s.find("Mid")->setActive(false);
  // The leaf's own flag is still on; its inactive parent is enough to hide its components unless
  // inactive ones are asked for.
  EXPECT_EQ(s.findObjectOfType<Probe>(), nullptr);
  EXPECT_NE(s.findObjectOfType<Probe>(true), nullptr);
}

TEST_F(Fixture, ReparentingKeepsTheWorldPoseAndRefusesCycles) {
  rt.loadSceneNow("t", [](Scene& s) {
    s.createObject("A").transform().setPosition(Vec3(1, 2, 3));
    SceneObject& b = s.createObject("B");
    b.transform().setPosition(Vec3(10, 0, 0));
    b.transform().setRotation(euler(0, 90, 0));
    // The turn and the scale make the test strict: the world pose survives only if the new local
    // values undo both, with a local scale of 0.5 to keep a world scale of 1.
    b.transform().setLocalScale(Vec3(2));
  });
  Transform& a = rt.scene().find("A")->transform();
  Transform& b = rt.scene().find("B")->transform();
  a.setParent(&b);
  Vec3 p = a.position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_NEAR(a.lossyScale().x, 1, 1e-4f);
  // B is already A's parent, so this would close a loop. The call returns false and leaves B where
  // it was.
  EXPECT_FALSE(b.setParent(&a));
  EXPECT_EQ(b.parent(), nullptr);
  // Moving the parent moves the child; version grows for both.
  uint64_t v = a.version();
  b.setPosition(Vec3(20, 0, 0));
  EXPECT_GT(a.version(), v);
  // The parent moved from x = 10 to 20, which carries the child from 1 to 11.
  EXPECT_NEAR(a.position().x, 11, 1e-4f);
  // Passing false keeps the local values instead of the world pose, and without a parent those
  // become the world position.
  a.setParent(nullptr, false);
  EXPECT_NEAR(a.position().x, a.localPosition().x, 1e-6f);
}

TEST_F(Fixture, SceneLoadHappensAtTheEndOfTheFrame) {
  rt.scenes().add("One", [](Scene& s) { s.createObject("InOne").addComponent<Probe>().tagName = "one"; });
  rt.scenes().add("Two", [](Scene& s) { s.createObject("InTwo"); });
  rt.loadSceneNow("One");
  frame();
  take();
  EXPECT_TRUE(rt.loadScene("Two"));
  // An unknown name is refused at once and does not displace the request for "Two" already
  // waiting.
  EXPECT_FALSE(rt.loadScene("Three"));
  EXPECT_EQ(rt.scene().name(), "One");
  frame();
  EXPECT_EQ(rt.scene().name(), "Two");
  auto l = take();
  // The old scene's objects are disabled and then destroyed as part of the switch, after that
  // frame's own callbacks.
  EXPECT_EQ(l[l.size() - 2], "one.OnDisable");
  EXPECT_EQ(l.back(), "one.OnDestroy");
  EXPECT_NE(rt.scene().find("InTwo"), nullptr);
  // The switch comes at the end of the frame, so no time has passed in the new scene yet.
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0);
}
