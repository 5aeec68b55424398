#include <epoxy/gl.h>
// epoxy before SDL's GL headers.
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "UiTestUtil.h"

using namespace engine;
using uitest::UiTest;

namespace {
constexpr int kW = 640, kH = 360;

class Cutout final : public Image {
 public:
  UiMaterial materialForRendering() const override {
    UiMaterial m = Image::materialForRendering();
    m.setInt("_StencilComp", 6);
    return m;
  }
};

struct Rgba {
  uint8_t r, g, b, a;
};
}  // namespace

// A real GL 3.3 core context on an offscreen SDL window, the UI drawn into it by the frame.
class DrawTest : public UiTest {
 protected:
  void SetUp() override {
    if (!context_) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      window_ = SDL_CreateWindow("ui", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      ASSERT_NE(window_, nullptr) << SDL_GetError();
      context_ = SDL_GL_CreateContext(window_);
      ASSERT_NE(context_, nullptr) << SDL_GetError();
    }
    SDL_GL_MakeCurrent(window_, context_);
    UiTest::SetUp();
    rt.input().setScreenSize({kW, kH});
  }
  void TearDown() override {
    // The scene's GL objects go while the context is still current. The window and context
    // stay until the process ends: unloading the GL driver mid-process strands its own
    // allocations, which the leak checker would blame on us.
    rt.loadSceneNow("empty", [](Scene&) {});
  }
  std::vector<Rgba> drawFrame() {
    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    frame();
    std::vector<Rgba> px(static_cast<size_t>(kW * kH));
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  static Rgba at(const std::vector<Rgba>& px, int x, int y) { return px[static_cast<size_t>(y * kW + x)]; }

  // One window and context for the whole test process (see TearDown).
  static inline SDL_Window* window_ = nullptr;
  static inline SDL_GLContext context_ = nullptr;
};

TEST_F(DrawTest, AFarsiLabelIsDrawnAndNotBlank) {
  // 1920x1080 reference on a 640x360 screen: a third of a pixel per unit.
  Text& label = addText(root(), "Title", {{0.5f, 0.5f}, {0, 0}, {1200, 300}}, "دستروا", 150);
  auto px = drawFrame();
  auto corners = label.rectTransform().worldCorners();
  int lit = 0, total = 0, minX = kW, maxX = 0;
  for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y)
    for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
      ++total;
      if (at(px, x, y).r > 128) {
        ++lit;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    }
  // Ink covers a real share of the box but far from all of it, centred as asked.
  EXPECT_GT(lit, total / 50);
  EXPECT_LT(lit, total / 2);
  EXPECT_NEAR((minX + maxX) / 2.0, kW / 2.0, 12);
  EXPECT_GT(maxX - minX, 60);
  // Nothing outside the label.
  EXPECT_EQ(at(px, 10, 10).r, 0);
}

TEST_F(DrawTest, MaskClipsChildrenAndACutoutDrawsOnlyOutside) {
  Image& mask = addImage(root(), "Mask", {{0.5f, 0.5f}, {0, 0}, {300, 300}});
  mask.object().addComponent<Mask>().showMaskGraphic = false;
  addImage(mask.transform(), "Red", {{0.5f, 0.5f}, {0, 0}, {900, 900}}, Color(1, 0, 0, 1));
  Image& cut = scene->createObject("Cut", &mask.transform()).addComponent<Cutout>();
  cut.rectTransform().place({0.5f, 0.5f}, {0, 0}, {600, 600});
  cut.color = Color(0, 0, 1, 1);
  auto px = drawFrame();
  // Units to pixels: a third. The mask spans 100 pixels around the centre (320, 180).
  Rgba centre = at(px, 320, 180), ring = at(px, 320 + 75, 180), outside = at(px, 320 + 130, 180);
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.b, 0);
  EXPECT_EQ(ring.r, 0);    // the red child is clipped to the mask
  EXPECT_EQ(ring.b, 255);  // the cut-out shows only outside the mask
  EXPECT_EQ(outside.r, 0);
  EXPECT_EQ(outside.b, 0);
}

TEST_F(DrawTest, ImagesDrawInHierarchyOrderWithTheirColours) {
  addImage(root(), "Back", {{0, 0}, {0, 0}, {960, 540}, {0, 0}}, Color(0, 1, 0, 1));
  Image& front = addImage(root(), "Front", {{0, 0}, {0, 0}, {480, 270}, {0, 0}}, Color(1, 1, 1, 0.5f));
  front.type = Image::Type::Filled;
  front.fillAmount = 0.5f;
  auto px = drawFrame();
  Rgba blended = at(px, 40, 40), unfilled = at(px, 120, 40), back = at(px, 250, 150);
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_EQ(blended.g, 255);
  EXPECT_EQ(unfilled.r, 0);  // the fill stops halfway across
  EXPECT_EQ(back.g, 255);
}
