#pragma once
// The desktop window: SDL window and GL context, the renderer drawing into it, presenting
// (buffer swap, screenshots, the frame limiter), full-screen toggling and resolution changes.

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/FramePacer.h"

struct SDL_Window;

namespace engine {

class Runtime;
class GlRenderer;

struct WindowOptions {
  std::string title = "Dastrova";
  int width = 1280, height = 720;
  bool resizable = true;
  bool hidden = false;
  // OpenGL ES 3.0 in place of desktop GL 3.3 core (also chosen by DASTROVA_GLES=1).
  bool gles = false;
  // Written after this many presented frames (or on quit when frames < 0).
  std::string screenshotPath;
  int64_t screenshotFrame = -1;
};

class Window : public FrameSystem {
 public:
  // Opens the window and context and sets up the renderer; null with a one-line reason.
  static std::unique_ptr<Window> open(Runtime& rt, const WindowOptions& options, std::string& error);
  ~Window() override;

  GlRenderer& renderer() { return *renderer_; }
  int drawableWidth() const { return width_; }
  int drawableHeight() const { return height_; }
  // GL_VERSION and GL_RENDERER of the context.
  const std::string& glDescription() const { return glDescription_; }

  // Reads the finished frame (the default framebuffer's back buffer) and writes a PNG.
  bool writeScreenshot(const std::string& path, std::string& error);
  // Frames presented so far.
  int64_t presented() const { return presented_; }

  void pollDevices() override;
  void render() override;
  void present() override;

 private:
  Window(Runtime& rt, const WindowOptions& options);
  void applyDisplay();
  void limitFrameRate();

  Runtime& rt_;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::string glDescription_;
  int width_ = 0, height_ = 0;
  int appliedVSync_ = -1;
  int64_t presented_ = 0;
  FramePacer pacer_;
  double firstPresentAt_ = 0;
};

}  // namespace engine
