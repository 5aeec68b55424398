// UI costs: shaping, the HUD's layout and draw list, hit-testing, and GL drawing on llvmpipe.
#include <epoxy/gl.h>
// epoxy before SDL's GL headers.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Build.h"
#include "engine/ui/TextShaper.h"

using namespace engine;

namespace {
const char* kParagraph = "این صفحه برای آزمودن متن فارسی است: حروف باید به هم بچسبند و از راست به چپ خوانده شوند.";

// A HUD-sized tree: 12 buttons with labels, a joystick, gauges, 8 texts that change every frame.
struct Hud {
  // Owns the scene and all the UI built in the constructor below. The other member holds plain
  // pointers into it, so those are good only while the "hud" scene stays loaded.
  Runtime rt;
  std::vector<Text*> live;
  Hud() {
    rt.log().setEcho(false);
    rt.input().setScreenSize({1280, 720});
    rt.loadSceneNow("hud", [this](Scene& s) {
      Canvas& c = createCanvas(s);
      Transform& root = c.transform();
      // Four columns by three rows counted from the bottom right corner, leftwards and up: button
      // 5 is column 1, row 1, so it sits at (-270, 270).
      for (int i = 0; i < 12; ++i)
        // Appended: GCC 12 at -O3 warns falsely on "literal" + std::to_string(...).
        addButton(root, std::string("B").append(std::to_string(i)),
                  {{1, 0}, {-120.0f - 150 * (i % 4), 120.0f + 150 * (i / 4)}, {130, 130}}, Color(1, 1, 1, 0.5f),
                  i % 2 ? "شلیک" : "Jump", 30);
      Image& stick = addImage(root, "Stick", {{0, 0}, {250, 250}, {300, 300}}, Color(1, 1, 1, 0.4f));
      addImage(stick.transform(), "Knob", {{0.5f, 0.5f}, {0, 0}, {120, 120}});
      // Eight gauges in a row along the top, centred: the offsets run from -700 to -700 + 200 * 7
      // = 700.
      for (int i = 0; i < 8; ++i) {
        Image& g = addImage(root, "Gauge" + std::to_string(i), {{0.5f, 1}, {-700.0f + 200 * i, -80}, {180, 60}},
                            Color(0, 0, 0, 0.5f));
        live.push_back(&addText(g.transform(), "Value", {{0.5f, 0.5f}, {0, 0}, {180, 60}}, "0", 36));
      }
      addText(root, "Prompt", {{0.5f, 0}, {0, 200}, {1200, 120}}, kParagraph, 36);
    });
  }
};

void BM_ShapeFarsiParagraph(benchmark::State& state) {
  FontLibrary fonts;
  TextShaper shaper(fonts);
  TextStyle style{"", 36, 600, 1};
  // The font library and the shaper are built once outside the loop, so their construction is not
  // timed. Passing the glyph count on keeps the compiler from dropping the call.
  for (auto _ : state) benchmark::DoNotOptimize(shaper.shape(kParagraph, style).glyphs.size());
}
BENCHMARK(BM_ShapeFarsiParagraph);

void BM_HudDrawList(benchmark::State& state) {
  Hud hud;
  UiSystem& ui = hud.rt.scene().system<UiSystem>();
  DrawList list;
  int frame = 0;
  for (auto _ : state) {
    // Speed, gear and counters change every frame, as they do while riding.
    for (Text* t : hud.live) t->text = std::to_string(frame % 120);
    // The shown number runs from 0 to 119 and starts again, so the texts change between one and
    // three digits and their quad count varies with them.
    ++frame;
    ui.buildDrawList(list);
    benchmark::DoNotOptimize(list.vertices.size());
  }
  state.counters["batches"] = static_cast<double>(list.batches.size());
  // Six indices make the two triangles of a quad, so 600 indices count as 100 quads. Both counters
  // describe the list as the last iteration left it.
  state.counters["quads"] = static_cast<double>(list.indices.size() / 6);
}
BENCHMARK(BM_HudDrawList);

void BM_HudRaycast(benchmark::State& state) {
  Hud hud;
  EventSystem& events = hud.rt.scene().system<EventSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(events.raycast({1100, 150}));
}
BENCHMARK(BM_HudRaycast);

void BM_HudDrawGl(benchmark::State& state) {
  // The final 0 keeps a video driver already set in the environment. SDL reads the variable while
  // it initialises, so this has to come before SDL_Init.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_Init(SDL_INIT_VIDEO);
  // SDL applies these attributes when the window and context are created, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  // A failed window also gives a null context, so the one check below covers both failures.
  SDL_GLContext gl = w ? SDL_GL_CreateContext(w) : nullptr;
  if (!gl) {
    state.SkipWithError("no GL context");
    return;
  }
  {
    // Lives in its own block so that the runtime is destroyed while the GL context still exists.
    Hud hud;
    UiSystem& ui = hud.rt.scene().system<UiSystem>();
    for (auto _ : state) {
      glClear(GL_COLOR_BUFFER_BIT);
      ui.render();
      // Waits until the drawing is done; without it the loop could time just the handing over of
      // commands.
      glFinish();
    }
    // Swaps the UI scene out while the context is still current. The ui reference belongs to the
    // old scene and must not be used after this.
    hud.rt.loadSceneNow("empty", [](Scene&) {});
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(w);
  SDL_Quit();
}
BENCHMARK(BM_HudDrawGl)->Unit(benchmark::kMillisecond);
}  // namespace
BENCHMARK_MAIN();
