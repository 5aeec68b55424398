/*
 * Draws a scene through its first enabled camera with OpenGL, into the window or into a
 * multisampled or scaled target that is then copied to it. init must succeed before render, and
 * both need the GL context current. In a frame, render sizes the target and drawScene culls, sorts
 * and fills one shared instance buffer before drawing shadows, opaque surfaces, sky, transparent
 * surfaces, sprites and debug lines in that order. Static renderers are merged into batches that
 * are rebuilt when a source changes; the others are drawn instanced from the buffer. Later passes
 * rely on GL state left by earlier ones, so reordering them needs care.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

#include "engine/core/DrawnPoses.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GlTargets.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/StaticBatch.h"

namespace engine {

namespace {

constexpr int kFloatsPerInstance = 24;   // model 16, colour 4, emission 4
constexpr int kFloatsPerSprite = 9;      // position 3, uv 2, colour 4
constexpr int kFloatsPerLine = 7;        // position 3, colour 4
constexpr float kShadowReach = 120;      // metres behind the shadowed region that still cast into it
constexpr float kFogOpaqueDepth = 2.3f;  // fog density × distance where the fog hides 99.5%

// Points with dot(n, p) + d >= 0 are on the inner side. n has unit length, so the sum is a
// distance in metres.
struct Plane {
  Vec3 n;
  float d;
};

// Frustum planes of a clip matrix; a sphere is outside when it is behind any plane.
std::array<Plane, 6> frustumPlanes(const Mat4& m) {
  // Clip space keeps a point when -w <= x <= w, and likewise for y and z. Each bound is a sum or
  // difference of matrix rows: x >= -w becomes row 3 + row 0. glm stores columns first, hence
  // m[column][row].
  std::array<Plane, 6> p;
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Vec4 planes[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                    row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (int i = 0; i < 6; ++i) {
    // Without this division the plane value would be scaled by the matrix and could not be
    // compared with a sphere's radius.
    float len = glm::length(Vec3(planes[i]));
    p[static_cast<size_t>(i)] = {Vec3(planes[i]) / len, planes[i].w / len};
  }
  return p;
}

// A sphere of radius 2 whose centre lies 1.5 behind a plane is kept, and one 2.5 behind is
// dropped. Near the frustum's corners a sphere outside may still pass, which costs a draw but
// never hides anything.
bool sphereVisible(const std::array<Plane, 6>& planes, Vec3 c, float r) {
  for (const Plane& p : planes)
    if (dot(p.n, c) + p.d < -r) return false;
  return true;
}

Vec3 rgb(Color c) { return Vec3(c.r, c.g, c.b); }
// Squaring approximates the step from display colour to linear light, so 0.5 becomes 0.25. Use it
// for colours that take part in lighting; rgb leaves the values as they are.
Vec3 linear(Color c) { return Vec3(c.r * c.r, c.g * c.g, c.b * c.b); }

// One dynamic renderer as drawn this frame. The mesh pointer is borrowed from the cache, and the
// lists are refilled after the cache sweep, so an item must not be kept for a later frame.
struct Item {
  gl::GpuMesh* mesh;
  unsigned texture;
  bool receive;
  bool cast;
  Mat4 model;
  Color color, emission;
  Vec3 centre;
  float radius;
  float distance;  // from the camera
};

// Per-instance attribute pointers into the instance buffer at a float offset.
void bindInstances(GLuint buffer, size_t floatOffset) {
  // The mesh's vertex array must already be bound, as it records these pointers. The six slots are
  // four model columns, colour and emission, so those locations must be consecutive. An offset of
  // 48 floats selects the third instance, at byte 192. Moving the pointers stands in for a
  // base-instance draw, which GL 3.3 and ES 3.0 do not have.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = kFloatsPerInstance * sizeof(float);
  for (GLuint i = 0; i < 6; ++i) {
    uintptr_t off = (floatOffset + i * 4) * sizeof(float);
    glVertexAttribPointer(gl::kInstanceModel + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(off));
  }
}

// Must append exactly kFloatsPerInstance floats in the order bindInstances reads them; the last 0
// fills emission's fourth component. A different count would shift the instances that follow.
void pushInstance(std::vector<float>& out, const Item& it) {
  const float* m = glm::value_ptr(it.model);
  out.insert(out.end(), m, m + 16);
  out.insert(out.end(),
             {it.color.r, it.color.g, it.color.b, it.color.a, it.emission.r, it.emission.g, it.emission.b, 0});
}

}  // namespace

struct GlRenderer::Impl {
  Runtime& rt;
  bool gles = false;
  int width = 1280, height = 720;  // the window's drawable, pixels
  int samples = 0;
  int renderHeight = 0;      // pixels the 3D frame is asked to have in height; 0: the window's
  int maxTargetSize = 4096;  // pixels, the largest drawing target the context makes
  // This frame's 3D pass: its size in pixels and the framebuffer it draws into.
  int drawWidth = 1280, drawHeight = 720;
  unsigned drawTarget = 0;

  gl::ResourceCache cache;
  // Lit surfaces: [0] untextured, [1] textured.
  GLuint lit[2] = {0, 0};
  // Kept from init because this uniform changes between draw groups, while the others are looked
  // up by name when they are set.
  GLint receiveLoc[2] = {-1, -1};
  GLuint shadow = 0, sky = 0, sprite = 0, line = 0;
  GLuint emptyVao = 0, instanceBuffer = 0;
  GLuint spriteVao = 0, spriteVbo = 0, lineVao = 0, lineVbo = 0;
  gl::ShadowMap shadowMap;
  gl::MsaaTarget msaa;
  gl::ScaledTarget scaledTarget;
  gl::LightTiles lightTiles;

  // Static batches of the current scene.
  struct Batch {
    // Not freed by the struct: gl::release must be called before a batch is dropped, as
    // rebuildBatches and the destructor do.
    gl::GpuMesh mesh;
    unsigned texture = 0;
    std::shared_ptr<Texture> textureSource;
    bool cast = true;
    Vec3 centre{0};
    float radius = 0;
    int triangles = 0;
  };
  std::vector<Batch> batches;
  // Used for comparison only. Null matches no scene, so the first frame builds the batches.
  const Scene* batchScene = nullptr;
  uint64_t batchRevision = ~0ull;
  // What each merged renderer looked like when baked: transform, material and mesh versions.
  struct BatchSource {
    // Pointers reveal a material or mesh that was swapped for another; versions reveal one that
    // was edited in place. Both are needed to notice a change.
    MeshRenderer* renderer;
    uint64_t transform, material, mesh;
    const void *materialPtr, *meshPtr;
  };
  std::vector<BatchSource> batchSources;
  int64_t frames = 0;
  uint64_t sweptAtLoad = 0;  // the runtime's scene-load count at the last cache sweep

  std::vector<Item> items, transparent;
  std::vector<float> instanceData, spriteData[2], lineData;

  explicit Impl(Runtime& r) : rt(r) {}
  // Makes GL calls, so the context must still be current. Names still 0 after a failed init are
  // harmless, because GL ignores 0 when deleting vertex arrays and buffers.
  ~Impl() {
    for (auto& b : batches) gl::release(b.mesh);
    GLuint programs[] = {lit[0], lit[1], shadow, sky, sprite, line};
    for (GLuint p : programs)
      if (p) glDeleteProgram(p);
    GLuint vaos[] = {emptyVao, spriteVao, lineVao};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[] = {instanceBuffer, spriteVbo, lineVbo};
    glDeleteBuffers(3, bufs);
  }

  GLint loc(GLuint prog, const char* name) { return glGetUniformLocation(prog, name); }

  bool batchesStale(RenderWorld& world) {
    // Tested before the loop below follows the stored renderer pointers, which belong only to the
    // scene and revision they were taken from.
    if (batchScene != &world.scene() || batchRevision != world.staticRevision()) return true;
    // Static objects should not move or change, but if they do the batch follows (a material
    // turning opaque or transparent moves a renderer in or out).
    size_t accepted = 0;
    for (MeshRenderer* r : world.renderers())
      if (StaticBatch::accepts(*r)) ++accepted;
    if (accepted != batchSources.size()) return true;
    for (const BatchSource& b : batchSources) {
      const MeshRenderer& r = *b.renderer;
      if (r.transform().version() != b.transform || r.material.get() != b.materialPtr || r.mesh.get() != b.meshPtr)
        return true;
      if ((r.material ? r.material->version() : 0) != b.material || (r.mesh ? r.mesh->version() : 0) != b.mesh)
        return true;
    }
    return false;
  }

  // Starts from nothing: releases the old GPU meshes, records the state of each accepted renderer
  // for batchesStale, then uploads the merged parts. One changed source therefore costs a rebuild
  // of the whole set.
  void rebuildBatches(RenderWorld& world) {
    for (auto& b : batches) gl::release(b.mesh);
    batches.clear();
    batchSources.clear();
    std::vector<MeshRenderer*> statics;
    for (MeshRenderer* r : world.renderers())
      if (StaticBatch::accepts(*r)) {
        statics.push_back(r);
        batchSources.push_back({r, r->transform().version(), r->material ? r->material->version() : 0,
                                r->mesh ? r->mesh->version() : 0, r->material.get(), r->mesh.get()});
      }
    StaticBatch sb = StaticBatch::build(statics);
    for (StaticBatchPart& p : sb.parts) {
      Batch b;
      gl::upload(b.mesh, *p.mesh, &p.emission, false);
      b.textureSource = p.texture;
      b.cast = p.castShadows;
      // Batches are drawn with an identity model matrix, so the merged mesh's bounds are already
      // in world space and can be culled directly.
      b.centre = p.mesh->bounds().center;
      b.radius = p.mesh->bounds().radius();
      b.triangles = static_cast<int>(p.mesh->triangleCount());
      batches.push_back(std::move(b));
    }
    batchScene = &world.scene();
    batchRevision = world.staticRevision();
  }

  void render(RenderStats& stats);
  void drawScene(RenderWorld& world, Camera& cam, RenderStats& stats);
};

GlRenderer::GlRenderer(Runtime& rt) : impl_(std::make_unique<Impl>(rt)) {}
GlRenderer::~GlRenderer() = default;

// On failure it returns false with error set, and whatever was created by then is left to the
// destructor. The dialect flag must be set first, since it is passed to the program builds.
bool GlRenderer::init(std::string& error) {
  Impl& m = *impl_;
  m.gles = !epoxy_is_desktop_gl();
  struct P {
    GLuint* out;
    const char *vs, *fs, *name;
    const char* defines = "";
  } programs[] = {
      {&m.lit[0], gl::kLitVertex, gl::kLitFragment, "lit"},
      {&m.lit[1], gl::kLitVertex, gl::kLitFragment, "textured lit", "#define TEXTURED\n"},
      {&m.shadow, gl::kShadowVertex, gl::kShadowFragment, "shadow"},
      {&m.sky, gl::kSkyVertex, gl::kSkyFragment, "sky"},
      {&m.sprite, gl::kSpriteVertex, gl::kSpriteFragment, "sprite"},
      {&m.line, gl::kLineVertex, gl::kLineFragment, "line"},
  };
  for (auto& p : programs) {
    *p.out = gl::buildProgram(p.vs, p.fs, m.gles, p.name, error, p.defines);
    if (!*p.out) return false;
  }
  for (int k = 0; k < 2; ++k) {
    glUseProgram(m.lit[k]);
    // Sampler units are stored in the program, so setting them once is enough. drawScene must keep
    // to them: surface texture on unit 0, shadow map on 1, light tiles on 2.
    glUniform1i(m.loc(m.lit[k], "uTexture"), 0);
    glUniform1i(m.loc(m.lit[k], "uShadowMap"), 1);
    glUniform1i(m.loc(m.lit[k], "uLightTiles"), 2);
    m.receiveLoc[k] = m.loc(m.lit[k], "uReceiveShadows");
  }
  glUseProgram(0);

  glGenVertexArrays(1, &m.emptyVao);
  glGenBuffers(1, &m.instanceBuffer);
  // Sets up one interleaved buffer that is refilled as needed. Colour starts at float 5 after a uv
  // and at float 3 without one. The vertex array remembers buffer and layout, so new data needs no
  // new pointers. The floats argument must match what drawScene writes per vertex.
  auto dynamicVao = [](GLuint& vao, GLuint& vbo, int floats, bool withUv) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GLsizei stride = floats * sizeof(float);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    int colourAt = 3;
    if (withUv) {
      glEnableVertexAttribArray(gl::kUv);
      glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
      colourAt = 5;
    }
    glEnableVertexAttribArray(gl::kColor);
    glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(colourAt) * sizeof(float)));
    glBindVertexArray(0);
  };
  dynamicVao(m.spriteVao, m.spriteVbo, kFloatsPerSprite, true);
  dynamicVao(m.lineVao, m.lineVbo, kFloatsPerLine, false);
  GLint maxRenderbuffer = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  if (maxRenderbuffer > 0) m.maxTargetSize = maxRenderbuffer;
  // GL holds an error flag until it is read, so this one check covers the calls above, and also
  // reports an error left unread from before init.
  if (glGetError() != GL_NO_ERROR) {
    error = "setting up the renderer's GL objects failed";
    return false;
  }
  return true;
}

void GlRenderer::setFramebufferSize(int w, int h) {
  // At least one pixel each way, so a window of zero size cannot cause a division by zero in the
  // aspect ratio.
  impl_->width = std::max(w, 1);
  impl_->height = std::max(h, 1);
}

void GlRenderer::setAntiAliasing(int s) { impl_->samples = s; }

// Zero and negative heights both mean drawing at the window's own height.
void GlRenderer::setRenderHeight(int h) { impl_->renderHeight = std::max(h, 0); }

void GlRenderer::render() {
  stats_ = {};
  impl_->render(stats_);
}

void GlRenderer::Impl::render(RenderStats& stats) {
  ++frames;
  glActiveTexture(GL_TEXTURE0);
  // GPU copies of a replaced scene's meshes go at once, not some frames into the next scene.
  if (frames % 120 == 0 || rt.sceneLoads() != sweptAtLoad) {
    // Runs before drawScene collects mesh pointers from the cache, so no item can hold one that
    // the sweep discards.
    cache.sweep();
    sweptAtLoad = rt.sceneLoads();
  }
  // The 3D frame keeps the asked height at the window's shape, so a resized window never stretches it.
  drawHeight = renderHeight > 0 ? std::clamp(renderHeight, 1, maxTargetSize) : height;
  // A 1920 by 1080 window with an asked height of 720 gives 720 * 1920 / 1080 = 1280 pixels of
  // width. The product is taken in double and rounded, and both sides stay within what the context
  // can allocate.
  drawWidth =
      renderHeight > 0
          ? std::clamp(static_cast<int>(std::lround(static_cast<double>(drawHeight) * width / std::max(height, 1))), 1,
                       maxTargetSize)
          : width;
  const bool scaled = drawWidth != width || drawHeight != height;
  bool multisampled = msaa.ensure(drawWidth, drawHeight, samples);
  const bool ownTarget = !multisampled && scaled && scaledTarget.ensure(drawWidth, drawHeight);
  // Framebuffer 0 has the window's size, so without a target of our own the asked size is dropped.
  // This also covers a target that could not be had.
  if (!multisampled && !ownTarget) {
    drawWidth = width;
    drawHeight = height;
  }
  drawTarget = multisampled ? msaa.framebuffer() : ownTarget ? scaledTarget.framebuffer() : 0;
  Scene& scene = rt.scene();
  RenderWorld* world = scene.findSystem<RenderWorld>();
  Camera* cam = world && !world->cameras().empty() ? world->cameras().front() : nullptr;
  if (!cam) {
    // Without a camera the window is cleared to black and the frame's stats stay at zero.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  drawScene(*world, *cam, stats);
  if (multisampled)
    msaa.resolveToWindow(width, height);
  else if (ownTarget)
    scaledTarget.blitToWindow(width, height);
  // Overlays draw next with their own state: leave a plain one.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, width, height);
}

void GlRenderer::Impl::drawScene(RenderWorld& world, Camera& cam, RenderStats& stats) {
  const RenderSettings& rs = world.settings;
  // Taken from the target's size rather than the window's; rounding or clamping can make the two
  // differ slightly.
  float aspect = static_cast<float>(drawWidth) / static_cast<float>(drawHeight);
  // Moving things are drawn between their last two physics steps; this is where to ask.
  DrawnPoses* poses = world.scene().findSystem<DrawnPoses>();
  auto drawnAt = [poses](const Transform& t) { return DrawnPoses::pose(poses, t).position; };
  const DrawnPoses::Pose camPose = DrawnPoses::pose(poses, cam.transform());
  Mat4 view = cam.drawnViewMatrix();
  Mat4 proj = cam.projectionMatrix(aspect);
  Mat4 viewProj = proj * view;
  if (poses) poses->setDrawnView(viewProj, Vec2(static_cast<float>(width), static_cast<float>(height)));
  // Nothing past the distance where the fog is opaque needs drawing: cull against a nearer far plane.
  float cullFar = cam.farClipPlane;
  // A fog density of 0.01 gives 2.3 / 0.01 = 230 m, so with a far plane of 1000 m the objects
  // wholly beyond 230 m are skipped.
  if (rs.fog && rs.fogDensity > 0) cullFar = std::min(cullFar, kFogOpaqueDepth / rs.fogDensity);
  Mat4 cullProj = proj;
  // Only the culling matrix gets the nearer plane; drawing keeps the camera's own projection and
  // depth range. Fog so dense that its limit falls before the near plane leaves culling at the
  // full distance.
  if (cullFar < cam.farClipPlane && cullFar > cam.nearClipPlane) {
    float n = std::max(cam.nearClipPlane, 1e-3f);
    cullProj = cam.orthographic ? glm::ortho(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                                             -cam.orthographicSize, cam.orthographicSize, n, cullFar)
                                : glm::perspective(glm::radians(clampf(cam.fieldOfView, 1, 179)), aspect, n, cullFar);
  }
  auto planes = frustumPlanes(cullProj * view);
  Vec3 camPos = camPose.position;
  Vec3 camFwd = camPose.rotation * axis::forward;

  // The sun: the first enabled directional light.
  Light* sun = nullptr;
  std::vector<Light*> locals;
  for (Light* l : world.lights()) {
    if (l->type == LightType::Directional) {
      // Further directional lights are ignored. Other lights are kept only if their range touches
      // the view, because a lamp whose sphere lies outside cannot reach a visible surface.
      if (!sun) sun = l;
    } else if (l->intensity > 0 && l->range > 0) {
      Vec3 p = drawnAt(l->transform());
      if (sphereVisible(planes, p, l->range)) locals.push_back(l);
    }
  }
  // Without a sun the direction still needs a valid value for the shaders, but its colour is zero.
  Vec3 toSun = sun ? -sun->transform().forward() : normalized(Vec3(0.3f, 1, 0.2f));
  Vec3 sunColor = sun ? linear(sun->color) * sun->intensity : Vec3(0);

  // Done before the dynamic loop, which leaves out the renderers that StaticBatch accepts.
  if (batchesStale(world)) rebuildBatches(world);

  // Dynamic renderers: instanced by (mesh, texture, shadow receiving); transparent ones apart.
  items.clear();
  transparent.clear();
  for (MeshRenderer* r : world.renderers()) {
    if (StaticBatch::accepts(*r)) continue;
    gl::GpuMesh* gm = cache.mesh(r->mesh);
    if (!gm) continue;
    Item it;
    it.model = DrawnPoses::matrix(poses, r->transform());
    Bounds b = r->worldBounds(it.model);
    it.mesh = gm;
    it.texture = cache.texture(r->material ? r->material->texture() : nullptr);
    it.receive = r->receiveShadows;
    it.cast = r->castShadows;
    // A renderer without a material is drawn in plain grey. An alpha below 0.999 sends the item to
    // the transparent list, which keeps it out of the shadow casters too.
    it.color = r->material ? r->material->finalColor() : Color(0.7f, 0.7f, 0.7f, 1);
    it.emission = r->material ? r->material->finalEmission() : Color::black();
    it.centre = b.center;
    it.radius = b.radius();
    it.distance = distance(camPos, b.center);
    (it.color.a < 0.999f ? transparent : items).push_back(it);
  }
  auto groupOrder = [](const Item& a, const Item& b) {
    return std::tie(a.mesh, a.texture, a.receive) < std::tie(b.mesh, b.texture, b.receive);
  };
  // Puts items with equal mesh, texture and shadow receiving next to each other. The caster and
  // visible lists are filled in this order, and drawGroups depends on it to find its runs.
  std::sort(items.begin(), items.end(), groupOrder);

  // Shadow region: a sphere ahead of the camera, snapped to shadow texels so edges do not crawl.
  int shadowRes = std::clamp(rs.shadowResolution, 256, 4096);
  bool shadows = sun && sun->shadows && rs.shadowStrength > 0 && rs.shadowDistance > 0;
  Mat4 lightViewProj(1);
  float texel = 0;
  std::vector<const Item*> casters;
  std::vector<const Batch*> batchCasters;
  // With the centre at 0.45 of the shadow distance and a radius of 0.55, the sphere spans from 0.1
  // behind the camera to the full distance ahead. For 100 m that is 10 m behind to 100 m in front.
  float radius = rs.shadowDistance * 0.55f;
  if (shadows) {
    Vec3 centre = camPos + camFwd * (rs.shadowDistance * 0.45f);
    // lookAt breaks down when the up vector is parallel to the view direction, so a sun almost
    // straight overhead or below uses another axis.
    Vec3 upHint = std::fabs(toSun.y) > 0.99f ? axis::forward : axis::up;
    Mat4 lightView = glm::lookAt(Vec3(0), -toSun, upHint);
    texel = 2 * radius / static_cast<float>(shadowRes);
    Vec3 lc = Vec3(lightView * Vec4(centre, 1));
    // The view built above only rotates about the world's origin, so the texel grid stays fixed
    // while the camera moves. At radius 55 and 2048 texels a step is about 0.054 m. Snapping the
    // centre after the camera offset was added would bring the crawling back.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    Mat4 shift = glm::translate(Mat4(1), -lc);
    float depth = radius + kShadowReach;
    // Depth runs along -z, so the negative near value reaches toward the sun. With radius 55,
    // casters up to 175 m on the sun's side of the centre are included, and the region ends 55 m
    // beyond it.
    Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, -depth, radius);
    lightView = shift * lightView;
    lightViewProj = lightProj * lightView;
    // Casters are picked against the light's square, not the camera's frustum, so an object off
    // screen can still throw its shadow into view.
    for (const Item& it : items) {
      if (!it.cast) continue;
      Vec3 p = Vec3(lightView * Vec4(it.centre, 1));
      if (std::fabs(p.x) < radius + it.radius && std::fabs(p.y) < radius + it.radius) casters.push_back(&it);
    }
    for (const Batch& b : batches) {
      if (!b.cast) continue;
      Vec3 p = Vec3(lightView * Vec4(b.centre, 1));
      if (std::fabs(p.x) < radius + b.radius && std::fabs(p.y) < radius + b.radius) batchCasters.push_back(&b);
    }
  }

  // Visible opaque instances, then the instance buffer: shadow casters, visible, transparent.
  std::vector<const Item*> visible;
  for (const Item& it : items)
    if (sphereVisible(planes, it.centre, it.radius)) visible.push_back(&it);
  std::sort(transparent.begin(), transparent.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });
  instanceData.clear();
  size_t castersAt = 0;
  for (const Item* it : casters) pushInstance(instanceData, *it);
  // Offsets count floats, not instances: 3 casters and 5 visible items put visibleAt at 72 and
  // transparentAt at 192.
  size_t visibleAt = instanceData.size();
  for (const Item* it : visible) pushInstance(instanceData, *it);
  size_t transparentAt = instanceData.size();
  for (const Item& it : transparent)
    if (sphereVisible(planes, it.centre, it.radius)) pushInstance(instanceData, it);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Passing null first gives the buffer new storage, so the driver need not wait for draws of the
  // last frame that still read the old data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                  instanceData.data());

  // Draws runs of items that share a group; offset counts instances from `base`.
  // The lit program for a texture (white is the stand-in for none).
  GLuint current = 0;
  // current remembers the bound lit program to spare repeated switches. Code that binds another
  // program must set it back to 0 before the next call here, or uniforms and draws would go to the
  // wrong program.
  auto useLit = [&](unsigned texture, bool receive) {
    int k = texture != cache.whiteTexture() ? 1 : 0;
    if (current != lit[k]) {
      glUseProgram(lit[k]);
      current = lit[k];
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(receiveLoc[k], receive ? 1.0f : 0.0f);
  };
  // Draws runs of items that share a group; offsets count floats into the instance buffer.
  auto drawGroups = [&](const std::vector<const Item*>& list, size_t base, bool lighting, int& calls) {
    size_t i = 0;
    while (i < list.size()) {
      // Two items share a group when neither sorts before the other. A list of A, A, B draws two
      // instances and then one. The list must have the same order as its section of the instance
      // buffer, because i picks both the item and the offset.
      size_t j = i + 1;
      while (j < list.size() && !groupOrder(*list[i], *list[j]) && !groupOrder(*list[j], *list[i])) ++j;
      const Item& first = *list[i];
      glBindVertexArray(first.mesh->vao);
      bindInstances(instanceBuffer, base + i * kFloatsPerInstance);
      if (lighting) useLit(first.texture, first.receive);
      GLsizei n = static_cast<GLsizei>(j - i);
      glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, n);
      ++calls;
      stats.triangles += first.mesh->indexCount / 3 * static_cast<int>(n);
      stats.instances += static_cast<int>(n);
      i = j;
    }
  };
  // Batches read these constant per-instance attributes: no transform, white, no emission.
  auto batchConstants = [] {
    // These values apply where a vertex array leaves the attribute's array disabled. Column c gets
    // a 1 in component c, which makes the identity matrix.
    for (GLuint c = 0; c < 4; ++c) {
      Vec4 col(0);
      col[static_cast<int>(c)] = 1;
      glVertexAttrib4f(gl::kInstanceModel + c, col.x, col.y, col.z, col.w);
    }
    glVertexAttrib4f(gl::kInstanceColor, 1, 1, 1, 1);
    glVertexAttrib4f(gl::kInstanceEmission, 0, 0, 0, 0);
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Depth clears obey the depth mask, so writing must be on before either pass clears its target.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // our triangles are clockwise from the front; the view mirror keeps that on screen

  if (shadows) {
    shadowMap.ensure(shadowRes);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer());
    glViewport(0, 0, shadowRes, shadowRes);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadow);
    glUniformMatrix4fv(loc(shadow, "uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves in specks.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    // Thin and open meshes must cast from either side.
    glDisable(GL_CULL_FACE);
    int calls = 0;
    batchConstants();
    for (const Batch* b : batchCasters) {
      glBindVertexArray(b->mesh.vao);
      glDrawElements(GL_TRIANGLES, b->mesh.indexCount, GL_UNSIGNED_INT, nullptr);
      ++calls;
    }
    drawGroups(casters, castersAt, false, calls);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    stats.shadowDrawCalls = calls;
    stats.drawCalls += calls;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
  glViewport(0, 0, drawWidth, drawHeight);
  // Under a sky this is only the colour beneath the sky pass that follows the opaque surfaces.
  Color bg = cam.clearFlags == CameraClear::SolidColor ? cam.backgroundColor : rs.skyHorizon;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Lit surfaces: the frame's uniforms go to both lit programs.
  Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  // Light clip coordinates run from -1 to 1 and texture lookups from 0 to 1, so 0 maps to 0.5.
  // With shadows off the light matrix is the identity and the strength sent is 0.
  Mat4 shadowMatrix = bias * lightViewProj;
  Vec3 ambSky = linear(rs.ambientSky), ambGround = linear(rs.groundColor) * 0.6f;
  // Left unsquared like the colours of the sky pass, while the ambient terms above are converted
  // to linear light.
  Vec3 fog = rgb(rs.fogColor);
  for (GLuint prog : lit) {
    glUseProgram(prog);
    glUniformMatrix4fv(loc(prog, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(loc(prog, "uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1f(loc(prog, "uShadowStrength"), shadows ? rs.shadowStrength : 0.0f);
    glUniform1f(loc(prog, "uShadowDistance"), rs.shadowDistance);
    glUniform1f(loc(prog, "uShadowTexel"), texel);
    glUniform3fv(loc(prog, "uCameraPos"), 1, glm::value_ptr(camPos));
    glUniform3fv(loc(prog, "uSunDir"), 1, glm::value_ptr(toSun));
    glUniform3fv(loc(prog, "uSunColor"), 1, glm::value_ptr(sunColor));
    glUniform3fv(loc(prog, "uAmbientSky"), 1, glm::value_ptr(ambSky));
    glUniform3fv(loc(prog, "uAmbientGround"), 1, glm::value_ptr(ambGround));
    glUniform3fv(loc(prog, "uFogColor"), 1, glm::value_ptr(fog));
    glUniform1f(loc(prog, "uFogDensity"), rs.fog ? rs.fogDensity : 0.0f);
  }

  // The nearest lamps light the frame.
  std::sort(locals.begin(), locals.end(), [&](Light* a, Light* b) {
    // Ranks lamps by the distance to the edge of their range, not to their centre: one 20 m away
    // with a range of 15 scores 5 and beats one 8 m away with a range of 2, which scores 6. Lamps
    // past kMaxLights light nothing this frame, though their halos are still drawn.
    return distance(drawnAt(a->transform()), camPos) - a->range < distance(drawnAt(b->transform()), camPos) - b->range;
  });
  int nLights = std::min(static_cast<int>(locals.size()), gl::kMaxLights);
  std::vector<Vec4> lpos, lcol, lspot;
  for (int i = 0; i < nLights; ++i) {
    Light* l = locals[static_cast<size_t>(i)];
    const DrawnPoses::Pose lp = DrawnPoses::pose(poses, l->transform());
    Vec3 p = lp.position;
    // The inverse squared range; 10 m gives 0.01. Lamps with no range were filtered out above, so
    // this never divides by zero.
    lpos.emplace_back(p, 1.0f / (l->range * l->range));
    lcol.emplace_back(linear(l->color) * l->intensity, 0);
    // The spot angle is the full cone, so 60 degrees gives the cosine of 30, about 0.87. Other
    // lamps get -2, which lies below any cosine, so no direction falls outside their cone.
    float cosOuter = l->type == LightType::Spot ? std::cos(clampf(l->spotAngle, 1, 179) * 0.5f * kDeg2Rad) : -2.0f;
    lspot.emplace_back(lp.rotation * axis::forward, cosOuter);
  }
  // With no lamps the vectors are empty and element 0 must not be read. The uniforms then keep old
  // values, while the tiles below are given an empty list.
  if (nLights > 0)
    for (GLuint prog : lit) {
      glUseProgram(prog);
      glUniform4fv(loc(prog, "uLightPos"), nLights, glm::value_ptr(lpos[0]));
      glUniform4fv(loc(prog, "uLightColor"), nLights, glm::value_ptr(lcol[0]));
      glUniform4fv(loc(prog, "uLightSpot"), nLights, glm::value_ptr(lspot[0]));
    }
  glActiveTexture(GL_TEXTURE2);
  std::vector<Vec4> spheres;
  for (int i = 0; i < nLights; ++i)
    spheres.emplace_back(lpos[static_cast<size_t>(i)].x, lpos[static_cast<size_t>(i)].y, lpos[static_cast<size_t>(i)].z,
                         locals[static_cast<size_t>(i)]->range);
  // Takes the target's size, since the lit pass runs at that resolution and not at the window's.
  // The sphere order matches the uniform arrays, so an index means the same lamp in both.
  lightTiles.upload(spheres, viewProj, camPos, cam.nearClipPlane, drawWidth, drawHeight);
  stats.lights = nLights;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap.texture() : 0);
  // useLit binds to whichever unit is active, so unit 0 must be selected again before surfaces are
  // drawn.
  glActiveTexture(GL_TEXTURE0);

  // Near things first, so the depth test spares the pixels they hide.
  int mainCalls = 0;
  drawGroups(visible, visibleAt, true, mainCalls);
  // Set again because instanced draws that read these attributes from arrays can leave their
  // constant values undefined.
  batchConstants();
  std::vector<std::pair<float, const Batch*>> inView;
  for (const Batch& b : batches)
    if (sphereVisible(planes, b.centre, b.radius))
      inView.emplace_back(std::max(distance(camPos, b.centre) - b.radius, 0.0f), &b);
  // The key is the distance to the near side of the bounding sphere. A batch 50 m away with a
  // radius of 60 counts as 0, since the camera is inside it.
  std::sort(inView.begin(), inView.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [d, b] : inView) {
    glBindVertexArray(b->mesh.vao);
    useLit(cache.texture(b->textureSource), true);
    glDrawElements(GL_TRIANGLES, b->mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++mainCalls;
    stats.triangles += b->triangles;
  }
  stats.batchedRenderers = static_cast<int>(batchSources.size());

  // Sky behind everything drawn so far.
  glDepthMask(GL_FALSE);
  // Depth writing stays off from here through the sprites: they are hidden by opaque surfaces but
  // do not hide one another.
  if (cam.clearFlags == CameraClear::Sky) {
    glUseProgram(sky);
    Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(loc(sky, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    Vec3 top = rgb(rs.skyTop), hor = rgb(rs.skyHorizon), gnd = rgb(rs.groundColor);
    glUniform3fv(loc(sky, "uSkyTop"), 1, glm::value_ptr(top));
    glUniform3fv(loc(sky, "uSkyHorizon"), 1, glm::value_ptr(hor));
    glUniform3fv(loc(sky, "uGround"), 1, glm::value_ptr(gnd));
    glUniform3fv(loc(sky, "uSunDir"), 1, glm::value_ptr(toSun));
    Vec3 sunDisplay = sun ? rgb(sun->color) * std::min(sun->intensity, 1.5f) : Vec3(0);
    glUniform3fv(loc(sky, "uSunColor"), 1, glm::value_ptr(sunDisplay));
    // The vertices use no buffer, but a core context still needs a vertex array bound to draw.
    glBindVertexArray(emptyVao);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    ++mainCalls;
  }

  // Transparent surfaces, far to near, one at a time.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (transparentAt < instanceData.size()) {
    // The sky pass may have bound its own program behind useLit's back, so the remembered one is
    // forgotten.
    current = 0;
    std::vector<const Item*> tv;
    // Must apply the same test in the same order as the loop that filled the buffer, because index
    // i finds the instance data. Drawing them singly keeps the far to near order, which grouping
    // by mesh would break.
    for (const Item& it : transparent)
      if (sphereVisible(planes, it.centre, it.radius)) tv.push_back(&it);
    for (size_t i = 0; i < tv.size(); ++i) {
      glBindVertexArray(tv[i]->mesh->vao);
      bindInstances(instanceBuffer, transparentAt + i * kFloatsPerInstance);
      useLit(tv[i]->texture, tv[i]->receive);
      glDrawElementsInstanced(GL_TRIANGLES, tv[i]->mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
      ++mainCalls;
    }
  }

  // Particles and light halos: camera-facing quads, alpha-blended ones first, then additive.
  Vec3 camRight = camPose.rotation * axis::right, camUp = camPose.rotation * axis::up;
  spriteData[0].clear();
  spriteData[1].clear();
  // size is the full edge length. Two triangles without an index buffer make six vertices, or 54
  // floats, per quad, in the layout init gave the sprite vertex array.
  auto quad = [&](std::vector<float>& out, Vec3 c, float size, Color col) {
    Vec3 r = camRight * (size * 0.5f), u = camUp * (size * 0.5f);
    Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) {
      const Vec3& p = corners[k];
      out.insert(out.end(), {p.x, p.y, p.z, uvs[k].x, uvs[k].y, col.r, col.g, col.b, col.a});
    }
  };
  // A copy, so sorting leaves the world's own list in its order. Only whole systems are sorted;
  // the particles inside one keep their order.
  std::vector<ParticleSystem*> systems = world.particleSystems();
  std::sort(systems.begin(), systems.end(), [&](ParticleSystem* a, ParticleSystem* b) {
    return distance(a->transform().position(), camPos) > distance(b->transform().position(), camPos);
  });
  for (ParticleSystem* ps : systems) {
    if (ps->particles().empty()) continue;
    Color tint = ps->material ? (ps->material->hasColor("_TintColor") ? ps->material->getColor("_TintColor")
                                                                      : ps->material->color())
                              : Color::white();
    auto& out = spriteData[ps->blend == ParticleBlend::Additive ? 1 : 0];
    for (const Particle& p : ps->particles()) {
      // Colour and size move in a straight line from birth to end of life. A particle of size 2
      // with an end factor of 0.5 measures 2 * (1 - 0.25) = 1.5 halfway through.
      float t = clamp01(p.age / p.lifetime);
      Color c = p.color * tint;
      Color endC = c * ps->endColorFactor;
      Color now{c.r + (endC.r - c.r) * t, c.g + (endC.g - c.g) * t, c.b + (endC.b - c.b) * t, c.a + (endC.a - c.a) * t};
      float size = p.size * (1 + (ps->endSizeFactor - 1) * t);
      quad(out, ps->worldPosition(p), size, now);
      ++stats.particles;
    }
  }
  for (Light* l : locals) {
    if (!l->halo) continue;
    // Without a set size the halo follows the range within limits: a range of 4 gives 1.2 m, and
    // 10 would give 3 but is held at 1.5.
    float size = l->haloSize > 0 ? l->haloSize : clampf(l->range * 0.3f, 0.2f, 1.5f);
    float strength = clampf(l->intensity / 4, 0, 1.5f);
    Vec3 p = drawnAt(l->transform());
    // Pulled toward the camera so the lamp's own mesh does not cut the glow.
    Vec3 toCam = normalized(camPos - p);
    quad(spriteData[1], p + toCam * size * 0.5f, size, Color(l->color.r, l->color.g, l->color.b, strength));
  }
  if (!spriteData[0].empty() || !spriteData[1].empty()) {
    glUseProgram(sprite);
    glUniformMatrix4fv(loc(sprite, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    GLint additiveLoc = loc(sprite, "uAdditive");
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glDisable(GL_CULL_FACE);
    // The alpha-blended list uses the blend function set for transparent surfaces; only the
    // additive one changes it. Swapping the two would blend the first list additively as well.
    for (int k = 0; k < 2; ++k) {
      if (spriteData[k].empty()) continue;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteData[k].size() * sizeof(float)), spriteData[k].data(),
                   GL_STREAM_DRAW);
      glUniform1f(additiveLoc, static_cast<float>(k));
      if (k == 1) glBlendFunc(GL_ONE, GL_ONE);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteData[k].size() / kFloatsPerSprite));
      ++mainCalls;
    }
    glEnable(GL_CULL_FACE);
  }
  // Debug lines are drawn without blending, and depth writing must be on again for the next
  // frame's clears.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  // Debug lines.
  if (!world.lines().empty()) {
    lineData.clear();
    for (const DebugLine& l : world.lines()) {
      lineData.insert(lineData.end(), {l.from.x, l.from.y, l.from.z, l.color.r, l.color.g, l.color.b, l.color.a});
      lineData.insert(lineData.end(), {l.to.x, l.to.y, l.to.z, l.color.r, l.color.g, l.color.b, l.color.a});
    }
    glUseProgram(line);
    glUniformMatrix4fv(loc(line, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineData.size() * sizeof(float)), lineData.data(),
                 GL_STREAM_DRAW);
    // Two vertices of seven floats make a line, so two lines give 28 floats and a count of 4.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineData.size() / kFloatsPerLine));
    ++mainCalls;
  }
  // Added rather than assigned, because the shadow pass has already put its calls into the total.
  stats.drawCalls += mainCalls;
}

}  // namespace engine
