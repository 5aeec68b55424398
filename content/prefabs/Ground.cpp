// Builders of the ground pieces: terrain, roads and tracks, pads.

#include "content/prefabs/Palette.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldPiece.h"

namespace content {

SceneObject& buildTerrain(Scene& s, const TerrainShape& shape, const std::string& tag, const WorldMaterials& m) {
  SceneObject& o = makePiece(s, "Terrain", tag, layer::kTerrain);
  // One mesh serves both collision and drawing, so what is driven on is what is seen.
  Geometry g = shape.buildMesh(palette::kGrassLow, palette::kGrassHigh, palette::kGrassWorn);
  addSolid(o, g);
  // The ground receives shadows but casting them from gentle hills only costs time.
  addVisual(o, g, m.grass, false);
  return o;
}

SceneObject& buildRoadPiece(Scene& s, const RoadPieceSettings& r, const WorldMaterials& m, Transform* parent) {
  // Surfaces other than dirt and concrete are drawn as asphalt.
  bool dusty = r.surfaceTag == surface::kDirt;
  bool concrete = r.surfaceTag == surface::kConcrete;
  SceneObject& o = makePiece(s, r.name, r.surfaceTag, layer::kTerrain, {}, parent);
  auto samples = samplePath(r.path, r.sampleSpacing);
  Geometry surfaceGeometry = buildStrip(samples, r.strip);
  // Joined before the collider is made, so the skirts are solid as well as visible.
  if (r.skirts) surfaceGeometry.append(buildSkirts(samples, r.strip));
  addSolid(o, surfaceGeometry);
  // The last argument is the shadow switch: a road casts shadows only when it has skirts.
  addVisual(o, surfaceGeometry, dusty ? m.dirt : (concrete ? m.concrete : m.asphalt), r.skirts);
  if (r.painted) {
    // The paint is drawn without a collider, so it adds no edge to the road's collision.
    SceneObject& paint = makePiece(s, r.name + "Markings", r.surfaceTag, layer::kTerrain, {}, &o.transform());
    addVisual(paint, buildMarkings(samples, r.strip, r.markings), m.paint, false);
  }
  return o;
}

SceneObject& buildPad(Scene& s, const PadSettings& p, const WorldMaterials& m, Transform* parent) {
  bool asphalt = p.surfaceTag == surface::kStreet;
  bool dusty = p.surfaceTag == surface::kDirt;
  bool grass = p.surfaceTag == surface::kGrass;
  // The centre is planar: its y becomes the world's z.
  SceneObject& o =
      makePiece(s, p.name, p.surfaceTag, layer::kTerrain, {Vec3(p.centre.x, 0, p.centre.y), p.yawDegrees}, parent);
  // Only dirt and grass colour the vertices; other pads stay white and take their look from the
  // material.
  Color c = dusty ? palette::kDirt : (grass ? palette::kGrassLow : Color::white());
  Geometry g = padGeometry(p, c);
  addSolid(o, g);
  // The fallback here is concrete, unlike the asphalt of buildRoadPiece: a wood tag gives a
  // concrete pad but an asphalt road.
  addVisual(o, g, asphalt ? m.asphalt : (dusty ? m.dirt : (grass ? m.grass : m.concrete)), false);
  if (p.borderWidth > 0) {
    SceneObject& border = makePiece(s, p.name + "Border", p.surfaceTag, layer::kTerrain, {}, &o.transform());
    addVisual(border, padBorderGeometry(p, palette::kPaintWhite), m.paint, false);
  }
  return o;
}

}  // namespace content
