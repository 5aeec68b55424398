// Render state that works headless: cameras, particles, lights, debug lines, screen settings.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {
constexpr double kDt = 1.0 / 60;
void run(Runtime& rt, double seconds) {
  // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 14.999 for 0.25 s would
  // lose a frame.
  for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) rt.frame(kDt);
}
}  // namespace

TEST(Camera, FirstEnabledInCreationOrderRenders) {
  Runtime rt;
  Camera *a = nullptr, *b = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    a = &s.createObject("A").addComponent<Camera>();
    b = &s.createObject("B").addComponent<Camera>();
  });
  EXPECT_EQ(Camera::main(), a);
  a->setEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  a->setEnabled(true);
  // Creation order decides, not the order of enabling: A takes over again although B was enabled
  // all along.
  EXPECT_EQ(Camera::main(), a);
  // B's own enabled flag stays set; an inactive object is enough to take its camera out of the
  // list.
  b->object().setActive(false);
  EXPECT_EQ(Camera::allEnabled(rt.scene()).size(), 1u);
  a->object().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, ScreenPointsAndRaysAgree) {
  Runtime rt;
  // Without a window the screen size comes from the input state. Half of 1280 by 720 is the centre
  // (640, 360) expected below.
  rt.input().setScreenSize({1280, 720});
  Camera* cam = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    auto& o = s.createObject("Cam");
    // Off the origin and turned on two axes, so a mistake in position or rotation cannot cancel
    // out.
    o.transform().setPosition({1, 2, -10});
    o.transform().setRotation(euler(10, 20, 0));
    cam = &o.addComponent<Camera>();
  });
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho);
    cam->orthographic = ortho;
    // Straight ahead is the screen centre; right is right and up is up.
    Vec3 ahead = cam->transform().position() + cam->transform().forward() * 20.0f;
    Vec3 c = cam->worldToScreenPoint(ahead);
    EXPECT_NEAR(c.x, 640, 0.01f);
    EXPECT_NEAR(c.y, 360, 0.01f);
    // The z of a screen point is the distance ahead of the camera in world units, not a 0 to 1
    // depth.
    EXPECT_NEAR(c.z, 20, 1e-3f);
    EXPECT_GT(cam->worldToScreenPoint(ahead + cam->transform().right()).x, 640);
    EXPECT_GT(cam->worldToScreenPoint(ahead + cam->transform().up()).y, 360);
    Vec3 p(3, 1, 5);
    Vec3 sp = cam->worldToScreenPoint(p);
    // Depth is dropped here, so the ray can only be asked to pass through p, not to end there.
    Ray r = cam->screenPointToRay(Vec2(sp));
    // Nearest point on the ray's line to p. The projection is right only for a direction of unit
    // length.
    Vec3 closest = r.origin + r.direction * dot(p - r.origin, r.direction);
    EXPECT_LT(distance(closest, p), 1e-3f);
  }
}

TEST(ParticleSystem, EmitsAtRateWhileOnAndDiesAfterLifetime) {
  Runtime rt;
  ParticleSystem* ps = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    ps = &s.createObject("Dust").addComponent<ParticleSystem>();
    ps->rateOverTime = 50;
    ps->startLifetime = 0.5f;
  });
  // Twice the lifetime, so births and deaths have balanced out before the count.
  run(rt, 1);
  // At 50 per second living 0.5 s: about 25 alive.
  EXPECT_NEAR(ps->particleCount(), 25, 2);
  // Switching off stops births but lets live particles age. After 0.25 s about half of the 25
  // remain; after 0.55 s in all even the youngest has passed 0.5 s.
  ps->emitting = false;
  run(rt, 0.25);
  EXPECT_GT(ps->particleCount(), 5);
  run(rt, 0.3);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->emitting = true;
  // Emitting with a rate of zero must yield nothing, rather than divide by the rate or fall back
  // to a default.
  ps->rateOverTime = 0;
  run(rt, 0.5);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, GravitySpaceAndBurst) {
  Runtime rt;
  ParticleSystem *world = nullptr, *local = nullptr, *burst = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    auto setup = [&](const char* name, SimulationSpace space) {
      auto& p = s.createObject(name).addComponent<ParticleSystem>();
      p.simulationSpace = space;
      // No steady rate, speed or radius: the 20 burst particles start exactly at the emitter, so
      // any later offset comes from the simulation space or gravity.
      p.rateOverTime = 0;
      p.burstCount = 20;
      p.startSpeed = 0;
      p.startLifetime = 10;
      p.shapeRadius = 0;
      return &p;
    };
    world = setup("World", SimulationSpace::World);
    local = setup("Local", SimulationSpace::Local);
    burst = setup("Sparks", SimulationSpace::World);
    burst->gravityModifier = 1;
    burst->looping = false;
    burst->duration = 0.1f;
  });
  // No frame has run since the load, so the burst is already out when loadSceneNow returns.
  EXPECT_EQ(burst->particleCount(), 20);
  // The emitters move only after the burst, which leaves the world-space particles born at x = 0.
  world->transform().setPosition({10, 0, 0});
  local->transform().setPosition({10, 0, 0});
  run(rt, 1);
  // World-space particles stay where they were born; local ones move with the emitter.
  EXPECT_NEAR(world->worldPosition(world->particles()[0]).x, 0, 1e-4f);
  EXPECT_NEAR(local->worldPosition(local->particles()[0]).x, 10, 1e-4f);
  // One second of free fall: about 4.9 m down.
  EXPECT_NEAR(burst->particles()[0].position.y, -4.9f, 0.2f);
  // Playing ends with the 0.1 s duration, but the particles live 10 s, so all 20 outlast the
  // emitter's run.
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_EQ(burst->particleCount(), 20);
}

TEST(ParticleSystem, ACopyKeepsSettingsAndStartsAfresh) {
  Runtime rt;
  ParticleSystem* original = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    original = &s.createObject("Dust").addComponent<ParticleSystem>();
    original->burstCount = 5;
    original->rateOverTime = 0;
    original->startColor = Color::red();
  });
  // Lets the original hold live particles before it is copied; copying those as well would make
  // the copy's count 10.
  run(rt, 0.5);
  ASSERT_EQ(original->particleCount(), 5);
  SceneObject& copy = rt.scene().instantiate(original->object(), Vec3(1, 0, 0), identityQuat());
  auto* ps = copy.getComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->startColor, Color::red());
  // Its own burst, not the original's live particles on top.
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_TRUE(ps->isPlaying());
}

// Each call builds its own Runtime, so state carried over from the first run, or a seed taken from
// the clock, would make the two lists differ.
TEST(ParticleSystem, RunsRepeatExactly) {
  auto positions = [] {
    Runtime rt;
    ParticleSystem* ps = nullptr;
    rt.loadSceneNow("t", [&](Scene& s) { ps = &s.createObject("Smoke").addComponent<ParticleSystem>(); });
    run(rt, 0.5);
    std::vector<float> out;
    // Different weights per axis make swapped coordinates show up in the sum. The floats are
    // compared exactly, with no tolerance.
    for (auto& p : ps->particles()) out.push_back(p.position.x + p.position.y * 3 + p.position.z * 7);
    return out;
  };
  EXPECT_EQ(positions(), positions());
}

TEST(RenderWorld, LightsRegisterAndDebugLinesExpire) {
  Runtime rt;
  Light* l = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) { l = &s.createObject("Brake").addComponent<Light>(); });
  RenderWorld& w = RenderWorld::of(rt.scene());
  EXPECT_EQ(w.lights().size(), 1u);
  l->setEnabled(false);
  // Disabling takes the light off the list at once, with no frame in between.
  EXPECT_TRUE(w.lights().empty());
  Debug::drawLine({0, 0, 0}, {1, 0, 0});
  Debug::drawLine({0, 0, 0}, {0, 1, 0}, Color::red(), 0.5f);
  // Lines added between frames are drawn in the next one; a one-frame line goes after it.
  rt.frame(kDt);
  // The line without a duration is gone after this frame, while the 0.5 s one remains until the
  // 0.6 s run below.
  EXPECT_EQ(w.lines().size(), 1u);
  run(rt, 0.6);
  EXPECT_TRUE(w.lines().empty());
}

TEST(Screen, HeadlessKeepsSettingsAndResolution) {
  // The static calls below name no runtime, yet their effects land on this one, as quitRequested()
  // shows, so it must outlive them.
  Runtime rt;
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  Screen::setResolution(853, 480, true);
  // Headless, the new size reads back at once; with a real window it waits for the next frame's
  // start.
  EXPECT_EQ(Screen::width(), 853);
  EXPECT_EQ(Screen::height(), 480);
  EXPECT_TRUE(Screen::fullScreen());
  Application::setTargetFrameRate(30);
  QualitySettings::setVSyncCount(1);
  QualitySettings::setAntiAliasing(3);
  EXPECT_EQ(Application::targetFrameRate(), 30);
  EXPECT_EQ(QualitySettings::vSyncCount(), 1);
  // The 3 set above is not kept as given: it reads back as 2.
  EXPECT_EQ(QualitySettings::antiAliasing(), 2);
  Application::quit();
  // Quitting only raises a request on the runtime, so the test carries on to this check.
  EXPECT_TRUE(rt.quitRequested());
}
