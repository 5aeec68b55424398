/*
 * Adds the window and then the SDL input devices to the runtime, or reports why the window did not
 * open.
 */
#include "engine/platform/Desktop.h"

#include <cstdio>

#include "engine/input/SdlDevices.h"
#include "engine/platform/Window.h"

namespace engine {

bool startDesktop(Runtime& rt, const AppOptions& o) {
  WindowOptions wo;
  wo.screenshotPath = o.screenshot;
  wo.screenshotFrame = o.frames;
  std::string error;
  std::unique_ptr<Window> window = Window::open(rt, wo, error);
  if (!window) {
    std::fprintf(stderr, "dastrova: %s\n", error.c_str());
    return false;
  }
  // Logged before the move below, which leaves `window` empty.
  Log::info("Rendering with OpenGL " + window->glDescription());
  rt.addSystem(std::move(window));
  rt.addSystem(std::make_unique<SdlDevices>(rt));
  return true;
}

}  // namespace engine
