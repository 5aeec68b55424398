// Screenshots of the game at any screen size, for layouts a desktop window cannot show (a
// phone's 2400x1080): the scene runs in a window of that size (offscreen or under Xvfb) with
// the touch layout or the desktop's, and frame N is written as a PNG.
//   hud_shot OUT.png WIDTH HEIGHT [--mobile] [--scene NAME] [--frames N]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: hud_shot OUT.png WIDTH HEIGHT [--mobile] [--scene NAME] [--frames N]\n");
    return 2;
  }
  engine::WindowOptions wo;
  wo.width = std::atoi(argv[2]);
  wo.height = std::atoi(argv[3]);
  wo.resizable = false;
  std::string scene = "Hub";
  int frames = 60;
  bool mobile = false;
  for (int i = 4; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mobile") mobile = true;
    if (a == "--scene" && i + 1 < argc) scene = argv[++i];
    if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  wo.screenshotPath = argv[1];
  wo.screenshotFrame = frames;
  engine::RuntimeOptions ro;
  ro.headless = false;
  engine::Runtime rt(ro);
  rt.input().mouseAsTouch = mobile;
  content::registerScenes(rt.scenes());
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::open(rt, wo, error);
  if (!window) {
    std::fprintf(stderr, "hud_shot: %s\n", error.c_str());
    return 1;
  }
  rt.addSystem(std::move(window));
  rt.loadSceneNow(scene);
  for (int f = 0; f < frames; ++f) rt.frame(1.0 / 60);
  return 0;
}
