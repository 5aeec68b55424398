#pragma once
// Draws a mesh with a material at its object's transform. Renderers marked static are merged
// into batches when the scene is set up (they must not move); the rest are instanced by
// (mesh, material).

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)), material(std::move(mat)) {}

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;  // null draws in a neutral grey
  bool castShadows = true;
  bool receiveShadows = true;

  // Static scenery is baked into merged batches; changing the flag re-bakes.
  bool isStatic() const { return static_; }
  void setStatic(bool s);

  // World bounds of the mesh (a box around the transformed mesh bounds).
  Bounds worldBounds() const;
  // The bounds as drawn with this world matrix.
  Bounds worldBounds(const Mat4& model) const;

  void OnEnable() override;
  void OnDisable() override;
  static void describe(Describer<MeshRenderer>& d);

 private:
  bool static_ = false;
};

}  // namespace engine
