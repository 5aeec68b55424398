// The GL renderer in a real context (SDL's offscreen driver, no display): a lit, shadowed box,
// lamps that glow, shared materials, batching and instancing, both GL 3.3 core and GL ES 3.0.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screenshot.h"

using namespace engine;

namespace {

// Lets a test run the window's start-of-frame pass (display changes) without presenting.
struct ForwardPoll : FrameSystem {
  explicit ForwardPoll(Window& w) : window(w) {}
  void pollDevices() override { window.pollDevices(); }
  Window& window;
};

struct Rgb {
  int r, g, b;
  int sum() const { return r + g + b; }
};

class Renderer : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.hidden = true;
    o.gles = GetParam();
    std::string error;
    window = Window::open(rt, o, error);
    ASSERT_NE(window, nullptr) << error;
  }

  void build(const std::function<void(Scene&)>& extra = {}) {
    rt.loadSceneNow("t", [&](Scene& s) {
      boxMaterial = Material::make({0.8f, 0.1f, 0.1f, 1}, "Box");
      auto& ground = s.createObject("Ground");
      ground.addComponent<MeshRenderer>(Mesh::plane({40, 40}), Material::make({0.7f, 0.7f, 0.7f, 1})).setStatic(true);
      auto& box = s.createObject("Box");
      box.transform().setPosition({0, 1, 0});
      box.addComponent<MeshRenderer>(Mesh::box({2, 2, 2}), boxMaterial).setStatic(true);
      auto& sun = s.createObject("Sun");
      // Light from high on the +x side: the shadow falls toward -x.
      sun.transform().setRotation(lookRotation(normalized(Vec3(-1, -1.2f, 0.2f))));
      Light& l = sun.addComponent<Light>();
      l.type = LightType::Directional;
      auto& cam = s.createObject("Cam");
      cam.transform().setPosition({0, 7, -11});
      cam.transform().setRotation(lookRotation(Vec3(0, 0.5f, 0) - Vec3(0, 7, -11)));
      camera = &cam.addComponent<Camera>();
      if (extra) extra(s);
    });
  }

  Picture draw() {
    rt.frame(1.0 / 60);
    window->render();
    return readFramebuffer(window->drawableWidth(), window->drawableHeight());
  }

  Rgb at(const Picture& img, Vec3 world) {
    Vec3 p = camera->worldToScreenPoint(world);
    int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height) << x << "," << y;
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const uint8_t* px = img.at(x, y);
    return {px[0], px[1], px[2]};
  }

  Runtime rt;
  std::unique_ptr<Window> window;
  std::shared_ptr<Material> boxMaterial;
  Camera* camera = nullptr;
};

}  // namespace

TEST_P(Renderer, LitBoxCastsAShadowUnderASky) {
  build();
  Picture img = draw();
  Rgb top = at(img, {0, 2, 0});
  EXPECT_GT(top.r, 2 * top.g);
  EXPECT_GT(top.r, 2 * top.b);
  // The top, facing the high sun, is brighter than the front, which the sun grazes.
  Rgb front = at(img, {0, 1, -1});
  EXPECT_GT(top.r, front.r + 30);
  Rgb sunny = at(img, {3.5f, 0, -1}), shade = at(img, {-2.5f, 0, 0});
  EXPECT_LT(shade.sum(), sunny.sum() * 3 / 4);
  const uint8_t* sky = img.at(img.width / 2, img.height - 2);
  EXPECT_GT(sky[2], sky[0]);
  EXPECT_GT(sky[2], 150);
}

TEST_P(Renderer, BrakeLightOfIntensityEightGlows) {
  Light* brake = nullptr;
  build([&](Scene& s) {
    auto& o = s.createObject("BrakeLight");
    o.transform().setPosition({3, 0.4f, -3});
    brake = &o.addComponent<Light>();
    brake->color = {1, 0.05f, 0.02f, 1};
    brake->range = 2;
    brake->intensity = 0;
  });
  Picture off = draw();
  brake->intensity = 8;
  Picture on = draw();
  Rgb groundOff = at(off, {3, 0, -2.5f}), groundOn = at(on, {3, 0, -2.5f});
  EXPECT_GT(groundOn.r, groundOff.r + 40);
  // The halo at the lamp adds red light only.
  Rgb lampOn = at(on, {3, 0.4f, -3}), lampOff = at(off, {3, 0.4f, -3});
  EXPECT_GT(lampOn.r - lampOff.r, 40);
  EXPECT_LT(lampOn.b - lampOff.b, 10);
  // Beyond the range nothing changes.
  Rgb far = at(on, {-4, 0, -4}), farOff = at(off, {-4, 0, -4});
  EXPECT_NEAR(far.r, farOff.r, 3);
}

TEST_P(Renderer, SharedMaterialChangeRecoloursBatchedScenery) {
  build();
  Picture before = draw();
  boxMaterial->setColor("_BaseColor", {0.1f, 0.2f, 0.9f, 1});
  Picture after = draw();
  Rgb b = at(before, {0, 2, 0}), a = at(after, {0, 2, 0});
  EXPECT_GT(b.r, b.b);
  EXPECT_GT(a.b, a.r + 60);
}

TEST_P(Renderer, ParticlesDrawAndEmissionGlows) {
  ParticleSystem* flame = nullptr;
  build([&](Scene& s) {
    auto& o = s.createObject("Flame");
    o.transform().setPosition({-3, 1.5f, -3});
    auto& ps = o.addComponent<ParticleSystem>();
    ps.startSpeed = 0;
    ps.shapeRadius = 0;
    ps.startSize = 1.5f;
    ps.rateOverTime = 100;
    ps.startColor = {1, 0.3f, 0, 1};
    ps.blend = ParticleBlend::Additive;
    flame = &ps;
    auto& lamp = s.createObject("Lamp");
    lamp.transform().setPosition({3, 0.5f, -4});
    auto mat = Material::make(Color::black());
    mat->setEmission({0.1f, 1, 0.1f, 1});
    lamp.addComponent<MeshRenderer>(Mesh::sphere(0.5f), mat);
  });
  flame->emitting = false;
  Picture off = draw();
  flame->emitting = true;
  for (int i = 0; i < 30; ++i) draw();
  Picture img = draw();
  Rgb on = at(img, {-3, 1.5f, -3}), dark = at(off, {-3, 1.5f, -3});
  EXPECT_GT(on.r - dark.r, 60);
  EXPECT_GT(on.r - dark.r, on.b - dark.b + 40);
  Rgb lamp = at(img, {3, 0.5f, -4});
  EXPECT_GT(lamp.g, 200);
  EXPECT_GT(window->renderer().stats().particles, 50);
}

TEST_P(Renderer, ManyObjectsTakeFewDrawCalls) {
  build([&](Scene& s) {
    auto crate = Mesh::box();
    auto wood = Material::make({0.6f, 0.4f, 0.2f, 1});
    for (int i = 0; i < 200; ++i) {
      auto& o = s.createObject("Crate");
      o.transform().setPosition({static_cast<float>(i % 20) - 10, 0.5f, static_cast<float>(i / 20) + 4});
      o.addComponent<MeshRenderer>(crate, wood).setStatic(true);
    }
    // Moving objects of one mesh with different colours share an instanced call.
    auto ball = Mesh::sphere(0.3f);
    for (int i = 0; i < 50; ++i) {
      auto& o = s.createObject("Ball");
      o.transform().setPosition({static_cast<float>(i % 10) - 5, 3, static_cast<float>(i / 10)});
      o.addComponent<MeshRenderer>(ball, Material::make({i / 50.0f, 0.5f, 0.5f, 1}));
    }
  });
  draw();
  const RenderStats& st = window->renderer().stats();
  EXPECT_EQ(st.batchedRenderers, 202);
  EXPECT_EQ(st.instances, 50 + 50);  // the balls in the main and the shadow pass
  EXPECT_LE(st.drawCalls, 8);
  EXPECT_GT(st.shadowDrawCalls, 0);
}

TEST_P(Renderer, AntiAliasingAndResolutionApplyToTheWindow) {
  build();
  DisplayState::of(rt).antiAliasing = 4;
  rt.addSystem(std::make_unique<ForwardPoll>(*window));
  Screen::setResolution(400, 300, false);
  EXPECT_EQ(Screen::width(), 320);  // applied when the next frame starts
  Picture img = draw();
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(Screen::height(), 300);
  ASSERT_EQ(img.width, 400);
  Rgb top = at(img, {0, 2, 0});
  EXPECT_GT(top.r, 2 * top.g);
  // Multisampled edges blend the box into the ground: some pixel across the box's top edge lies
  // between the two colours.
  Vec3 edge = camera->worldToScreenPoint({0, 2, 1});
  int x = static_cast<int>(edge.x), mixed = 0;
  for (int y = static_cast<int>(edge.y) - 3; y <= static_cast<int>(edge.y) + 3; ++y) {
    const uint8_t* p = img.at(x, y);
    if (p[0] > 60 && p[0] < 200 && p[1] > 20) ++mixed;
  }
  EXPECT_GT(mixed, 0);
}

// Pixels of a column across the box's far top edge that lie between the box's and the ground's
// colours: one or none when the edge is drawn at the window's resolution.
int blendedAcrossTopEdge(const Picture& img, const Camera& camera) {
  const Vec3 edge = camera.worldToScreenPoint({0, 2, 1});
  const int x = static_cast<int>(edge.x), y0 = static_cast<int>(edge.y);
  auto rgb = [&](int y) {
    const uint8_t* p = img.at(x, y);
    return Vec3(p[0], p[1], p[2]);
  };
  const Vec3 box = rgb(y0 - 8), ground = rgb(y0 + 8);
  int between = 0;
  for (int y = y0 - 6; y <= y0 + 6; ++y)
    if (distance(rgb(y), box) > 25 && distance(rgb(y), ground) > 25) ++between;
  return between;
}

TEST_P(Renderer, RenderResolutionDrawsTheFrameSmallAndScalesItToTheWindow) {
  build();
  rt.addSystem(std::make_unique<ForwardPoll>(*window));
  Picture sharp = draw();
  Screen::setRenderResolution(80, 60);
  Picture soft = draw();
  EXPECT_EQ(Screen::width(), 320);  // the window keeps its size
  ASSERT_EQ(soft.width, 320);
  Rgb top = at(soft, {0, 2, 0});  // the box fills the same part of the window
  EXPECT_GT(top.r, 2 * top.g);
  const int sharpEdge = blendedAcrossTopEdge(sharp, *camera);
  EXPECT_LE(sharpEdge, 1);
  EXPECT_GE(blendedAcrossTopEdge(soft, *camera), sharpEdge + 2);  // a quarter of the pixels, filtered up
  // With multisampling too, and back at the window's own resolution.
  DisplayState::of(rt).antiAliasing = 4;
  Picture both = draw();
  EXPECT_GT(at(both, {0, 2, 0}).r, 2 * at(both, {0, 2, 0}).g);
  EXPECT_GE(blendedAcrossTopEdge(both, *camera), sharpEdge + 2);
  DisplayState::of(rt).antiAliasing = 0;
  Screen::setRenderResolution(0, 0);
  EXPECT_EQ(blendedAcrossTopEdge(draw(), *camera), sharpEdge);
}

TEST_P(Renderer, DynamicMeshEditsAreRedrawn) {
  std::shared_ptr<Mesh> quad;
  build([&](Scene& s) {
    quad = Mesh::plane({2, 2});
    auto& o = s.createObject("Skid");
    o.transform().setPosition({3, 0.05f, -3});
    o.addComponent<MeshRenderer>(quad, Material::make({0.05f, 0.05f, 0.05f, 1}));
  });
  Rgb before = at(draw(), {3, 0, -3});
  // Move the mesh's vertices away in place: the renderer uploads the new version.
  for (Vec3& p : quad->positions) p.x -= 20;
  quad->changed();
  Rgb after = at(draw(), {3, 0, -3});
  EXPECT_LT(before.sum(), 100);
  EXPECT_GT(after.sum(), before.sum() + 200);
}

TEST_P(Renderer, DebugLinesDraw) {
  build();
  for (float dz = -0.05f; dz <= 0.05f; dz += 0.01f)
    Debug::drawLine({-6, 0.1f, -3 + dz}, {-2, 0.1f, -3 + dz}, Color::green(), 1);
  Rgb p = at(draw(), {-4, 0.1f, -3});
  EXPECT_GT(p.g, 200);
  EXPECT_LT(p.r, 60);
}

TEST_P(Renderer, NoCameraDrawsBlack) {
  rt.loadSceneNow("t", [](Scene& s) { s.createObject("Nothing"); });
  Picture img = draw();
  const uint8_t* p = img.at(10, 10);
  EXPECT_EQ(p[0] + p[1] + p[2], 0);
}

INSTANTIATE_TEST_SUITE_P(Gl, Renderer, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles30" : "Gl33Core"; });
