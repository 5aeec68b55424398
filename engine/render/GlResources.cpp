/*
 * Copies mesh and texture data into OpenGL objects and hands them out again until the source
 * changes or dies. ResourceCache looks an object up by the address of its source, checks the weak
 * pointer and version kept beside it, and only then reuses or refills the GPU copy. The upload()
 * and release() functions also work on a GpuMesh outside the cache, which is how baked emission
 * gets in. These functions issue GL calls, the cache's destructor included, so the context must be
 * current whenever they run.
 */
#include "engine/render/GlResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/GlShaders.h"

namespace engine::gl {

namespace {
constexpr int kFloatsPerVertex = 15;  // position 3, normal 3, uv 2, colour 4, emission 3
}

// Creates the VAO and buffers on the first call and only refills the buffers later, so the value
// of instanced counts at creation alone. Recording gpu.version last lets mesh() see when the copy
// is stale.
void upload(GpuMesh& gpu, const Mesh& mesh, const std::vector<Vec3>* emission, bool instanced) {
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    auto attrib = [&](GLuint loc, int size, int offset) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(offset * 4)));
    };
    // Offsets count floats: colour starts at float 8, which is byte 32 of a 60-byte vertex.
    attrib(kPosition, 3, 0);
    attrib(kNormal, 3, 3);
    attrib(kUv, 2, 6);
    attrib(kColor, 4, 8);
    attrib(kEmission, 3, 12);
    // A mat4 takes four consecutive slots, then colour and emission take one each, making six.
    // Divisor 1 advances them per instance. No pointer is set here, so an instance buffer must be
    // attached to this VAO before drawing.
    if (instanced) {
      for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(kInstanceModel + i);
        glVertexAttribDivisor(kInstanceModel + i, 1);
      }
    }
    gpu.instanced = instanced;
    glBindVertexArray(0);
  }
  size_t n = mesh.positions.size();
  std::vector<float> data;
  data.reserve(n * kFloatsPerVertex);
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = mesh.positions[i];
    // Optional arrays may be shorter than positions; the missing entries get an up normal, zero
    // uv, white and no emission.
    Vec3 nr = i < mesh.normals.size() ? mesh.normals[i] : axis::up;
    Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
    Vec3 e = emission && i < emission->size() ? (*emission)[i] : Vec3(0);
    data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a, e.x, e.y, e.z});
  }
  glBindVertexArray(gpu.vao);
  // The array buffer binding is not part of VAO state and must be set again; the index buffer
  // binding comes back with the VAO.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu.indexCount = static_cast<int>(mesh.indices.size());
  gpu.version = mesh.version();
}

void release(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
  gpu = {};
}

ResourceCache::~ResourceCache() { clear(); }

// Returns null for an empty or invalid mesh. The pointer survives later insertions, since
// unordered_map does not move its elements, but sweep() or clear() can end it.
GpuMesh* ResourceCache::mesh(const std::shared_ptr<Mesh>& m) {
  if (!m || m->positions.empty() || !m->valid()) return nullptr;
  GpuMesh& g = meshes_[m.get()];
  if (g.source.expired() && g.vao) release(g);  // the address was reused by a new mesh
  if (!g.vao || g.version != m->version()) {
    g.source = m;
    upload(g, *m, nullptr, true);
  }
  return &g;
}

namespace {

// Uploads the picture with every mip level, each the 2x2 average of the one above. Made here
// because a software renderer compiles a shader for its own mip generation on first use, which
// costs a tenth of a second at start.
void uploadMipmapped(int w, int h, const uint8_t* pixels) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Level 1 is read from the picture itself, each later one from the level before it.
  std::vector<uint8_t> levels[2];
  const uint8_t* above = pixels;
  for (int level = 1; w > 1 || h > 1; ++level) {
    // Two buffers take turns, so the level being written never overwrites the one being read:
    // level 2 fills levels[0] from levels[1].
    std::vector<uint8_t>& below = levels[level % 2];
    int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    below.resize(static_cast<size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        // The clamp matters once a side is down to 1: both samples then hit the same row or
        // column. With an odd width of 5 the next level has 2 columns and column 4 is left out.
        int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int px, int py) { return above[(static_cast<size_t>(py) * w + px) * 4 + c]; };
          int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          // Adding 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11.
          below[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
    above = below.data();
    w = nw;
    h = nh;
  }
}

}  // namespace

// Binds the texture only when it uploads, so callers must bind the returned id themselves.
unsigned ResourceCache::texture(const std::shared_ptr<Texture>& t) {
  if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < static_cast<size_t>(t->width * t->height * 4))
    return whiteTexture();
  GpuTexture& g = textures_[t.get()];
  if (g.source.expired() && g.id) {
    glDeleteTextures(1, &g.id);
    g.id = 0;
  }
  if (!g.id || g.version != t->version()) {
    if (!g.id) glGenTextures(1, &g.id);
    g.source = t;
    g.version = t->version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t->smooth)
      uploadMipmapped(t->width, t->height, t->pixels.data());
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t->smooth) {
      // Bilinear within the nearest mip level: trilinear doubles the fetches.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
      // Only level 0 exists here, and GL's default minifying filter expects mip levels.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
  }
  return g.id;
}

unsigned ResourceCache::whiteTexture() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

void ResourceCache::sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Leaves the cache empty but usable, as later lookups upload again.
void ResourceCache::clear() {
  for (auto& [k, g] : meshes_) release(g);
  meshes_.clear();
  for (auto& [k, g] : textures_) glDeleteTextures(1, &g.id);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

}  // namespace engine::gl
