/*
 * Builds the meshes of ramps, buildings, garages, parking bays, pads, signs, loops, stairs, portal
 * frames, street lamps and trees from their settings. Each function works in the piece's own
 * space, with y up and lengths in metres, and returns new geometry without touching shared state.
 * Faces are wound clockwise as seen from their visible side. Results that come in separate parts,
 * such as a sign's frame and face or a lamp's pole and head, let the caller treat each part
 * differently.
 */
#include "content/prefabs/Shapes.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr Vec3 kUp{0, 1, 0};
// Paint and glass sit this far off their surface so they win the depth test.
constexpr float kDecalLift = 0.012f;
// Added along the outward normal, so the glass stands 4 cm in front of the wall face.
constexpr float kWindowInset = 0.04f;

// A rectangle on a wall: `centre` on the face, `n` its outward normal; clockwise from outside.
void addWallRect(Geometry& g, Vec3 centre, Vec3 n, float width, float y0, float y1, Color c) {
  // Points to the right for someone facing the wall from outside: for a normal of +z it is -x. The
  // corner order below depends on this.
  Vec3 t = engine::cross(n, kUp);
  float hw = width * 0.5f;
  Vec3 base = centre + n * kWindowInset;
  g.addQuad(base - t * hw + kUp * y0, base - t * hw + kUp * y1, base + t * hw + kUp * y1, base + t * hw + kUp * y0, n,
            c, Vec2(width, y1 - y0));
}

// A flat painted rectangle on the ground (local x, z), lifted over the surface at `y`.
void addGroundRect(Geometry& g, float x0, float z0, float x1, float z1, float y, Color c) {
  // The corners run clockwise from above only while x0 < x1 and z0 < z1, so callers pass the
  // smaller values first.
  float h = y + kDecalLift;
  g.addQuad(Vec3(x0, h, z0), Vec3(x0, h, z1), Vec3(x1, h, z1), Vec3(x1, h, z0), kUp, c, Vec2(x1 - x0, z1 - z0));
}

}  // namespace

// For a height of 1.5 over a length of 6 this gives about 14 degrees.
float RampSettings::slopeDegrees() const { return std::atan2(height, length) * engine::kRad2Deg; }

Geometry rampGeometry(const RampSettings& r, Color top, Color sides) {
  Geometry g;
  // The profile along z: foot, lip, end of the top, foot of the back.
  std::vector<Vec2> profile{{0, 0}, {r.length, r.height}};
  if (r.topLength > 0) profile.push_back({r.length + r.topLength, r.height});
  float end = r.length + r.topLength;
  if (r.backLength > 0) profile.push_back({end + r.backLength, 0});
  float hw = r.width * 0.5f;
  // Each profile point holds z first and height second. Every segment adds one top face and two
  // side walls down to the ground; where the height is 0, as at the foot, the side wall narrows to
  // a triangle.
  for (size_t i = 1; i < profile.size(); ++i) {
    Vec2 a = profile[i - 1], b = profile[i];
    g.addQuad(Vec3(-hw, a.y, a.x), Vec3(-hw, b.y, b.x), Vec3(hw, b.y, b.x), Vec3(hw, a.y, a.x), top,
              Vec2(r.width, glm::length(b - a)));
    g.addQuad(Vec3(hw, 0, a.x), Vec3(hw, a.y, a.x), Vec3(hw, b.y, b.x), Vec3(hw, 0, b.x), Vec3(1, 0, 0), sides);
    g.addQuad(Vec3(-hw, 0, b.x), Vec3(-hw, b.y, b.x), Vec3(-hw, a.y, a.x), Vec3(-hw, 0, a.x), Vec3(-1, 0, 0), sides);
  }
  // Without a back slope the ramp ends in a drop, which this upright wall closes.
  if (r.backLength <= 0)
    g.addQuad(Vec3(hw, 0, end), Vec3(hw, r.height, end), Vec3(-hw, r.height, end), Vec3(-hw, 0, end), Vec3(0, 0, 1),
              sides);
  // Planks: darker seams across the slope every plank width.
  constexpr float kPlank = 0.5f;
  constexpr float kSeam = 0.04f;
  float slopeLen = std::hypot(r.length, r.height);
  // At right angles to the slope direction (0, height, length), since the two products cancel.
  Vec3 n = engine::normalized(Vec3(0, r.length, -r.height));
  // Here s is measured along the slope, not along the ground. On a ramp 4 long and 3 high the
  // slope is 5, so the first seam at 0.5 sits at z = 0.4, y = 0.3. Stopping 5 cm short keeps the 4
  // cm seam from running past the lip.
  for (float s = kPlank; s < slopeLen - 0.05f; s += kPlank) {
    float z = s / slopeLen * r.length, y = s / slopeLen * r.height;
    float z1 = (s + kSeam) / slopeLen * r.length, y1 = (s + kSeam) / slopeLen * r.height;
    // Lifts the seams 8 mm off the slope so they do not flicker against the top face.
    Vec3 off = n * 0.008f;
    g.addQuad(Vec3(-hw, y, z) + off, Vec3(-hw, y1, z1) + off, Vec3(hw, y1, z1) + off, Vec3(hw, y, z) + off, n, sides);
  }
  return g;
}

Geometry buildingGeometry(const BuildingSettings& b, Color roof, Color glass) {
  Geometry g;
  constexpr float kParapetHeight = 0.8f;
  constexpr float kParapetThickness = 0.35f;
  constexpr float kRoofLift = 0.02f;
  Vec2 half = b.size * 0.5f;
  g.addBox(Vec3(0, b.height * 0.5f, 0), Vec3(b.size.x, b.height, b.size.y), b.wallColor);
  // The roof sheet lies 2 cm above the top of the main box, because two faces at the same height
  // would fight in the depth test.
  g.addQuad(Vec3(-half.x, b.height + kRoofLift, -half.y), Vec3(-half.x, b.height + kRoofLift, half.y),
            Vec3(half.x, b.height + kRoofLift, half.y), Vec3(half.x, b.height + kRoofLift, -half.y), kUp, roof);
  float py = b.height + kParapetHeight * 0.5f;
  // The four parapet walls are moved in by half their thickness, so their outer faces are flush
  // with the walls below.
  g.addBox(Vec3(0, py, half.y - kParapetThickness * 0.5f), Vec3(b.size.x, kParapetHeight, kParapetThickness),
           b.wallColor);
  g.addBox(Vec3(0, py, -half.y + kParapetThickness * 0.5f), Vec3(b.size.x, kParapetHeight, kParapetThickness),
           b.wallColor);
  g.addBox(Vec3(half.x - kParapetThickness * 0.5f, py, 0), Vec3(kParapetThickness, kParapetHeight, b.size.y),
           b.wallColor);
  g.addBox(Vec3(-half.x + kParapetThickness * 0.5f, py, 0), Vec3(kParapetThickness, kParapetHeight, b.size.y),
           b.wallColor);

  // Windows on every face, one row per floor; the ground floor gets a wide shop front.
  struct Face {
    Vec3 centre;
    Vec3 normal;
    float width;
  };
  Face faces[] = {{{0, 0, half.y}, {0, 0, 1}, b.size.x},
                  {{0, 0, -half.y}, {0, 0, -1}, b.size.x},
                  {{half.x, 0, 0}, {1, 0, 0}, b.size.y},
                  {{-half.x, 0, 0}, {-1, 0, 0}, b.size.y}};
  constexpr float kSillHeight = 0.9f;
  constexpr float kWindowHeight = 1.5f;
  constexpr float kShopFrontHeight = 2.3f;
  constexpr float kShopFrontMargin = 1.5f;
  // Part floors are dropped, so a height of 10 with floors of 3 counts as 3, and even a low
  // building has one.
  int floors = std::max(1, static_cast<int>(b.height / b.floorHeight));
  for (auto& f : faces) {
    Vec3 t = engine::cross(f.normal, kUp);
    // The shop front leaves 1.5 m free at each end, so a face has to be wider than 3 m to have
    // room for it.
    addWallRect(g, f.centre, f.normal, f.width - 2 * kShopFrontMargin, 0.3f, kShopFrontHeight, glass);
    int columns = std::max(1, static_cast<int>((f.width - 1.0f) / b.windowSpacing));
    // Centres the columns on the face. A 12 m face with 2.5 m spacing gets 4 columns, at -3.75,
    // -1.25, 1.25 and 3.75.
    float first = -static_cast<float>(columns - 1) * 0.5f * b.windowSpacing;
    for (int fl = 1; fl < floors; ++fl) {
      float y0 = static_cast<float>(fl) * b.floorHeight + kSillHeight;
      // Skips windows whose top would come within 30 cm of the wall's top. With height 5 and
      // floors of 2.5 the upper window would end at 4.9, above the limit of 4.7. Higher floors
      // could not fit either, hence break.
      if (y0 + kWindowHeight > b.height - 0.3f) break;
      for (int c = 0; c < columns; ++c)
        addWallRect(g, f.centre + t * (first + static_cast<float>(c) * b.windowSpacing), f.normal, b.windowWidth, y0,
                    y0 + kWindowHeight, glass);
    }
  }
  return g;
}

GarageParts garageGeometry(const GarageSettings& s, Color roof, Color trim) {
  GarageParts parts;
  float w = s.size.x, h = s.size.y, d = s.size.z, t = s.wallThickness;
  constexpr float kFloorThickness = 0.2f;
  constexpr float kRoofThickness = 0.3f;
  constexpr float kRoofOverhang = 0.8f;
  constexpr float kBandHeight = 0.7f;
  // There is no box at +z, which leaves the front open. The roof is flush with the back wall and
  // reaches 0.8 m past the front, because its centre is shifted by half the overhang.
  parts.boxes = {
      {{0, kFloorThickness * 0.5f, 0}, {w, kFloorThickness, d}},  // floor
      {{0, h * 0.5f, -d * 0.5f + t * 0.5f}, {w, h, t}},           // back wall
      {{-w * 0.5f + t * 0.5f, h * 0.5f, 0}, {t, h, d}},           // left wall
      {{w * 0.5f - t * 0.5f, h * 0.5f, 0}, {t, h, d}},            // right wall
      {{0, h + kRoofThickness * 0.5f, kRoofOverhang * 0.5f}, {w + 0.4f, kRoofThickness, d + kRoofOverhang}},  // roof
  };
  for (size_t i = 0; i < parts.boxes.size(); ++i) {
    auto [c, size] = parts.boxes[i];
    // Colours go by position in the list, 0 for the floor and 4 for the roof, so reordering the
    // boxes or inserting one means changing these numbers. The band below is added to the mesh
    // only and is not in parts.boxes.
    parts.walls.addBox(c, size, i == 4 ? roof : (i == 0 ? trim : s.wallColor));
  }
  // A coloured band over the opening marks the garage from the lot.
  parts.walls.addBox(Vec3(0, h - kBandHeight * 0.5f, d * 0.5f + kRoofOverhang - 0.1f),
                     Vec3(w + 0.4f, kBandHeight, 0.2f), Color{0.75f, 0.22f, 0.16f, 1});
  return parts;
}

Geometry parkingSpotGeometry(const ParkingSpotSettings& s, Color paint) {
  Geometry g;
  float hw = s.size.x * 0.5f, hl = s.size.y * 0.5f, lw = s.lineWidth;
  // The side lines are centred on the bay's edges, so bays placed side by side at a pitch of
  // size.x share a line. The end at +z stays open.
  addGroundRect(g, -hw - lw * 0.5f, -hl, -hw + lw * 0.5f, hl, 0, paint);  // left line
  addGroundRect(g, hw - lw * 0.5f, -hl, hw + lw * 0.5f, hl, 0, paint);    // right line
  addGroundRect(g, -hw, -hl, hw, -hl + lw, 0, paint);                     // back line
  // An arrow in the bay shows which way a parked bike faces.
  constexpr float kArrowLength = 1.2f;
  constexpr float kArrowWidth = 0.18f;
  addGroundRect(g, -kArrowWidth * 0.5f, -kArrowLength * 0.5f, kArrowWidth * 0.5f, kArrowLength * 0.5f, 0, paint);
  float tipZ = kArrowLength * 0.5f;
  // The head overlaps the shaft: its base is at z = 0.15 and its tip at 0.75, while the shaft ends
  // at 0.6.
  Vec3 a(-0.45f, kDecalLift, tipZ - 0.45f), b(0, kDecalLift, tipZ + 0.15f), c(0.45f, kDecalLift, tipZ - 0.45f);
  uint32_t i0 = g.addVertex(a, kUp, Vec2(0, 0), paint), i1 = g.addVertex(b, kUp, Vec2(0.5f, 1), paint),
           i2 = g.addVertex(c, kUp, Vec2(1, 0), paint);
  g.addTriangle(i0, i1, i2);
  return g;
}

Geometry padGeometry(const PadSettings& p, Color surface) {
  Geometry g;
  // The box hangs down from p.top: a top of 0.1 and a depth of 0.5 fill the space from -0.4 to
  // 0.1.
  g.addBox(Vec3(0, p.top - p.depth * 0.5f, 0), Vec3(p.size.x, p.depth, p.size.y), surface);
  return g;
}

Geometry padBorderGeometry(const PadSettings& p, Color paint) {
  Geometry g;
  if (p.borderWidth <= 0) return g;
  float hx = p.size.x * 0.5f - 0.3f, hz = p.size.y * 0.5f - 0.3f, b = p.borderWidth;
  addGroundRect(g, -hx, -hz, hx, -hz + b, p.top, paint);
  addGroundRect(g, -hx, hz - b, hx, hz, p.top, paint);
  // The last two strips fit between the first two, so no corner is painted twice.
  addGroundRect(g, -hx, -hz + b, -hx + b, hz - b, p.top, paint);
  addGroundRect(g, hx - b, -hz + b, hx, hz - b, p.top, paint);
  return g;
}

SignpostParts signpostGeometry(const SignpostSettings& s, Color post, Color frame, Vec4 band) {
  SignpostParts parts;
  Geometry& g = parts.frame;
  constexpr float kPost = 0.14f;
  constexpr float kBoard = 0.08f;
  constexpr float kFrame = 0.12f;
  float top = s.boardHeight + s.boardSize.y;
  float px = s.boardSize.x * 0.5f - 0.35f;
  // The posts stand behind the board and reach 1 cm into its back, so no gap shows between them,
  // and their fronts stay hidden behind the sign's face.
  g.addBox(Vec3(-px, top * 0.5f, -0.1f), Vec3(kPost, top, kPost), post);
  g.addBox(Vec3(px, top * 0.5f, -0.1f), Vec3(kPost, top, kPost), post);
  g.addBox(Vec3(0, s.boardHeight + s.boardSize.y * 0.5f, 0),
           Vec3(s.boardSize.x + 2 * kFrame, s.boardSize.y + 2 * kFrame, kBoard), frame);
  // The face, seen from +z: its left edge is at +x.
  float hw = s.boardSize.x * 0.5f, y0 = s.boardHeight, y1 = s.boardHeight + s.boardSize.y;
  // The lettering floats 1 cm in front of the board so that it is not lost in the depth test.
  float z = kBoard * 0.5f + 0.01f;
  Vec3 n(0, 0, 1);
  Geometry& f = parts.face;
  // band holds left u, top v, right u and bottom v. The reader's left is at +x, so band.x goes
  // with +hw; swapping them would mirror the lettering.
  uint32_t a = f.addVertex(Vec3(hw, y0, z), n, Vec2(band.x, band.w));
  uint32_t b = f.addVertex(Vec3(hw, y1, z), n, Vec2(band.x, band.y));
  uint32_t c = f.addVertex(Vec3(-hw, y1, z), n, Vec2(band.z, band.y));
  uint32_t d = f.addVertex(Vec3(-hw, y0, z), n, Vec2(band.z, band.w));
  f.addTriangle(a, b, c);
  f.addTriangle(a, c, d);
  return parts;
}

Geometry loopGeometry(const LoopSettings& l, Color surface, Color underside) {
  Geometry g;
  float hw = l.width * 0.5f;
  // The loop drifts sideways by this much over one turn, so the exit clears the entry by half a
  // metre. At width 4 the entry covers x from -2 to 2 and the exit 2.5 to 6.5.
  float shift = l.width + 0.5f;
  int n = std::max(8, l.segments);
  uint32_t prev[4] = {0, 0, 0, 0};
  // One ring more than there are segments: the last has the angle of the first but lies shifted
  // along x, so it cannot reuse the first ring's vertices.
  for (int i = 0; i <= n; ++i) {
    float th = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    float x = shift * static_cast<float>(i) / static_cast<float>(n);
    Vec3 c(x, l.radius * (1 - std::cos(th)), l.radius * std::sin(th));
    // Points from the track to the loop's axis: straight up at the start, straight down at the top
    // where th is pi. It is the normal of the riding side, and its opposite gives the underside.
    Vec3 inward(0, std::cos(th), -std::sin(th));
    Vec3 outer = c - inward * l.thickness;
    uint32_t cur[4] = {g.addVertex(c + Vec3(-hw, 0, 0), inward, Vec2(0, th), surface),
                       g.addVertex(c + Vec3(hw, 0, 0), inward, Vec2(1, th), surface),
                       g.addVertex(outer + Vec3(-hw, 0, 0), -inward, Vec2(0, th), underside),
                       g.addVertex(outer + Vec3(hw, 0, 0), -inward, Vec2(1, th), underside)};
    if (i > 0) {
      // The riding surface, clockwise seen from the loop's centre.
      g.addTriangle(prev[0], cur[0], cur[1]);
      g.addTriangle(prev[0], cur[1], prev[1]);
      // The underside, clockwise seen from outside.
      g.addTriangle(prev[2], cur[3], cur[2]);
      g.addTriangle(prev[2], prev[3], cur[3]);
    }
    for (int k = 0; k < 4; ++k) prev[k] = cur[k];
  }
  return g;
}

Geometry stairsGeometry(const StairsSettings& s, Color color) {
  Geometry g;
  for (int i = 0; i < s.steps; ++i) {
    // Every step is a solid block from the ground to its own top. With a riser of 0.2 and a tread
    // of 0.3, the third is 0.6 high and centred at z = 0.75.
    float h = s.riser * static_cast<float>(i + 1);
    g.addBox(Vec3(0, h * 0.5f, (static_cast<float>(i) + 0.5f) * s.tread), Vec3(s.width, h, s.tread), color);
  }
  float run = s.tread * static_cast<float>(s.steps);
  float h = s.totalHeight();
  g.addBox(Vec3(0, h * 0.5f, run + s.landing.y * 0.5f), Vec3(s.landing.x, h, s.landing.y), color);
  return g;
}

Geometry portalFrameGeometry(const PortalFrameSettings& p, Color stone) {
  Geometry g;
  // Sets the pillars' inner faces exactly innerWidth apart: for an opening of 4 and pillars of 1
  // the centres are at 2.5 and the pillars run from 2 to 3.
  float px = (p.innerWidth + p.pillar) * 0.5f;
  g.addBox(Vec3(-px, p.innerHeight * 0.5f, 0), Vec3(p.pillar, p.innerHeight, p.pillar), stone);
  g.addBox(Vec3(px, p.innerHeight * 0.5f, 0), Vec3(p.pillar, p.innerHeight, p.pillar), stone);
  // The lintel rests on both pillars and is 1.2 times as deep, so its front and back stand out
  // from theirs.
  g.addBox(Vec3(0, p.innerHeight + p.pillar * 0.5f, 0), Vec3(p.innerWidth + 2 * p.pillar, p.pillar, p.pillar * 1.2f),
           stone);
  return g;
}

StreetLampParts streetLampGeometry(const StreetLampSettings& s, Color metal, Color glass) {
  StreetLampParts parts;
  constexpr float kArm = 0.1f;
  constexpr Vec3 kHead{0.5f, 0.18f, 0.8f};
  parts.pole.addBox(Vec3(0, s.height * 0.5f, 0), Vec3(s.pole, s.height, s.pole), metal);
  // The extra s.pole of length carries the arm through the pole to its back face. The head then
  // hangs from the arm's underside, with its outer end at s.reach.
  parts.pole.addBox(Vec3(0, s.height, s.reach * 0.5f), Vec3(kArm, kArm, s.reach + s.pole), metal);
  parts.head.addBox(Vec3(0, s.height - kHead.y * 0.5f - kArm * 0.5f, s.reach - kHead.z * 0.5f), kHead, glass);
  return parts;
}

Geometry treeGeometry(float height, Color trunk, Color foliage) {
  Geometry g;
  constexpr int kSides = 7;
  float trunkHeight = height * 0.35f;
  float trunkWidth = std::max(0.25f, height * 0.05f);
  g.addBox(Vec3(0, trunkHeight * 0.5f, 0), Vec3(trunkWidth, trunkHeight, trunkWidth), trunk);
  // The parts add up to the given height. For a 10 m tree the trunk is 3.5 m, the lower cone
  // starts at 2.8 and hides the trunk's top, and the upper one runs from 5.8 to 10.
  g.addCone(Vec3(0, trunkHeight * 0.8f, 0), height * 0.28f, height * 0.5f, kSides, foliage);
  Color lighter = foliage * 1.15f;
  // Brightening multiplies the colour as a whole, so alpha is set back to opaque.
  lighter.a = 1;
  g.addCone(Vec3(0, trunkHeight * 0.8f + height * 0.3f, 0), height * 0.2f, height * 0.42f, kSides, lighter);
  return g;
}

}  // namespace content
