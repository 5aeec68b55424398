#pragma once
// Merges static renderers into few meshes: one per (texture, shadow casting, world cell), with
// material colours and emission baked into the vertices. Each draw call costs far more than its
// triangles on a software rasteriser, so scenery is drawn in a handful of calls.

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class MeshRenderer;

struct StaticBatchPart {
  std::shared_ptr<Mesh> mesh;        // world-space positions, baked colours
  std::vector<Vec3> emission;        // per vertex
  std::shared_ptr<Texture> texture;  // null: untextured
  bool castShadows = true;
  int sources = 0;  // renderers merged into it
};

struct StaticBatch {
  std::vector<StaticBatchPart> parts;
  // Cells of this many metres keep batches small enough to cull.
  static constexpr float kCellSize = 64;
  // Opaque, enabled renderers with a valid mesh; others are left out (the caller draws them).
  static StaticBatch build(const std::vector<MeshRenderer*>& renderers);
  // Whether a renderer can be merged.
  static bool accepts(const MeshRenderer& r);
};

}  // namespace engine
