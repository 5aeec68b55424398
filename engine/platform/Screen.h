#pragma once
// Screen, application and quality settings as game code sees them. The values live in the
// current runtime's DisplayState; headless runs keep them (a set resolution becomes the screen
// size) with nothing to apply, a window applies them at the start of the next frame.

#include <string>

#include "engine/core/ClassInfo.h"
#include "engine/core/Scene.h"

namespace engine {

class Runtime;

// A screen or frame size.
struct Resolution {
  int width = 0;   // pixels
  int height = 0;  // pixels
  static void describe(Describer<Resolution>& d) {
    d.field("width", &Resolution::width);
    d.field("height", &Resolution::height);
  }
};

class DisplayState : public FrameSystem {
 public:
  // The current runtime's state, made on first use.
  static DisplayState& of(Runtime& rt);

  int targetFrameRate = 60;  // frames per second; <= 0 unlimited
  int vSyncCount = 0;        // 0 off, 1 every refresh, 2 every second refresh
  int antiAliasing = 0;      // multisamples: 0 (off), 2, 4, 8
  bool fullScreen = false;
  // Set by game code, taken by the window.
  bool resolutionRequested = false;
  int requestedWidth = 0, requestedHeight = 0;
  bool requestedFullScreen = false;
  // The game's 3D frame is drawn at this many pixels and scaled to the window; 0 draws it at the
  // window's own size. A window keeps the height and takes the width from its own shape.
  int renderWidth = 0, renderHeight = 0;
  // Whether a window applies these (false headless).
  bool windowed = false;
  // The display's own size in pixels (the screen size headless).
  int nativeWidth = 1280, nativeHeight = 720;
};

struct Screen {
  static int width();
  static int height();
  static bool fullScreen();
  static void setFullScreen(bool on);
  static void setResolution(int width, int height, bool fullScreen);
  // The size the game's frame is drawn at before it is scaled to the screen (0 0: the screen's).
  static void setRenderResolution(int width, int height);
  static int renderWidth();
  static int renderHeight();
  // The display's native size.
  static int nativeWidth();
  static int nativeHeight();
};

struct Application {
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  static void quit();
  static std::string loadedLevelName();
  static bool loadLevel(const std::string& name);
};

struct QualitySettings {
  static int vSyncCount();
  static void setVSyncCount(int count);
  static int antiAliasing();
  static void setAntiAliasing(int samples);
};

}  // namespace engine
