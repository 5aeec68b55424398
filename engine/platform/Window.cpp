/*
 * Opens the SDL window with its GL context and renderer, and presents the game's frames in it.
 * open builds these in turn and reports the first failure as a message. A frame goes through
 * pollDevices, which applies the settings queued in DisplayState and publishes the window's size,
 * then render, then present, which handles the window keys, takes screenshots, swaps and paces.
 * Input, renderer and screenshots share the size read in applyDisplay, so that has to run before
 * drawing.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/GlDriver.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screenshot.h"

namespace engine {

namespace {

constexpr int kGlMajor = 3, kGlMinor = 3;      // desktop target
constexpr int kGlesMajor = 3, kGlesMinor = 0;  // mobile target

// Steady clock seconds from an arbitrary start: only differences mean anything, and changes to the
// system time do not disturb them.
double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Window::Window(Runtime& rt, const WindowOptions& o) : rt_(rt), options_(o) {}

std::unique_ptr<Window> Window::open(Runtime& rt, const WindowOptions& options, std::string& error) {
  WindowOptions o = options;
  if (const char* g = std::getenv("DASTROVA_GLES"); g && std::string(g) == "1") o.gles = true;
  // Mesa offers newer contexts than asked; pin it to the versions we target.
  setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
  // The last argument, 0, keeps a value the user has already set.
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);

  const char* noDisplay = "no display to open a window on; run with --headless, or under xvfb-run";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool askedDriver = asked && *asked;
  if (!askedDriver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error = noDisplay;
    return nullptr;
  }
  keepGlDriverLoaded();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window (") + SDL_GetError() +
            "); run with --headless, or under xvfb-run, or with SDL_VIDEODRIVER=offscreen";
    return nullptr;
  }
  // SDL falls back to its display-less drivers on its own; a player without a display wants to
  // hear so, and only an explicit SDL_VIDEODRIVER choice (tests) renders off screen.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // SDL_VIDEODRIVER may list several drivers, hence the search: "x11,offscreen" permits offscreen,
  // while "x11" alone does not. No Window exists yet whose destructor would shut video down, so it
  // is done here.
  if ((driver == "offscreen" || driver == "dummy") &&
      (!askedDriver || std::string(asked).find(driver) == std::string::npos)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = noDisplay;
    return nullptr;
  }
  // From here each early return destroys this Window, whose destructor copes with a missing
  // renderer, context or window and shuts SDL video down.
  std::unique_ptr<Window> w(new Window(rt, o));
  // SDL uses these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, o.gles ? kGlesMajor : kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? kGlesMinor : kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the UI's masks
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // No high-DPI drawable: mouse, touch and screen sizes then share one pixel unit.
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + "); run with --headless, or under xvfb-run";
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  // Ahead of the null test, so the libraries are also pinned when context creation failed.
  keepGlDriverLoaded();
  if (!w->context_) {
    error = std::string("cannot create an ") + (o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context (" +
            SDL_GetError() + "); the game needs OpenGL 3.3 or OpenGL ES 3.0 (DASTROVA_GLES=1)";
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  keepGlDriverLoaded();
  // epoxy gives the version as major times 10 plus minor, so 3.3 is 33. The limit follows the
  // context actually received, not the one asked for: 33 on desktop, 30 on ES.
  int version = epoxy_gl_version();
  bool gles = !epoxy_is_desktop_gl();
  int needed = gles ? kGlesMajor * 10 + kGlesMinor : kGlMajor * 10 + kGlMinor;
  const char* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->glDescription_ = std::string(glVersion ? glVersion : "?") + " on " + (glRenderer ? glRenderer : "?");
  if (version < needed) {
    error = std::string(gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, but the driver offers only " +
            w->glDescription_;
    return nullptr;
  }

  w->renderer_ = std::make_unique<GlRenderer>(rt);
  std::string why;
  if (!w->renderer_->init(why)) {
    error = "the renderer cannot start on " + w->glDescription_ + ": " + why;
    return nullptr;
  }

  DisplayState& d = DisplayState::of(rt);
  d.windowed = true;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    d.nativeWidth = mode.w;
    d.nativeHeight = mode.h;
  }
  // Needs the renderer made above; running it now gives the first frame the window's real size.
  w->applyDisplay();
  return w;
}

Window::~Window() {
  // The rate counts intervals, one fewer than frames, because timing starts at the first present:
  // 601 frames over 10 s give 60.0. A single frame has no interval and logs nothing.
  if (presented_ > 1) {
    double seconds = nowSeconds() - firstPresentAt_;
    char line[128];
    std::snprintf(line, sizeof line, "Presented %lld frames in %.1f s (%.1f per second)",
                  static_cast<long long>(presented_), seconds,
                  seconds > 0 ? static_cast<double>(presented_ - 1) / seconds : 0.0);
    Log::info(line);
  }
  renderer_.reset();  // GL objects go while the context is still current
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::applyDisplay() {
  DisplayState& d = DisplayState::of(rt_);
  if (d.resolutionRequested) {
    d.resolutionRequested = false;
    if (d.requestedFullScreen) {
      // A real mode of that size when the display has one; else the desktop at its own size.
      SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, d.requestedWidth, d.requestedHeight, 0, nullptr}, got;
      // Each step runs only if the one before worked; a failure in any of them ends in desktop
      // full screen.
      bool moded = SDL_GetClosestDisplayMode(0, &want, &got) && SDL_SetWindowDisplayMode(window_, &got) == 0 &&
                   SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
      if (!moded) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, d.requestedWidth, d.requestedHeight);
    }
    d.fullScreen = d.requestedFullScreen;
  }
  if (d.vSyncCount != appliedVSync_) {
    // Every n-th refresh where the driver offers it, else every refresh.
    if (SDL_GL_SetSwapInterval(d.vSyncCount) != 0 && d.vSyncCount > 0) SDL_GL_SetSwapInterval(1);
    appliedVSync_ = d.vSyncCount;
  }
  // Read back on every call rather than taken from the request, since the user may have resized
  // the window or the system may have granted another size.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  rt_.input().setScreenSize(Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  renderer_->setFramebufferSize(width_, height_);
  renderer_->setAntiAliasing(d.antiAliasing);
  renderer_->setRenderHeight(d.renderHeight);
}

void Window::pollDevices() { applyDisplay(); }

void Window::render() {
  SDL_GL_MakeCurrent(window_, context_);
  renderer_->render();
}

bool Window::writeScreenshot(const std::string& path, std::string& error) {
  // Framebuffer 0 is the window's back buffer, whose contents are undefined after a swap, so a
  // shot has to be taken between render and the swap.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return writePng(path, readFramebuffer(width_, height_), error);
}

void Window::present() {
  InputState& in = rt_.input();
  DisplayState& d = DisplayState::of(rt_);
  if (in.getKeyDown(Key::F11) ||
      (in.getKeyDown(Key::Return) && (in.getKey(Key::LeftAlt) || in.getKey(Key::RightAlt)))) {
    // Switched here directly, not through a request; the new size reaches the game and the
    // renderer at the next applyDisplay.
    d.fullScreen = !d.fullScreen;
    SDL_SetWindowFullscreen(window_, d.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  std::string error;
  if (in.getKeyDown(Key::F12)) {
    std::string name = freeScreenshotPath(".", std::time(nullptr)).filename().string();
    if (writeScreenshot(name, error))
      Log::info("Screenshot saved to " + name);
    else
      Log::error("Screenshot failed: " + error);
  }
  // presented_ has not counted this frame yet, so with screenshotFrame 3 the third present matches
  // as 2 + 1. A negative screenshotFrame means the last frame: the shot is taken once quitting has
  // been requested.
  bool finalShot = options_.screenshotFrame >= 0 ? presented_ + 1 == options_.screenshotFrame : rt_.quitRequested();
  if (!options_.screenshotPath.empty() && finalShot) {
    if (writeScreenshot(options_.screenshotPath, error))
      Log::info("Screenshot saved to " + options_.screenshotPath);
    else
      Log::error("Screenshot failed: " + error);
  }
  SDL_GL_SwapWindow(window_);
  if (presented_++ == 0) firstPresentAt_ = nowSeconds();
  limitFrameRate();
}

void Window::limitFrameRate() {
  DisplayState& d = DisplayState::of(rt_);
  SDL_DisplayMode mode;
  // 0 stands for an unknown refresh rate.
  int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
  // With vertical sync the swap waits where it works; the pacer keeps the pace where it does not.
  double w = pacer_.wait(nowSeconds(), FramePacer::period(d.targetFrameRate, d.vSyncCount, hz));
  if (w > 0) std::this_thread::sleep_for(std::chrono::duration<double>(w));
}

}  // namespace engine
