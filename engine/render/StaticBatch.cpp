/*
 * Goes through the renderers once and appends the geometry of each accepted one, moved into world
 * space, to the part that shares its texture, shadow casting and cell. Parts stand in the order in
 * which their keys were first met. Since colour and emission are stored per vertex, different
 * materials can share a part as long as their texture is the same.
 */
#include "engine/render/StaticBatch.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

bool StaticBatch::accepts(const MeshRenderer& r) {
  // A renderer without a material is accepted; build gives it a plain grey.
  return r.isStatic() && r.mesh && !r.mesh->positions.empty() && r.mesh->valid() &&
         !(r.material && r.material->transparent());
}

StaticBatch StaticBatch::build(const std::vector<MeshRenderer*>& renderers) {
  using Key = std::tuple<const Texture*, bool, int, int>;
  // Maps to positions in out.parts, not to pointers, because push_back may move the parts.
  std::map<Key, size_t> index;
  StaticBatch out;
  for (MeshRenderer* r : renderers) {
    if (!accepts(*r)) continue;
    const Mesh& src = *r->mesh;
    const Mat4& m = r->transform().localToWorld();
    // The inverse transpose keeps normals perpendicular to their surface when the scale is uneven.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    Vec3 centre = Vec3(m * Vec4(src.bounds().center, 1));
    // The centre of the bounds decides, so a renderer goes whole into one cell even when it
    // crosses a border; height plays no part. With cells of 64, x = 70 falls in cell 1 and x = -10
    // in cell -1, where plain truncation would give cell 0.
    int cx = static_cast<int>(std::floor(centre.x / kCellSize)),
        cz = static_cast<int>(std::floor(centre.z / kCellSize));
    const std::shared_ptr<Texture>& tex = r->material ? r->material->texture() : nullptr;
    Key key{tex.get(), r->castShadows, cx, cz};
    auto [it, fresh] = index.try_emplace(key, out.parts.size());
    if (fresh) {
      StaticBatchPart part;
      part.mesh = std::make_shared<Mesh>();
      part.texture = tex;
      part.castShadows = r->castShadows;
      out.parts.push_back(std::move(part));
    }
    StaticBatchPart& part = out.parts[it->second];
    Mesh& dst = *part.mesh;
    Color base = r->material ? r->material->finalColor() : Color(0.7f, 0.7f, 0.7f, 1);
    Color em = r->material ? r->material->finalEmission() : Color::black();
    // Source indices count from 0 within their own mesh, so they are shifted past the vertices
    // already here: with 24 present, index 5 becomes 29.
    uint32_t first = static_cast<uint32_t>(dst.positions.size());
    bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    for (size_t i = 0; i < src.positions.size(); ++i) {
      dst.positions.push_back(Vec3(m * Vec4(src.positions[i], 1)));
      // Missing normals, uvs and colours get defaults, so the part's vertex arrays all stay as
      // long as its positions.
      Vec3 n = src.normals.empty() ? axis::up : src.normals[i];
      dst.normals.push_back(normalized(normalMatrix * n));
      dst.uvs.push_back(src.uvs.empty() ? Vec2(0) : src.uvs[i]);
      dst.colors.push_back(src.colors.empty() ? base : base * src.colors[i]);
      part.emission.push_back(Vec3(em.r, em.g, em.b));
    }
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
      // A mirroring transform flips the winding; keep the faces pointing outward.
      uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
      if (mirrored) std::swap(b, c);
      dst.indices.insert(dst.indices.end(), {first + a, first + b, first + c});
    }
    ++part.sources;
  }
  for (auto& p : out.parts) p.mesh->changed();
  return out;
}

}  // namespace engine
