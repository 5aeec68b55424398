// Builders of markers and volumes: parking bays, signposts, zones, the boundary, trees.

#include <algorithm>
#include <cmath>

#include "content/prefabs/Palette.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldPiece.h"

namespace content {

// Paint only, with no collider. The lines are a child of the spot, so they take its position and
// yaw.
SceneObject& buildParkingSpot(Scene& s, const ParkingSpotSettings& p, const WorldMaterials& m, Transform* parent) {
  SceneObject& o = makePiece(s, p.name, "Untagged", layer::kDefault, {p.position, p.yawDegrees}, parent);
  SceneObject& paint = makePiece(s, p.name + "Lines", "Untagged", layer::kDefault, {}, &o.transform());
  addVisual(paint, parkingSpotGeometry(p, palette::kPaintWhite), m.paint, false);
  return o;
}

SceneObject& buildSignpost(Scene& s, const SignpostSettings& p, const WorldMaterials& m, Vec4 band, Transform* parent) {
  SceneObject& o = makePiece(s, p.name, "Untagged", layer::kDefault, {p.position, p.yawDegrees}, parent);
  SignpostParts parts = signpostGeometry(p, palette::kSignPost, palette::kMetal, band);
  addVisual(o, parts.frame, m.painted);
  // The face is a child piece of its own because it draws with a different material from the
  // frame.
  SceneObject& face = makePiece(s, p.name + "Face", "Untagged", layer::kDefault, {}, &o.transform());
  addVisual(face, parts.face, m.signFaces, false);
  constexpr float kPostSize = 0.14f;
  // Each post stands 0.35 m in from the board's edge: a board 3 m wide puts them at 1.15 m either
  // side of the middle. They are the sign's only colliders, running from the ground to the top of
  // the board.
  float px = p.boardSize.x * 0.5f - 0.35f;
  float top = p.boardHeight + p.boardSize.y;
  addBox(o, Vec3(-px, top * 0.5f, -0.1f), Vec3(kPostSize, top, kPostSize));
  addBox(o, Vec3(px, top * 0.5f, -0.1f), Vec3(kPostSize, top, kPostSize));
  return o;
}

SceneObject& buildZone(Scene& s, const ZoneVolume& z, const WorldMaterials& m, Transform* parent) {
  SceneObject& o = makePiece(s, z.name, z.tag, layer::kIgnoreRaycast, {z.centre, 0}, parent);
  addBox(o, Vec3(0), z.size, true);
  if (z.visibleMarking) {
    // Red and white stripes on the ground under the volume.
    constexpr float kStripe = 0.75f;
    constexpr float kLift = 0.015f;
    Geometry g;
    // The zone's origin is the middle of its volume, so the ground is half the height below it: a
    // volume 4 m high puts the stripes at -1.985. The small lift keeps them from flickering
    // against the surface underneath.
    float y = -z.size.y * 0.5f + kLift;
    float hx = z.size.x * 0.5f, hz = z.size.z * 0.5f;
    // Only whole stripes are laid, starting with red at the -x edge: a zone 4 m wide gets 5 of
    // them, covering 3.75 m.
    int n = static_cast<int>(z.size.x / kStripe);
    for (int i = 0; i < n; ++i) {
      float x0 = -hx + static_cast<float>(i) * kStripe, x1 = x0 + kStripe;
      Color c = i % 2 ? palette::kPaintWhite : palette::kHazard;
      g.addQuad(Vec3(x0, y, -hz), Vec3(x0, y, hz), Vec3(x1, y, hz), Vec3(x1, y, -hz), Vec3(0, 1, 0), c);
    }
    SceneObject& mark = makePiece(s, z.name + "Marking", "Untagged", layer::kDefault, {}, &o.transform());
    addVisual(mark, g, m.paint, false);
  }
  return o;
}

SceneObject& buildBoundaryWalls(Scene& s, float halfSize, float height, Transform* parent) {
  constexpr float kThickness = 4;
  SceneObject& root = makePiece(s, "Boundary", "Untagged", layer::kWalls, {}, parent);
  struct Side {
    const char* name;
    Vec3 centre;
    Vec3 size;
  };
  // The walls stand outside the square with their inner faces on its edge. With halfSize 100 each
  // wall is centred at 102 and fills 100 to 104, and its span of 208 carries it across the corners
  // so that no gap is left there.
  float span = 2 * halfSize + 2 * kThickness;
  float c = halfSize + kThickness * 0.5f;
  const Side sides[] = {{"BoundaryNorth", {0, height * 0.5f, c}, {span, height, kThickness}},
                        {"BoundarySouth", {0, height * 0.5f, -c}, {span, height, kThickness}},
                        {"BoundaryEast", {c, height * 0.5f, 0}, {kThickness, height, span}},
                        {"BoundaryWest", {-c, height * 0.5f, 0}, {kThickness, height, span}}};
  for (auto& side : sides) {
    SceneObject& w = makePiece(s, side.name, "Untagged", layer::kWalls, {side.centre, 0}, &root.transform());
    addBox(w, Vec3(0), side.size);
  }
  return root;
}

// A drawn fence without colliders; stopping things is left to walls such as those of
// buildBoundaryWalls. Posts and rails take their height from the terrain at each post, so the
// fence follows the hills.
SceneObject& buildBoundaryFence(Scene& s, const TerrainShape& ground, float halfSize, const WorldMaterials& m,
                                Transform* parent) {
  constexpr float kPanel = 6;          // metres between posts
  constexpr float kPostHeight = 2.2f;  // metres above the ground
  constexpr Vec3 kPost{0.18f, kPostHeight, 0.18f};
  constexpr float kRailHeight = 0.9f;  // metres
  constexpr float kRailAt = 1.1f;      // metres of the rail's centre above the ground
  constexpr float kRailThickness = 0.08f;
  constexpr float kInset = 0.6f;  // metres inside the walls' face, so what hits the wall touches it
  const Color kPostColor{0.55f, 0.56f, 0.58f, 1};
  const Color kRed{0.78f, 0.12f, 0.1f, 1}, kWhite{0.94f, 0.94f, 0.92f, 1};
  SceneObject& root = makePiece(s, "BoundaryFence", "Untagged", layer::kDefault, {}, parent);
  const float c = halfSize - kInset;
  // Rounded up so that a side reaches its far corner when its length is no multiple of the panel:
  // halfSize 100 gives 198.8 m, which takes 34 panels.
  const int panels = static_cast<int>(std::ceil(2 * c / kPanel));
  // Each side in its own piece, so the scenery's batches and the culling stay local.
  const struct {
    const char* name;
    Vec2 start, along;
  } sides[] = {{"FenceSouth", {-c, -c}, {1, 0}},
               {"FenceEast", {c, -c}, {0, 1}},
               {"FenceNorth", {c, c}, {-1, 0}},
               {"FenceWest", {-c, c}, {0, -1}}};
  for (const auto& side : sides) {
    Geometry g;
    // The rails' length lies along their local z, turned onto the side's direction.
    const float yaw = std::atan2(side.along.x, side.along.y) * engine::kRad2Deg;
    // Runs one past the panel count because a side has one more post than rails; the break below
    // leaves the last post without a rail.
    for (int i = 0; i <= panels; ++i) {
      const Vec2 at = side.start + side.along * (kPanel * static_cast<float>(i));
      const float y = ground.height(at.x, at.y);
      g.addBox(Vec3(at.x, y + kPostHeight / 2, at.y), kPost, kPostColor);
      if (i == panels) break;
      // The rail between this post and the next, at the lower ground of the two so no gap shows.
      const Vec2 mid = at + side.along * (kPanel / 2);
      const Vec2 next = at + side.along * kPanel;
      const float low = std::min(y, ground.height(next.x, next.y));
      const float high = std::max(y, ground.height(next.x, next.y));
      // The rail isn't tilted on a slope but made taller by the height difference. With ground at
      // 2.0 and 2.5 it is 1.4 m tall and spans 2.65 to 4.05: 0.65 m above the lower ground and
      // 1.55 m above the higher, the same clearances as a level rail has below and above.
      const float tall = kRailHeight + (high - low);
      g.addBox(Vec3(0), Vec3(kRailThickness, tall, kPanel), i % 2 == 0 ? kRed : kWhite, yaw,
               Vec3(mid.x, low + kRailAt - kRailHeight / 2 + tall / 2, mid.y));
    }
    SceneObject& piece = makePiece(s, side.name, "Untagged", layer::kDefault, {}, &root.transform());
    addVisual(piece, g, m.painted);
  }
  return root;
}

// Poles and heads are each merged into one mesh for the whole row, kept apart because the heads
// draw with the glow material. yawDegrees is the direction the row runs in, while armYawDegrees
// turns each lamp on its spot.
SceneObject& buildLampRow(Scene& s, const LampRow& row, const WorldMaterials& m, Transform* parent) {
  SceneObject& root = makePiece(s, row.name, "Untagged", layer::kDefault, {}, parent);
  StreetLampParts one = streetLampGeometry(row.lamp, palette::kMetal, Color::white());
  Geometry poles, heads;
  Vec2 along = yawDirection(row.yawDegrees);
  for (int i = 0; i < row.count; ++i) {
    Vec3 at = row.start + Vec3(along.x, 0, along.y) * (row.spacing * static_cast<float>(i));
    // Copied for each lamp because transform changes vertices in place, and the next lamp needs
    // the untouched shape.
    Geometry p = one.pole, h = one.head;
    p.transform(row.armYawDegrees, at);
    h.transform(row.armYawDegrees, at);
    poles.append(p);
    heads.append(h);
    // One object per pole keeps each collider's object small for the physics world's lookups.
    SceneObject& pole =
        makePiece(s, row.name + std::to_string(i + 1), "Untagged", layer::kDefault, {at, 0}, &root.transform());
    // The object's origin is at the foot of the pole, hence the half height. The box covers the
    // pole alone; the head has no collider.
    addBox(pole, Vec3(0, row.lamp.height * 0.5f, 0), Vec3(row.lamp.pole, row.lamp.height, row.lamp.pole));
  }
  addVisual(root, poles, m.painted);
  SceneObject& glow = makePiece(s, row.name + "Heads", "Untagged", layer::kDefault, {}, &root.transform());
  addVisual(glow, heads, m.lampGlow, false);
  return root;
}

// Each bale is placed twice, as vertices in the shared mesh and as an object carrying its
// collider. Both must use the same pos, yaw and size, or bikes would hit something other than what
// is drawn.
SceneObject& buildBales(Scene& s, const RoadPieceSettings& road, const BaleRow& row, const WorldMaterials& m,
                        Transform* parent) {
  SceneObject& root = makePiece(s, row.name, "Untagged", layer::kDefault, {}, parent);
  auto samples = samplePath(road.path, 1);
  Geometry all;
  int n = 0;
  // The spacing must be above zero, or d never advances and the loop doesn't end.
  for (float d = 0; d < road.path.length(); d += row.spacing) {
    PathSample p = sampleAt(samples, d);
    if (row.turnsOnly && p.turnSign == 0) continue;
    // On a turn the bales go round its outside.
    float side = row.turnsOnly ? -p.turnSign : 1.0f;
    Vec2 at = p.point + p.right() * (row.offset * side);
    Vec3 pos(at.x, road.strip.baseHeight, at.y);
    float yaw = yawOf(p.direction);
    Geometry bale;
    // Local z runs along the road after the yaw, so size.x is the bale's length along the road and
    // size.z its depth across it. The collider below swaps them the same way.
    bale.addBox(Vec3(0, row.size.y * 0.5f, 0), Vec3(row.size.z, row.size.y, row.size.x), palette::kStraw);
    bale.transform(yaw, pos);
    all.append(bale);
    // Counts placed bales only, so the names stay consecutive where straights are skipped.
    SceneObject& one =
        makePiece(s, row.name + std::to_string(++n), "Untagged", layer::kDefault, {pos, yaw}, &root.transform());
    addBox(one, Vec3(0, row.size.y * 0.5f, 0), Vec3(row.size.z, row.size.y, row.size.x));
  }
  addVisual(root, all, m.painted);
  return root;
}

SceneObject& buildTrees(Scene& s, const std::vector<TreeSpot>& trees, const WorldMaterials& m, Transform* parent) {
  SceneObject& root = makePiece(s, "Trees", "Untagged", layer::kDefault, {}, parent);
  Geometry all;
  for (auto& t : trees) {
    Geometry shape = treeGeometry(t.height, palette::kTrunk, palette::kFoliage);
    shape.transform(t.yawDegrees, t.position);
    all.append(shape);
    // The trunk's collider is a twentieth of the height but at least 0.25 m wide: 0.4 m for a tree
    // of 8 m, 0.25 m for one of 4 m. It covers the lower half of the tree, so the upper half can
    // be passed through.
    float trunk = std::max(0.25f, t.height * 0.05f);
    SceneObject& one = makePiece(s, "Tree", "Untagged", layer::kDefault, {t.position, 0}, &root.transform());
    addBox(one, Vec3(0, t.height * 0.25f, 0), Vec3(trunk, t.height * 0.5f, trunk));
  }
  addVisual(root, all, m.painted);
  return root;
}

}  // namespace content
