// Builders of the stunt pieces: wooden ramps and the loop.

#include "content/prefabs/Palette.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldPiece.h"

namespace content {

SceneObject& buildRamp(Scene& s, const RampSettings& r, const WorldMaterials& m, Transform* parent) {
  SceneObject& o = makePiece(s, r.name, r.surfaceTag, layer::kDefault, {r.position, r.yawDegrees}, parent);
  // The tag decides the look as well: wood gets wood colours and the wood material, and any other
  // tag gets concrete colours on the painted material.
  bool wood = r.surfaceTag == surface::kWood;
  Geometry g =
      rampGeometry(r, wood ? palette::kWood : palette::kConcrete, wood ? palette::kWoodDark : palette::kConcreteDark);
  addSolid(o, g);
  addVisual(o, g, wood ? m.wood : m.painted);
  return o;
}

SceneObject& buildLoop(Scene& s, const LoopSettings& l, const WorldMaterials& m, Transform* parent) {
  SceneObject& o = makePiece(s, l.name, surface::kLoop, layer::kDefault, {l.position, l.yawDegrees}, parent);
  Geometry g = loopGeometry(l, palette::kWood, palette::kMetal);
  // The drawn mesh is also the collision mesh, so a change to the loop's shape alters the ride as
  // well as the look.
  addSolid(o, g);
  addVisual(o, g, m.painted);
  return o;
}

}  // namespace content
