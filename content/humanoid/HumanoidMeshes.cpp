#include "content/humanoid/HumanoidMeshes.h"

#include <map>
#include <memory>
#include <tuple>

#include "content/humanoid/HumanoidRig.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

using MeshKey = std::tuple<int, float, float, float>;
using ColorKey = std::tuple<float, float, float, float>;

// Every humanoid in the process shares its shape meshes, so the renderer draws the riders, the
// passengers and the player's like parts in one instanced call.
std::shared_ptr<engine::Mesh> meshFor(const BoneShape& s) {
  static std::map<MeshKey, std::shared_ptr<engine::Mesh>> cache;
  MeshKey key{static_cast<int>(s.primitive), s.size.x, s.size.y, s.size.z};
  auto& m = cache[key];
  if (!m) {
    switch (s.primitive) {
      case ShapePrimitive::Box:
        m = engine::Mesh::box(s.size);
        break;
      case ShapePrimitive::Capsule:
        m = engine::Mesh::capsule(s.size.x, s.size.y, 12);
        break;
      case ShapePrimitive::Sphere:
        m = engine::Mesh::sphere(s.size.x, 16, 12);
        break;
    }
  }
  return m;
}

}  // namespace

void attachShapeRenderers(engine::SceneObject& root) {
  std::map<ColorKey, std::shared_ptr<engine::Material>> materials;
  for (BoneShape* s : root.getComponentsInChildren<BoneShape>(true)) {
    if (s->getComponent<engine::MeshRenderer>()) continue;
    auto& mat = materials[ColorKey{s->color.r, s->color.g, s->color.b, s->color.a}];
    if (!mat) mat = engine::Material::make(s->color, "Humanoid");
    s->object().addComponent<engine::MeshRenderer>(meshFor(*s), mat);
  }
}

}  // namespace content
