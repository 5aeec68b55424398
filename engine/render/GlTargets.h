#pragma once
// The renderer's own GL targets: the sun's depth map, the multisampled drawing target, and the
// per-tile light masks the lit shader reads.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine::gl {

class ShadowMap {
 public:
  ~ShadowMap();
  // A square depth texture with comparison sampling, and a framebuffer drawing into it.
  void ensure(int size);
  unsigned framebuffer() const { return fbo_; }
  unsigned texture() const { return tex_; }

 private:
  unsigned fbo_ = 0, tex_ = 0;
  int size_ = 0;
};

class MsaaTarget {
 public:
  ~MsaaTarget() { release(); }
  // Makes (or keeps) a target of this size; samples <= 1 releases it. False when there is none.
  bool ensure(int width, int height, int samples);
  unsigned framebuffer() const { return fbo_; }
  // Resolves into the window's framebuffer (through a plain one: GL ES needs matching formats),
  // scaled to the window's size when it differs from the target's.
  void resolveToWindow(int windowWidth, int windowHeight);
  void release();

 private:
  unsigned fbo_ = 0, color_ = 0, depth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool failed_ = false;
};

// A plain drawing target of its own size, scaled into the window when the frame is done: the 3D
// pass at a render resolution other than the window's.
class ScaledTarget {
 public:
  ~ScaledTarget() { release(); }
  // Makes (or keeps) a target of this size; false when there is none.
  bool ensure(int width, int height);
  unsigned framebuffer() const { return fbo_; }
  void blitToWindow(int windowWidth, int windowHeight);
  void release();

 private:
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

class LightTiles {
 public:
  ~LightTiles();
  // For each screen tile, a bit for every light sphere (xyz centre, w radius) that may reach it.
  void upload(const std::vector<Vec4>& spheres, const Mat4& viewProj, Vec3 cameraPosition, float nearPlane, int width,
              int height);
  unsigned texture() const { return tex_; }

 private:
  unsigned tex_ = 0;
  int tilesX_ = 0, tilesY_ = 0;
  std::vector<uint32_t> masks_;
};

}  // namespace engine::gl
