// Builders of the structures: buildings, the garage, stairs, the portal gate.

#include "content/prefabs/Palette.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldPiece.h"

namespace content {

SceneObject& buildBuilding(Scene& s, const BuildingSettings& b, const WorldMaterials& m, Transform* parent) {
  SceneObject& o =
      makePiece(s, b.name, surface::kConcrete, layer::kWalls, {Vec3(b.centre.x, 0, b.centre.y), b.yawDegrees}, parent);
  addVisual(o, buildingGeometry(b, palette::kRoof, palette::kGlass), m.painted);
  // A box is the whole building to physics: walls and the flat roof.
  constexpr float kParapetHeight = 0.8f;
  // The piece's origin is on the ground, so the box is raised by half its height: 12 metres high
  // means a centre at 6.
  addBox(o, Vec3(0, b.height * 0.5f, 0), Vec3(b.size.x, b.height, b.size.y));
  // Parapet along the +z edge, set in by half its 0.4 thickness so that its outer face is flush
  // with the wall: a depth of 16 puts it from 7.6 to 8.
  addBox(o, Vec3(0, b.height + kParapetHeight * 0.5f, b.size.y * 0.5f - 0.2f), Vec3(b.size.x, kParapetHeight, 0.4f));
  return o;
}

SceneObject& buildGarage(Scene& s, const GarageSettings& g, const WorldMaterials& m, Transform* parent) {
  SceneObject& o = makePiece(s, g.name, surface::kConcrete, layer::kWalls, {g.position, g.yawDegrees}, parent);
  GarageParts parts = garageGeometry(g, palette::kRoof, palette::kConcreteDark);
  addVisual(o, parts.walls, m.painted);
  // One collider per part keeps the inside hollow; a single box around the garage would block its
  // open side.
  for (auto& [centre, size] : parts.boxes) addBox(o, centre, size);
  return o;
}

SceneObject& buildStairs(Scene& s, const StairsSettings& st, const WorldMaterials& m, Transform* parent) {
  SceneObject& o = makePiece(s, st.name, surface::kConcrete, layer::kDefault, {st.position, st.yawDegrees}, parent);
  // One mesh serves both collision and drawing, so the steps that are touched match those that are
  // seen.
  Geometry g = stairsGeometry(st, Color::white());
  addSolid(o, g);
  addVisual(o, g, m.concrete);
  return o;
}

SceneObject& buildPortalFrame(Scene& s, const PortalFrameSettings& p, const WorldMaterials& m, Transform* parent) {
  SceneObject& o = makePiece(s, "PortalGate", surface::kConcrete, layer::kWalls, {p.position, p.yawDegrees}, parent);
  Geometry g = portalFrameGeometry(p, palette::kConcreteDark);
  addSolid(o, g);
  addVisual(o, g, m.painted);
  // The opening glows where the portal will be.
  SceneObject& glow = makePiece(s, "PortalGlow", "Untagged", layer::kDefault, {}, &o.transform());
  // The pane hangs on a child of the gate with an empty pose, so it follows the gate. It is drawn
  // but not added as a solid, which leaves the opening passable.
  Geometry pane;
  pane.addBox(Vec3(0, p.innerHeight * 0.5f, 0), Vec3(p.innerWidth, p.innerHeight, 0.05f), Color::white());
  addVisual(glow, pane, m.portalGlow, false);
  return o;
}

}  // namespace content
