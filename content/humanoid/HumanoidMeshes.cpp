#include "content/humanoid/HumanoidMeshes.h"

#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "content/humanoid/HumanoidRig.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

using CapsuleKey = std::pair<float, float>;  // radius, height
using ColorKey = std::tuple<float, float, float, float>;

// Every humanoid in the process shares its shape meshes, so the renderer draws the riders, the
// passengers and the player's like parts in one instanced call. Boxes and spheres are one unit
// mesh each, sized by the shape object's scale; capsules keep round ends, so each size is a mesh.
std::shared_ptr<engine::Mesh> meshFor(const BoneShape& s) {
  static const std::shared_ptr<engine::Mesh> unitBox = engine::Mesh::box(engine::Vec3(1));
  static const std::shared_ptr<engine::Mesh> unitSphere = engine::Mesh::sphere(1, 16, 12);
  static std::map<CapsuleKey, std::shared_ptr<engine::Mesh>> capsules;
  switch (s.primitive) {
    case ShapePrimitive::Box:
      return unitBox;
    case ShapePrimitive::Sphere:
      return unitSphere;
    case ShapePrimitive::Capsule:
      break;
  }
  auto& m = capsules[CapsuleKey{s.size.x, s.size.y}];
  if (!m) m = engine::Mesh::capsule(s.size.x, s.size.y, 12);
  return m;
}

engine::Vec3 meshScale(const BoneShape& s) {
  switch (s.primitive) {
    case ShapePrimitive::Box:
      return s.size;
    case ShapePrimitive::Sphere:
      return engine::Vec3(s.size.x);
    case ShapePrimitive::Capsule:
      break;
  }
  return engine::Vec3(1);
}

}  // namespace

void attachShapeRenderers(engine::SceneObject& root) {
  std::map<ColorKey, std::shared_ptr<engine::Material>> materials;
  for (BoneShape* s : root.getComponentsInChildren<BoneShape>(true)) {
    if (s->getComponent<engine::MeshRenderer>()) continue;
    auto& mat = materials[ColorKey{s->color.r, s->color.g, s->color.b, s->color.a}];
    if (!mat) mat = engine::Material::make(s->color, "Humanoid");
    s->object().transform().setLocalScale(meshScale(*s));
    s->object().addComponent<engine::MeshRenderer>(meshFor(*s), mat);
  }
}

}  // namespace content
