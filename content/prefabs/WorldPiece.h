#pragma once
// What every world-piece builder does with its geometry: an object with the piece's name, surface
// tag, layer and pose; a static renderer (merged into the scenery batches); and a static collider.

#include <memory>
#include <string>

#include "content/prefabs/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"

namespace content {

namespace layer {
// Layer names of the physics table that the world uses.
inline const std::string kDefault = "Default";
inline const std::string kTerrain = "Terrain";
inline const std::string kWalls = "Walls";
}  // namespace layer

struct PiecePose {
  Vec3 position{0};
  float yawDegrees = 0;
};

// A new object at a pose, tagged with its surface and put on the named layer.
engine::SceneObject& makePiece(engine::Scene& scene, const std::string& name, const std::string& tag,
                               const std::string& layerName, PiecePose pose = {}, engine::Transform* parent = nullptr);
// The physics layer of a name in the layer table.
int pieceLayer(const std::string& layerName);
// Draws the geometry (in the object's space) as static scenery.
void addVisual(engine::SceneObject& o, const Geometry& g, std::shared_ptr<engine::Material> material,
               bool castShadows = true);
// A static triangle-mesh collider of the geometry (in the object's space).
void addSolid(engine::SceneObject& o, const Geometry& g);
// A box collider in the object's space; a trigger when asked.
void addBox(engine::SceneObject& o, Vec3 centre, Vec3 size, bool trigger = false);

}  // namespace content
