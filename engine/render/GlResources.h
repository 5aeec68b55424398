#pragma once
// GPU copies of meshes and textures, uploaded on first use and again when their version
// changes; entries whose source is gone are dropped.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::gl {

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
  uint64_t version = 0;
  bool instanced = false;  // per-instance attributes read from a buffer (else constants)
  std::weak_ptr<Mesh> source;
};

struct GpuTexture {
  unsigned id = 0;
  uint64_t version = 0;
  std::weak_ptr<Texture> source;
};

// Writes a mesh into a GPU mesh; emission per vertex is optional (static batches bake it).
void upload(GpuMesh& gpu, const Mesh& mesh, const std::vector<Vec3>* emission, bool instanced);
void release(GpuMesh& gpu);

class ResourceCache {
 public:
  ~ResourceCache();
  GpuMesh* mesh(const std::shared_ptr<Mesh>& m);
  unsigned texture(const std::shared_ptr<Texture>& t);
  unsigned whiteTexture();
  // Drops entries whose source was destroyed.
  void sweep();
  void clear();

 private:
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  unsigned white_ = 0;
};

}  // namespace engine::gl
