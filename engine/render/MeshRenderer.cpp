/*
 * Registers the renderer with its scene's RenderWorld while enabled and computes the world box of
 * its mesh.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::setStatic(bool s) {
  if (s == static_) return;
  static_ = s;
  // A disabled renderer just stores the flag.
  if (isActiveAndEnabled()) RenderWorld::of(scene()).staticChanged();
}

Bounds MeshRenderer::worldBounds() const { return worldBounds(transform().localToWorld()); }

Bounds MeshRenderer::worldBounds(const Mat4& m) const {
  // Without a mesh the box is a point at the matrix's translation.
  if (!mesh) return {Vec3(m[3]), Vec3(0)};
  const Bounds& b = mesh->bounds();
  Vec3 c = Vec3(m * Vec4(b.center, 1));
  // Extents of a transformed box: |M| times the local extents.
  Vec3 e(0);
  // m[j][i] is column j, row i. Turning a box of half size 1 by 45 degrees about y gives 0.707 +
  // 0.707 = 1.414 along x.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * b.extents[j];
  return {c, e};
}

void MeshRenderer::OnEnable() { RenderWorld::of(scene()).add(this); }
void MeshRenderer::OnDisable() { RenderWorld::of(scene()).remove(this); }

void MeshRenderer::describe(Describer<MeshRenderer>& d) {
  d.field("castShadows", &MeshRenderer::castShadows);
  d.field("receiveShadows", &MeshRenderer::receiveShadows);
  d.field("static", &MeshRenderer::static_);
}

}  // namespace engine
