// Road paths and world-piece geometry: paths join up, strips cover what they should, faces
// point the right way.

#include <gtest/gtest.h>

#include "content/prefabs/RoadGeometry.h"
#include "content/prefabs/Shapes.h"
#include "content/prefabs/SignLabels.h"
#include "content/prefabs/Terrain.h"

using namespace content;
using engine::Vec2;
using engine::Vec3;

namespace {

// Sum of triangle areas weighted by how much each faces up: positive for upward faces.
float upwardArea(const Geometry& g) {
  float a = 0;
  for (size_t i = 0; i < g.indices.size(); i += 3) {
    Vec3 p0 = g.positions[g.indices[i]], p1 = g.positions[g.indices[i + 1]], p2 = g.positions[g.indices[i + 2]];
    // Half the cross product's y is the triangle's area seen from above, so a downward triangle
    // subtracts instead of adding. One flipped triangle therefore lowers the total by twice its
    // own area.
    a += engine::cross(p1 - p0, p2 - p0).y * 0.5f;
  }
  return a;
}

}  // namespace

TEST(RoadPath, ArcsTurnTheWayTheySayAndEndTangent) {
  struct Case {
    PathPiece piece;
    Vec2 end;
    float endYaw;
  };
  // Starting at the origin heading +z (north).
  const Case cases[] = {
      {PathPiece::straight(10), {0, 10}, 0},
      {PathPiece::right(10, 90), {10, 10}, 90},
      {PathPiece::left(10, 90), {-10, 10}, -90},
      {PathPiece::right(5, 180), {10, 0}, 180},
  };
  for (auto& c : cases) {
    RoadPath p;
    p.pieces = {c.piece};
    PathSample end = pathEnd(p);
    // A path's Vec2 is the ground plane: x is world x and y is world z. A right turn of radius 10
    // has its centre at (10, 0), so a quarter turn ends at (10, 10).
    EXPECT_NEAR(end.point.x, c.end.x, 1e-3f);
    EXPECT_NEAR(end.point.y, c.end.y, 1e-3f);
    // Headings are compared as unit vectors, so -90 and 270 degrees would count as the same
    // direction.
    Vec2 d = yawDirection(c.endYaw);
    EXPECT_NEAR(end.direction.x, d.x, 1e-4f);
    EXPECT_NEAR(end.direction.y, d.y, 1e-4f);
  }
}

TEST(RoadPath, SamplesAreCloseEnoughToFollowTightCurves) {
  RoadPath p;
  p.pieces = {PathPiece::straight(20), PathPiece::left(8, 180), PathPiece::straight(20)};
  auto s = samplePath(p, 4);
  for (size_t i = 1; i < s.size(); ++i) {
    EXPECT_LE(glm::length(s[i].point - s[i - 1].point), 4.01f);
    // Strictly increasing distance also rules out a doubled sample where two pieces join.
    EXPECT_GT(s[i].distance, s[i - 1].distance);
  }
  // The length, 40 + 8 pi or about 65.1 m, is no multiple of the 4 m step, so this shows that the
  // last sample still lands on the path's end.
  EXPECT_NEAR(s.back().distance, p.length(), 1e-3f);
}

TEST(RoadPath, BumpsRiseToTheirHeightAndBack) {
  RoadPath p;
  p.pieces = {PathPiece::straight(100)};
  // The bump climbs from 10 to 15, stays level to 19 and is down again at 25. The probes at 12.5
  // and 22 are halfway along each ramp, where the height is 1.
  p.bumps = {{.at = 10, .rampUp = 5, .top = 4, .rampDown = 6, .height = 2}};
  EXPECT_FLOAT_EQ(bumpHeight(p, 9), 0);
  EXPECT_FLOAT_EQ(bumpHeight(p, 12.5f), 1);
  EXPECT_FLOAT_EQ(bumpHeight(p, 17), 2);
  EXPECT_FLOAT_EQ(bumpHeight(p, 22), 1);
  EXPECT_FLOAT_EQ(bumpHeight(p, 26), 0);
}

TEST(RoadGeometry, StripFacesUpAndCoversItsWidth) {
  RoadPath p;
  p.pieces = {PathPiece::straight(50), PathPiece::right(20, 90)};
  StripSettings strip;
  strip.width = 10;
  auto s = samplePath(p, 4);
  Geometry g = buildStrip(s, strip);
  ASSERT_TRUE(g.valid());
  // In the bend the longer outer side makes up for the shorter inner one, so width times centre
  // line length is the true area: about 10 x 81.4 = 814. Straight edges between samples cut the
  // curve slightly, hence the 1% tolerance.
  float curvedLength = p.length();
  // Every triangle faces up, and the area is close to width x length.
  EXPECT_NEAR(upwardArea(g), strip.width * curvedLength, strip.width * curvedLength * 0.01f);
  for (auto& n : g.normals) EXPECT_GT(n.y, 0.99f);
}

TEST(RoadGeometry, BermsRaiseTheOuterEdgeOnly) {
  RoadPath p;
  p.pieces = {PathPiece::right(25, 180, 20)};
  // Without a blend the bank does not ease in, so the middle sample can be checked against the
  // full 20 degrees.
  p.bankBlendMetres = 0;
  StripSettings strip;
  strip.width = 8;
  strip.baseHeight = 0;
  auto s = samplePath(p, 2);
  const PathSample& mid = s[s.size() / 2];
  // Turning right, the outer edge is on the left.
  EXPECT_NEAR(surfaceHeight(mid, strip, 4), 0, 1e-4f);
  // The tilt pivots on the inner edge, which stays at 0, so the outer edge rises over the whole 8
  // m width, about 2.9 m, and not over half of it.
  EXPECT_NEAR(surfaceHeight(mid, strip, -4), 8 * std::tan(20 * engine::kDeg2Rad), 1e-3f);
}

TEST(RoadGeometry, MarkingsLeaveGapsAndTrims) {
  RoadPath p;
  p.pieces = {PathPiece::straight(100)};
  StripSettings strip;
  MarkingSettings m;
  // A centre line would put vertices around x = 0 inside the gap and spoil the left and right
  // flags below.
  m.centreLine = false;
  m.trimStart = 10;
  m.gaps = {{.from = 40, .to = 60, .side = 1}};
  Geometry g = buildMarkings(samplePath(p, 4), strip, m);
  ASSERT_TRUE(g.valid());
  bool leftInGap = false, rightInGap = false, anyBeforeTrim = false;
  for (auto& v : g.positions) {
    if (v.z < 9.9f) anyBeforeTrim = true;
    // The road runs toward +z, so its right side is x > 0. Staying 1 m inside the gap keeps line
    // ends cut at 40 and 60 from counting.
    if (v.z > 41 && v.z < 59) (v.x > 0 ? rightInGap : leftInGap) = true;
  }
  EXPECT_FALSE(anyBeforeTrim);
  EXPECT_FALSE(rightInGap);
  EXPECT_TRUE(leftInGap);
}

TEST(Shapes, RampSlopeFacesTheRiderAndReachesItsHeight) {
  RampSettings r;
  r.length = 6;
  r.height = 1.5f;
  r.yawDegrees = 90;  // rising toward +x
  Geometry g = rampGeometry(r, engine::Color::white(), engine::Color::white());
  ASSERT_TRUE(g.valid());
  // The geometry comes in the ramp's own frame; the normals point along world x only after this
  // turn.
  g.transform(r.yawDegrees, r.position);
  float top = 0;
  for (auto& v : g.positions) top = std::max(top, v.y);
  EXPECT_NEAR(top, 1.5f, 0.02f);
  // The slope's normal leans back toward the approaching rider (-x).
  bool slopeFound = false;
  // A rise of 1.5 over 6 gives the slope a normal with y near 0.97. The limits leave out upright
  // sides and level faces, and slopeFound keeps the test from passing when nothing matches.
  for (auto& n : g.normals)
    if (n.y > 0.5f && n.y < 0.99f) {
      slopeFound = true;
      EXPECT_LT(n.x, 0);
    }
  EXPECT_TRUE(slopeFound);
}

TEST(Shapes, BoxesFaceOutward) {
  Geometry g;
  g.addBox(Vec3(0), Vec3(2, 4, 6));
  for (size_t i = 0; i < g.indices.size(); i += 3) {
    Vec3 p0 = g.positions[g.indices[i]], p1 = g.positions[g.indices[i + 1]], p2 = g.positions[g.indices[i + 2]];
    // The origin is inside the box, so each triangle's centre also points outward from it. A
    // triangle with no area gives 0 and fails too.
    Vec3 faceNormal = engine::cross(p1 - p0, p2 - p0);
    EXPECT_GT(engine::dot(faceNormal, (p0 + p1 + p2) / 3.0f), 0) << "triangle " << i / 3;
  }
}

TEST(Terrain, FlattenedGroundIsFlatAndHillsReturnAwayFromIt) {
  HillSettings hills;
  hills.halfSize = 200;
  TerrainShape t(hills);
  RoadPath p;
  p.start = {-150, 0};
  p.startYawDegrees = 90;
  p.pieces = {PathPiece::straight(300)};
  t.flattenAlong(samplePath(p, 4), 5, 6, 20);
  // The road spans x from -150 to 150, so the probes stay 10 m clear of its ends. Steps of 7 m
  // against samples every 4 m also test the ground between samples.
  for (float x = -140; x <= 140; x += 7) {
    EXPECT_NEAR(t.height(x, 0), hills.baseHeight, 1e-4f);
    EXPECT_NEAR(t.height(x, 4.5f), hills.baseHeight, 1e-4f);
  }
  // Far from the road the ground is the hills themselves.
  EXPECT_NEAR(t.height(40, 100), t.hillHeight(40, 100), 1e-3f);
  EXPECT_LT(t.maxSlopeDegrees(0, 0, 4), 0.01f);
}

TEST(SignLabels, EachBandCarriesBothLinesOfLettering) {
  std::vector<SignLabel> labels{{"Car Park", "پارکینگ", {0.2f, 0.4f, 0.8f, 1}},
                                {"Portal", "دروازه", {0.5f, 0.2f, 0.6f, 1}}};
  SignLabelStyle style;
  SignLabelSheet sheet = renderSignLabels(labels, style);
  ASSERT_EQ(sheet.bands.size(), 2u);
  ASSERT_EQ(sheet.texture->height, style.bandHeight * 2);
  // White ink on a coloured board: count near-white pixels inside the frame, per half band.
  for (int band = 0; band < 2; ++band)
    for (int half = 0; half < 2; ++half) {
      int ink = 0;
      // Each half starts below the frame and is bandHeight / 2 - border rows high. With a band of
      // 128 and a border of 8, the lower half of band 1 would cover rows 192 to 247.
      int y0 = band * style.bandHeight + style.border + half * (style.bandHeight / 2 - style.border);
      for (int y = y0; y < y0 + style.bandHeight / 2 - style.border; ++y)
        for (int x = style.border + 2; x < style.bandWidth - style.border - 2; ++x) {
          const uint8_t* p = &sheet.texture->pixels[static_cast<size_t>((y * sheet.texture->width + x) * 4)];
          // All three channels must be bright, so a board strong in one colour, such as the 0.8
          // blue, does not count as ink.
          ink += p[0] > 230 && p[1] > 230 && p[2] > 230;
        }
      EXPECT_GT(ink, 200) << "band " << band << (half ? " lower line" : " upper line");
    }
  // Band positions are fractions of the sheet's height, so the second of two bands starts at 0.5.
  EXPECT_FLOAT_EQ(sheet.bands[1].y, 0.5f);
}
