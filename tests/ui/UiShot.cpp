// Renders the UI demo scene into a window (offscreen or under Xvfb) and writes a PNG:
//   ui_shot out.png [width height [--interact]]
// With --interact, scripted presses pick the third style, press the button and pick a colour first.
#include <epoxy/gl.h>
// epoxy before SDL's GL headers.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "ui_demo.png";
  int w = argc > 3 ? std::atoi(argv[2]) : 1280, h = argc > 3 ? std::atoi(argv[3]) : 720;
  const bool interact = argc > 4 && std::string(argv[4]) == "--interact";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  // UI_SHOT_GLES=1 asks for the phones' GL ES 3.0 instead of desktop GL 3.3 core.
  const bool gles = std::getenv("UI_SHOT_GLES") != nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window =
      SDL_CreateWindow("Dastrova UI", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_OPENGL);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    std::fprintf(stderr, "GL: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("video driver %s, GL %s\n", SDL_GetCurrentVideoDriver(), glGetString(GL_VERSION));
  {
    engine::Runtime rt;
    rt.input().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
    content::registerScenes(rt.scenes());
    rt.loadSceneNow("UiDemo");
    if (interact) {
      rt.input().queueUiPress({"Tak3", true});
      rt.input().queueUiPress({"Tak3", false});
      rt.input().queueUiPress({"Ride", true});
      rt.input().queueUiPress({"Ride", false});
      rt.frame(1.0 / 60);
      // Drag across the picker's square to a warm orange, then up the hue bar a little.
      auto& events = rt.scene().system<engine::EventSystem>();
      auto corners = rt.scene().find("Picker")->getComponent<engine::RectTransform>()->worldCorners();
      engine::Vec2 lo{corners[0].x, corners[0].y}, size{corners[2].x - lo.x, corners[2].y - lo.y};
      events.pointerDown(0, lo + size * engine::Vec2(0.5f, 0.5f));
      events.pointerMove(0, lo + size * engine::Vec2(0.7f, 0.85f));
      events.pointerUp(0, lo + size * engine::Vec2(0.7f, 0.85f));
      events.pointerDown(1, lo + size * engine::Vec2(0.93f, 0.67f));
      events.pointerMove(1, lo + size * engine::Vec2(0.93f, 0.08f));
      events.pointerUp(1, lo + size * engine::Vec2(0.93f, 0.08f));
    }
    // A backdrop standing in for the 3D view under the canvas.
    for (int i = 0; i < 3; ++i) {
      glViewport(0, 0, w, h);
      glClearColor(0.25f, 0.35f, 0.5f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      rt.frame(1.0 / 60);
      if (i < 2) SDL_GL_SwapWindow(window);
    }
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(out, w, h, 4, px.data(), w * 4)) {
      std::fprintf(stderr, "could not write %s\n", out);
      return 1;
    }
    std::printf("wrote %s\n", out);
    rt.loadSceneNow("Empty");
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
