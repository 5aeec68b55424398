#pragma once
// Draws the active scene's render world with OpenGL (3.3 core or ES 3.0) into the current
// context: the sun's shadow map, batched static scenery, instanced renderers, sky and fog,
// transparent surfaces, particles and light halos, debug lines. A global frame system: the
// window makes the context current, sets the framebuffer size and presents afterwards.

#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class Runtime;

struct RenderStats {
  int drawCalls = 0;  // this frame, shadow pass included
  int shadowDrawCalls = 0;
  int triangles = 0;
  int instances = 0;  // renderers drawn through instancing
  int batchedRenderers = 0;
  int lights = 0;  // point and spot lights used
  int particles = 0;
};

class GlRenderer : public FrameSystem {
 public:
  explicit GlRenderer(Runtime& rt);
  ~GlRenderer() override;

  // Compiles the programs and makes the GL objects; false with a reason when the context
  // cannot run them.
  bool init(std::string& error);
  void setFramebufferSize(int width, int height);
  // Multisampling of the 3D pass (0 or 1 off, else samples).
  void setAntiAliasing(int samples);
  // Height in pixels of the 3D pass, drawn at the framebuffer's shape and scaled into it (0: the
  // framebuffer's own size); overlays keep the framebuffer's size.
  void setRenderHeight(int height);
  const RenderStats& stats() const { return stats_; }

  void render() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace engine
