// The physics side of world pieces: layers by name and static colliders.

#include "content/prefabs/WorldPiece.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"

namespace content {

using namespace engine;

// An unknown name is not fatal: nameToLayer gives a negative number, a warning is logged and the
// piece lands on Default, so callers such as makePiece need no check of their own.
int pieceLayer(const std::string& layerName) {
  int l = nameToLayer(layerName);
  if (l < 0) {
    Log::warning("World piece layer \"" + layerName + "\" is not in the layer table; using Default");
    return Layers::kDefault;
  }
  return l;
}

void addSolid(SceneObject& o, const Geometry& g) {
  if (g.empty()) return;
  // The collider gets its own copy of the positions and indices, so later edits to the geometry
  // don't reach it.
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = g.positions;
  mesh->indices = g.indices;
  auto& c = o.addComponent<MeshCollider>();
  c.mesh = std::move(mesh);
}

void addBox(SceneObject& o, Vec3 centre, Vec3 size, bool trigger) {
  auto& c = o.addComponent<BoxCollider>();
  c.center = centre;
  c.size = size;
  c.isTrigger = trigger;
}

}  // namespace content
