#pragma once
// The surface materials of the world, one per kind of ground or structure. Pieces whose parts
// differ in colour (buildings, signs, paint) carry their colours per vertex on a white material.

#include <memory>

#include "engine/render/Material.h"

namespace content {

struct WorldMaterials {
  std::shared_ptr<engine::Material> asphalt;
  std::shared_ptr<engine::Material> dirt;
  std::shared_ptr<engine::Material> grass;  // the terrain: greens per vertex
  std::shared_ptr<engine::Material> concrete;
  std::shared_ptr<engine::Material> wood;
  std::shared_ptr<engine::Material> paint;    // road and bay markings: colour per vertex
  std::shared_ptr<engine::Material> painted;  // buildings, signs, trees: colour per vertex
  std::shared_ptr<engine::Material> portalGlow;
  std::shared_ptr<engine::Material> lampGlow;
  std::shared_ptr<engine::Material> signFaces;  // lettering sheet of the scene's signs (set by the scene)

  static WorldMaterials make();
};

}  // namespace content
