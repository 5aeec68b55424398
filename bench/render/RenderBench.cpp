// Frames per second and draw calls of a world of the Hub's size at 1280x720 with shadows on:
// a few hundred static objects, five bikes of many parts with their lamps, a character, dust and
// exhaust, seen along a fixed camera path. Runs off screen (SDL's offscreen driver) unless a
// video driver is chosen.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "content/Scenes.h"
#include "content/hub/HubScene.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {

// Position and scale are set as local values, so they are world values only when the parent is
// null. The object is returned so a caller can still adjust it, as the wheels do with their
// rotation and the ground with its shadow flag.
SceneObject& part(Scene& s, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vec3 pos, Vec3 scale,
                  Transform* parent, bool isStatic) {
  SceneObject& o = s.createObject("Part", parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(scale);
  o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat)).setStatic(isStatic);
  return o;
}

// Scene builder handed to loadSceneNow. Every position, height and colour comes from loop indices
// and constants, with no random source, so each run draws the same world. Meshes and materials are
// created once and shared by the parts that use them.
void buildHubSized(Scene& s) {
  // Scenery shapes of the modest tessellation a world builder picks for many small objects.
  auto box = Mesh::box(), cyl = Mesh::cylinder(0.5f, 1, 12), ball = Mesh::sphere(0.5f, 12, 8);
  auto grass = Material::make({0.4f, 0.55f, 0.3f, 1}), road = Material::make({0.25f, 0.25f, 0.27f, 1});
  std::shared_ptr<Material> walls[] = {Material::make({0.75f, 0.72f, 0.68f, 1}),
                                       Material::make({0.62f, 0.3f, 0.22f, 1}), Material::make({0.5f, 0.55f, 0.6f, 1})};
  auto trunk = Material::make({0.4f, 0.28f, 0.18f, 1}), leaves = Material::make({0.2f, 0.45f, 0.2f, 1});
  // 81 samples 5 apart span 400, which the -200 offset centres on the origin. The product of sines
  // stays within ±2, so at y -2.5 the hills peak at -0.5 and never rise through the roads or
  // building bases near 0.
  const int n = 81;
  std::vector<float> heights(n * n);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) heights[static_cast<size_t>(z * n + x)] = 2 * std::sin(x * 0.15f) * std::sin(z * 0.12f);
  // The ground receives shadows but casts none, as world builders set it.
  part(s, Mesh::terrain(heights, n, n, 5), grass, {-200, -2.5f, -200}, Vec3(1), nullptr, true)
      .getComponent<MeshRenderer>()
      ->castShadows = false;
  part(s, box, road, {0, 0.01f, 0}, {8, 0.05f, 380}, nullptr, true);
  part(s, box, road, {0, 0.01f, 0}, {380, 0.05f, 8}, nullptr, true);
  // 160 buildings, 120 trees (two parts each), 60 lamp posts: about 460 static renderers.
  for (int i = 0; i < 160; ++i) {
    // 16 columns by 10 rows; the half-step offsets make the grid symmetric. Building 0 stands at
    // (-165, -153) and building 159 at (165, 153). The nearest centres are 11 from the x = 0 road,
    // so with a half width of 5 the walls start at 6, clear of the road edge at 4.
    float x = static_cast<float>((i % 16) - 8) * 22 + 11, z = static_cast<float>(i / 16 - 5) * 34 + 17;
    // Gives whole heights from 4 to 14, for example 37 % 11 = 4 and so 8 for building 1. Placing
    // the box at h / 2 keeps its base at 0 whatever the height.
    float h = 4 + static_cast<float>((i * 37) % 11);
    part(s, box, walls[i % 3], {x, h / 2, z}, {10, h, 12}, nullptr, true);
  }
  for (int i = 0; i < 120; ++i) {
    // 53 and 97 share no factor with 360, so the 120 trees get 120 different x and 120 different z
    // values between -180 and 179. Tree 1 stands at (-127, -83).
    float x = static_cast<float>((i * 53) % 360) - 180, z = static_cast<float>((i * 97) % 360) - 180;
    part(s, cyl, trunk, {x, 1.5f, z}, {0.4f, 3, 0.4f}, nullptr, true);
    // The crown reaches from 2.5 to 5.5 and so overlaps the top of the trunk at 3, leaving no gap.
    part(s, ball, leaves, {x, 4, z}, {3, 3, 3}, nullptr, true);
  }
  for (int i = 0; i < 60; ++i)
    part(s, cyl, walls[2], {6, 2.5f, static_cast<float>(i) * 6 - 180}, {0.2f, 5, 0.2f}, nullptr, true);

  // Five bikes of 24 parts each, with brake lights, indicators and exhaust.
  auto black = Material::make({0.08f, 0.08f, 0.09f, 1}), chrome = Material::make({0.8f, 0.8f, 0.85f, 1});
  auto lamp = Material::make({0.6f, 0.05f, 0.05f, 1});
  lamp->setEmission({1, 0.1f, 0.05f, 1});
  for (int b = 0; b < 5; ++b) {
    SceneObject& bike = s.createObject("Moto");
    bike.transform().setPosition({-3.0f + b * 1.5f, 0, 8.0f + b * 3});
    Transform* t = &bike.transform();
    // Each bike has its own paint, so its 14 body boxes share a material with each other but not
    // with the other bikes.
    auto paint = Material::make({0.2f * b, 0.3f, 1 - 0.15f * b, 1});
    for (float z : {-0.7f, 0.7f}) {
      // The quarter turn about z lays the upright cylinder along x as an axle. Its 0.66 diameter
      // at height 0.33 just touches the ground, and the chrome disc is 0.02 wider so it shows on
      // both sides.
      part(s, cyl, black, {0, 0.33f, z}, {0.66f, 0.12f, 0.66f}, t, false).transform().setLocalRotation(euler(0, 0, 90));
      part(s, cyl, chrome, {0, 0.33f, z}, {0.4f, 0.14f, 0.4f}, t, false).transform().setLocalRotation(euler(0, 0, 90));
    }
    for (int k = 0; k < 14; ++k)
      part(s, box, paint, {0, 0.55f + 0.03f * k, -0.6f + 0.09f * k}, {0.25f, 0.12f, 0.3f}, t, false);
    for (int k = 0; k < 4; ++k) part(s, cyl, chrome, {0.15f - 0.1f * k, 0.45f, -0.4f}, {0.06f, 0.6f, 0.06f}, t, false);
    part(s, box, lamp, {0, 0.8f, -0.95f}, {0.15f, 0.06f, 0.04f}, t, false);
    part(s, ball, chrome, {0, 0.95f, 0.9f}, {0.18f, 0.18f, 0.18f}, t, false);
    SceneObject& brake = s.createObject("BrakeLight", t);
    brake.transform().setLocalPosition({0, 0.8f, -1});
    Light& l = brake.addComponent<Light>();
    l.color = {1, 0.05f, 0.02f, 1};
    l.intensity = 8;
    l.range = 2;
    // With the brake light this makes three lamps per bike, 15 in all, which variant bit 2
    // switches off.
    for (float x : {-0.2f, 0.2f}) {
      SceneObject& ind = s.createObject("Indicator", t);
      ind.transform().setLocalPosition({x, 0.8f, -0.95f});
      Light& il = ind.addComponent<Light>();
      il.color = {1, 0.55f, 0.05f, 1};
      il.range = 1.5f;
      il.intensity = 2;
    }
    SceneObject& ex = s.createObject("Exhaust", t);
    ex.transform().setLocalPosition({0.2f, 0.35f, -1});
    // Turns the exhaust's forward axis towards the rear of the bike.
    ex.transform().setLocalRotation(lookRotation(-axis::forward));
    auto& ps = ex.addComponent<ParticleSystem>();
    ps.startColor = {0.5f, 0.5f, 0.5f, 0.4f};
    ps.startSpeed = 1;
    ps.startLifetime = 2;
    ps.startSize = 0.4f;
    // 20 particles a second living 2 s settle at about 40 per bike, 200 for the five.
    ps.rateOverTime = 20;
    ps.simulationSpace = SimulationSpace::World;
  }
  // A character of simple shapes.
  SceneObject& hero = s.createObject("Character");
  hero.transform().setPosition({2, 0, 6});
  auto skin = Material::make({0.85f, 0.65f, 0.5f, 1}), cloth = Material::make({0.2f, 0.3f, 0.6f, 1});
  part(s, Mesh::capsule(0.2f, 0.8f), cloth, {0, 1.2f, 0}, Vec3(1), &hero.transform(), false);
  part(s, ball, skin, {0, 1.75f, 0}, {0.25f, 0.25f, 0.25f}, &hero.transform(), false);
  for (float x : {-0.1f, 0.1f})
    part(s, Mesh::capsule(0.08f, 0.8f), cloth, {x, 0.4f, 0}, Vec3(1), &hero.transform(), false);
  for (float x : {-0.28f, 0.28f})
    part(s, Mesh::capsule(0.06f, 0.6f), skin, {x, 1.2f, 0}, Vec3(1), &hero.transform(), false);

  SceneObject& sun = s.createObject("Sun");
  sun.transform().setRotation(euler(50, -35, 0));
  Light& sl = sun.addComponent<Light>();
  sl.type = LightType::Directional;
  // The camera needs no pose here because the benchmark sets one before every render.
  s.createObject("Camera").addComponent<Camera>();
}

void BM_HubSizedFrame(benchmark::State& state) {
  // The final 0 keeps a driver already set in the environment. This has to come before the window
  // opens, since SDL picks its driver when video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Runtime rt;
  WindowOptions o;
  o.hidden = true;
  std::string error;
  auto window = Window::open(rt, o, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  rt.loadSceneNow("Hub-sized", buildHubSized);
  // Variants show where the time goes: 1 = shadows off, 2 = lamps off, 4 = 2048² shadow map (the default is 1024²).
  int variant = static_cast<int>(state.range(0));
  // The bits are tested separately, so argument 3 turns off both shadows and lamps.
  if (variant & 1) RenderWorld::of(rt.scene()).settings.shadowStrength = 0;
  if (variant & 4) RenderWorld::of(rt.scene()).settings.shadowResolution = 2048;
  if (variant & 2)
    for (Light* l : rt.scene().findObjectsOfType<Light>())
      if (l->type != LightType::Directional) l->setEnabled(false);
  Camera* cam = rt.scene().findObjectOfType<Camera>();
  // Drives the camera path and is also the divisor for the averages. A lap takes 600 frames, so
  // the 300 iterations cover half of it.
  int frame = 0;
  double drawCalls = 0, shadowCalls = 0, triangles = 0;
  for (auto _ : state) {
    // A fixed path: circling the bikes at street height, looking across the town.
    float a = static_cast<float>(frame % 600) / 600.0f * 2 * kPi;
    // A circle of radius 25 around (0, 12): frame 0 is at z 37, frame 150 at x 25.
    Vec3 p(std::sin(a) * 25, 3.5f, 12 + std::cos(a) * 25);
    cam->transform().setPosition(p);
    cam->transform().setRotation(lookRotation(Vec3(0, 1, 12) - p));
    rt.frame(1.0 / 60);
    window->render();
    // Waits until the GPU has finished; without it the loop would time little more than the
    // issuing of commands.
    glFinish();
    const RenderStats& st = window->renderer().stats();
    drawCalls += st.drawCalls;
    shadowCalls += st.shadowDrawCalls;
    triangles += st.triangles;
    ++frame;
  }
  // A rate counter is divided by the measured time, so the frame count becomes frames per second.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = drawCalls / frame;
  state.counters["shadowCalls"] = shadowCalls / frame;
  state.counters["triangles"] = triangles / frame;
  state.counters["renderers"] = static_cast<double>(RenderWorld::of(rt.scene()).renderers().size());
}
// The fixed iteration count gives every variant the same stretch of camera path, so their averages
// compare. Real time is used because waiting for the GPU costs little CPU time.
BENCHMARK(BM_HubSizedFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

// The game's own Hub, seen from a camera circling the spawn at street height; with argument 1 the
// world alone, without the bikes, the player and the HUD.
void BM_HubFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Runtime rt;
  // Makes the scenes known by name, which the load without a builder below relies on.
  content::registerScenes(rt.scenes());
  WindowOptions o;
  o.hidden = true;
  std::string error;
  auto window = Window::open(rt, o, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (state.range(0) == 1)
    rt.loadSceneNow("Hub", content::buildHub);
  else
    rt.loadSceneNow("Hub");
  rt.frame(1.0 / 60);
  Camera* cam = Camera::main();
  if (!cam) {
    state.SkipWithError("the Hub has no camera");
    return;
  }
  // Saved once before the loop, because the loop moves this same camera and the circle must keep
  // its centre.
  Vec3 centre = cam->transform().position();
  int frame = 0;
  double drawCalls = 0, triangles = 0, renderSeconds = 0;
  for (auto _ : state) {
    // The game's frame runs first, so the pose set below replaces whatever the game gave the
    // camera. It also lies outside the renderMs clock, though still inside the benchmark's own
    // time and the fps figure.
    rt.frame(1.0 / 60);
    auto start = std::chrono::steady_clock::now();
    float a = static_cast<float>(frame % 600) / 600.0f * 2 * kPi;
    Vec3 p = centre + Vec3(std::sin(a) * 30, 2, std::cos(a) * 30);
    cam->transform().setPosition(p);
    cam->transform().setRotation(lookRotation(centre - p));
    window->render();
    glFinish();
    // Read after glFinish so that the GPU's work is counted too.
    renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    drawCalls += window->renderer().stats().drawCalls;
    triangles += window->renderer().stats().triangles;
    ++frame;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
  // Drawing alone, without the game's physics and logic.
  state.counters["renderMs"] = renderSeconds / frame * 1000;
  state.counters["drawCalls"] = drawCalls / frame;
  state.counters["triangles"] = triangles / frame;
  state.counters["renderers"] = static_cast<double>(RenderWorld::of(rt.scene()).renderers().size());
}
BENCHMARK(BM_HubFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
