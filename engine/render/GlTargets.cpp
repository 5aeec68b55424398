/*
 * Owns the offscreen GL images a frame is drawn into and moves the finished picture to the window.
 * Callers run an ensure() before drawing; it keeps the GL objects while the requested size is
 * unchanged and rebuilds them otherwise. A false return means there is no such target, and for the
 * two window-bound targets a failed setup is remembered, so it isn't retried each frame. Their
 * colour reaches the window through one shared blit, while LightTiles works out its masks on the
 * CPU and uploads them as an integer texture. These calls, destructors included, need a current GL
 * context.
 */
#include "engine/render/GlTargets.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

namespace engine::gl {

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (tex_) glDeleteTextures(1, &tex_);
}

// Resizing respecifies the storage under the same texture and framebuffer names, so ids fetched
// earlier stay valid. Framebuffer 0 is bound on return.
void ShadowMap::ensure(int size) {
  if (tex_ && size_ == size) return;
  if (!tex_) glGenTextures(1, &tex_);
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling yields the result of comparing a reference depth with the stored one: lit (1) when
  // the reference is less than or equal. With linear filtering, drivers usually blend neighbouring
  // results, which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
  // There is no colour attachment, so drawing and reading colour are switched off; desktop GL 3.3
  // would otherwise report the framebuffer incomplete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  size_ = size;
}

// Zeroing the names makes a second release harmless and tells ensure() that it must build again.
void MsaaTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  fbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
}

bool MsaaTarget::ensure(int width, int height, int samples) {
  if (samples <= 1 || failed_) {
    if (fbo_) release();
    return false;
  }
  // Compares the samples asked for, not the clamped count. If 16 are asked for and the driver
  // allows 8, 16 is stored, so the next call with 16 matches instead of rebuilding every frame.
  if (fbo_ && width_ == width && height_ == height && samples_ == samples) return true;
  release();
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int s = std::min(samples, static_cast<int>(maxSamples));
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  // Colour and depth take the same sample count s; a framebuffer with mixed counts is incomplete.
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The single-sampled copy has no depth buffer, since it receives nothing but resolved colour.
  glGenFramebuffers(1, &resolveFbo_);
  glGenRenderbuffers(1, &resolveColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::warningOnce("render:msaa", "Multisampling is not available; drawing without anti-aliasing");
    release();
    // Later calls return false at the top without touching GL, and nothing here clears the flag.
    failed_ = true;
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

namespace {
// Copies the colour of the bound read framebuffer into the window, filtered when it scales.
void blitColourToWindow(int width, int height, int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // At equal sizes pixels map one to one, so nearest copies them exactly; linear is needed just
  // for stretching or shrinking.
  const bool scaled = width != windowWidth || height != windowHeight;
  glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}  // namespace

// Needs a preceding ensure() that returned true, as it reads the sizes stored there.
void MsaaTarget::resolveToWindow(int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // A multisample resolve needs source and destination rectangles of the same size, so this step
  // keeps the size and the second blit does the scaling.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  blitColourToWindow(width_, height_, windowWidth, windowHeight);
}

void ScaledTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
}

// Same keep-or-rebuild pattern as MsaaTarget::ensure, with one sample per pixel and so no resolve
// step.
bool ScaledTarget::ensure(int width, int height) {
  if (failed_) return false;
  if (fbo_ && width_ == width && height_ == height) return true;
  release();
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::warningOnce("render:scaled",
                     "A render resolution apart from the window's is not available; drawing at "
                     "the window's size");
    release();
    failed_ = true;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void ScaledTarget::blitToWindow(int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  blitColourToWindow(width_, height_, windowWidth, windowHeight);
}

LightTiles::~LightTiles() {
  if (tex_) glDeleteTextures(1, &tex_);
}

// Projects the box around each sphere to a rectangle of tiles and sets that light's bit there. The
// test is conservative: a tile may list a light that misses it.
void LightTiles::upload(const std::vector<Vec4>& spheres, const Mat4& viewProj, Vec3 cameraPosition, float nearPlane,
                        int width, int height) {
  // Rounds up so a partial tile at the edge still counts: 1080 pixels give 1095 / 16 = 68 tiles.
  int tw = (width + kLightTile - 1) / kLightTile, th = (height + kLightTile - 1) / kLightTile;
  masks_.assign(static_cast<size_t>(tw) * static_cast<size_t>(th), 0u);
  // Bit i stands for spheres[i], so the shader's light order must match; a mask has 32 bits and
  // later spheres are ignored.
  for (size_t i = 0; i < spheres.size() && i < 32; ++i) {
    Vec3 p(spheres[i]);
    float r = spheres[i].w;
    int x0 = 0, y0 = 0, x1 = tw - 1, y1 = th - 1;
    // The screen rectangle of the sphere's box; the whole screen when the camera is in or near it.
    bool whole = distance(p, cameraPosition) < r + nearPlane * 2;
    // Starts inverted so that the first projected corner sets both limits.
    Vec2 lo(1e9f), hi(-1e9f);
    for (int c = 0; c < 8 && !whole; ++c) {
      // The three bits of c pick the signs: c = 5 gives +r, -r, +r.
      Vec3 corner = p + Vec3(c & 1 ? r : -r, c & 2 ? r : -r, c & 4 ? r : -r);
      Vec4 clip = viewProj * Vec4(corner, 1);
      // A corner at or behind the camera plane has no usable projection, since dividing by its w
      // would mirror or blow up the result. The light then gets the whole screen.
      if (clip.w <= 1e-4f) {
        whole = true;
        break;
      }
      Vec2 ndc = Vec2(clip) / clip.w;
      lo = glm::min(lo, ndc);
      hi = glm::max(hi, ndc);
    }
    if (!whole) {
      auto tileOf = [](float ndc, int pixels, int count) {
        // Maps -1..1 to pixels, then to a tile: at width 1920, ndc 0.5 gives 0.75 * 1920 / 16 =
        // 90. The clamp turns ndc 1, tile 120, into the last one, 119.
        return std::clamp(static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * pixels / kLightTile)), 0, count - 1);
      };
      x0 = tileOf(lo.x, width, tw);
      x1 = tileOf(hi.x, width, tw);
      y0 = tileOf(lo.y, height, th);
      y1 = tileOf(hi.y, height, th);
    }
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) masks_[static_cast<size_t>(y * tw + x)] |= 1u << i;
  }
  if (!tex_) {
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    // Integer textures can't be filtered; with a linear filter the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, tex_);
  // Masks are tightly packed 4-byte texels, so alignment 4 adds no row padding whatever the tile
  // count. An alignment of 8 would skew odd widths.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Storage is reallocated when the grid changes; otherwise the existing texels are overwritten.
  if (tw != tilesX_ || th != tilesY_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32UI, tw, th, 0, GL_RED_INTEGER, GL_UNSIGNED_INT, masks_.data());
    tilesX_ = tw;
    tilesY_ = th;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tw, th, GL_RED_INTEGER, GL_UNSIGNED_INT, masks_.data());
  }
}

}  // namespace engine::gl
