/*
 * Gives game code static access to the display, application and quality settings of the current
 * runtime. The stored settings live in one DisplayState, which is added to that runtime as a frame
 * system on first use. Setters for vsync, anti-aliasing, frame rate and render size only store a
 * value for a window to pick up; a resolution is applied at once without a window and queued with
 * one.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

DisplayState& DisplayState::of(Runtime& rt) {
  if (auto* d = rt.findSystem<DisplayState>()) return *d;
  return rt.addSystem(std::make_unique<DisplayState>());
}

namespace {
DisplayState& state() { return DisplayState::of(Runtime::current()); }
}  // namespace

int Screen::width() { return static_cast<int>(Input::state().screenSize().x); }
int Screen::height() { return static_cast<int>(Input::state().screenSize().y); }
bool Screen::fullScreen() { return state().fullScreen; }
void Screen::setFullScreen(bool on) { setResolution(width(), height(), on); }

void Screen::setResolution(int w, int h, bool fs) {
  DisplayState& d = state();
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!d.windowed) {
    Input::state().setScreenSize(Vec2(static_cast<float>(w), static_cast<float>(h)));
    d.fullScreen = fs;
    return;
  }
  // With a window, width() and height() keep the old size until the request is taken, and a second
  // call before that replaces the first.
  d.resolutionRequested = true;
  d.requestedWidth = w;
  d.requestedHeight = h;
  d.requestedFullScreen = fs;
}

void Screen::setRenderResolution(int w, int h) {
  DisplayState& d = state();
  // One missing side discards both, so (1280, 0) means the screen's own size rather than a
  // half-set pair.
  const bool windowSize = w <= 0 || h <= 0;
  d.renderWidth = windowSize ? 0 : w;
  d.renderHeight = windowSize ? 0 : h;
}

int Screen::renderWidth() { return state().renderWidth > 0 ? state().renderWidth : width(); }
int Screen::renderHeight() { return state().renderHeight > 0 ? state().renderHeight : height(); }

int Screen::nativeWidth() { return state().nativeWidth; }
int Screen::nativeHeight() { return state().nativeHeight; }

int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }
void Application::quit() { Runtime::current().quit(); }
std::string Application::loadedLevelName() { return Runtime::current().scene().name(); }
bool Application::loadLevel(const std::string& name) { return Runtime::current().loadScene(name); }

int QualitySettings::vSyncCount() { return state().vSyncCount; }
void QualitySettings::setVSyncCount(int count) { state().vSyncCount = std::clamp(count, 0, 4); }
int QualitySettings::antiAliasing() { return state().antiAliasing; }
void QualitySettings::setAntiAliasing(int samples) {
  // Multisampling takes 0, 2, 4 or 8 samples; others round down to the nearest of those.
  int s = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
  // So 6 is stored as 4, and 1 as 0.
  state().antiAliasing = s;
}

}  // namespace engine
