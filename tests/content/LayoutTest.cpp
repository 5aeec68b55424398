// The Hub's layout as authored: the ring road closes, the straight is long enough for top speed,
// bays lie apart on flat ground, roads run on flat ground, nothing leaves the world.

#include <gtest/gtest.h>

#include "content/hub/HubLayout.h"

using namespace content;
using engine::Vec2;
using engine::Vec3;

namespace {

// A motorbike is about 2.2 m long and 0.8 m wide; bays must keep parked bikes clear of each other.
constexpr float kBikeClearance = 3;
// Below this a parked bike does not roll away and a road reads as flat.
constexpr float kFlatDegrees = 1;

struct Box2 {
  Vec2 lo, hi;
  bool overlaps(const Box2& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

Box2 boxOf(const PadSettings& p) {
  // Every pad of the Hub is axis-aligned or turned by a right angle.
  Vec2 h = p.size * 0.5f;
  if (std::fmod(std::abs(p.yawDegrees), 180.0f) > 45) h = Vec2(h.y, h.x);
  return {p.centre - h, p.centre + h};
}

}  // namespace

TEST(HubLayout, RingRoadClosesOnItselfAndHasTheLongStraight) {
  const HubLayout& L = hubLayout();
  PathSample end = pathEnd(L.ringRoad.path);
  EXPECT_NEAR(end.point.x, L.ringRoad.path.start.x, 0.01f);
  EXPECT_NEAR(end.point.y, L.ringRoad.path.start.y, 0.01f);
  Vec2 d0 = yawDirection(L.ringRoad.path.startYawDegrees);
  EXPECT_GT(glm::dot(end.direction, d0), 0.9999f);
  // Top speed needs a straight of about 600 m.
  ASSERT_FALSE(L.ringRoad.path.pieces.empty());
  EXPECT_EQ(L.ringRoad.path.pieces.front().radius, 0);
  EXPECT_GE(L.ringRoad.path.pieces.front().length, 600);
  // Curves of several radii.
  std::vector<float> radii;
  for (auto& p : L.ringRoad.path.pieces)
    if (p.radius > 0 && std::find(radii.begin(), radii.end(), p.radius) == radii.end()) radii.push_back(p.radius);
  EXPECT_GE(radii.size(), 3u);
}

TEST(HubLayout, DirtTrackClosesAndHasJumpsAndBerms) {
  const HubLayout& L = hubLayout();
  PathSample end = pathEnd(L.dirtTrack.path);
  EXPECT_NEAR(glm::length(end.point - L.dirtTrack.path.start), 0, 0.01f);
  EXPECT_GE(L.dirtTrack.path.bumps.size(), 2u);
  int berms = 0;
  for (auto& p : L.dirtTrack.path.pieces) berms += p.bankDegrees > 0;
  EXPECT_GE(berms, 2);
}

TEST(HubLayout, ParkingSpotsLieApartOnFlatGroundFacingTheSameWay) {
  const HubLayout& L = hubLayout();
  TerrainShape terrain = hubTerrain(L);
  ASSERT_EQ(L.parkingSpots.size(), 5u);
  for (size_t i = 0; i < L.parkingSpots.size(); ++i) {
    const auto& s = L.parkingSpots[i];
    EXPECT_EQ(s.name, "ParkingSpot" + std::to_string(i + 1));
    EXPECT_LT(terrain.maxSlopeDegrees(s.position.x, s.position.z, 4), kFlatDegrees) << s.name;
    // The bay stands on its lot's surface, above the ground.
    EXPECT_GE(s.position.y, terrain.height(s.position.x, s.position.z)) << s.name;
    for (size_t j = i + 1; j < L.parkingSpots.size(); ++j)
      EXPECT_GE(glm::distance(s.position, L.parkingSpots[j].position), kBikeClearance) << s.name;
    EXPECT_EQ(s.yawDegrees, L.parkingSpots[0].yawDegrees);
  }
}

TEST(HubLayout, RoadsRunOnFlatGround) {
  const HubLayout& L = hubLayout();
  TerrainShape terrain = hubTerrain(L);
  std::vector<const RoadPieceSettings*> roads{&L.ringRoad, &L.dirtTrack};
  for (auto& r : L.streets) roads.push_back(&r);
  for (auto* r : roads) {
    float half = r->strip.width * 0.5f;
    for (auto& s : samplePath(r->path, 8)) {
      for (float off : {-half, 0.0f, half}) {
        Vec2 p = s.point + s.right() * off;
        ASSERT_LT(terrain.maxSlopeDegrees(p.x, p.y, 0), kFlatDegrees) << r->name << " at " << s.distance;
        // The surface is never under the ground.
        ASSERT_LE(terrain.height(p.x, p.y), r->strip.baseHeight) << r->name << " at " << s.distance;
      }
    }
  }
}

TEST(HubLayout, EverythingStaysInsideTheBoundary) {
  const HubLayout& L = hubLayout();
  float limit = L.worldHalfSize - 5;
  auto inside = [&](Vec2 p) { return std::abs(p.x) < limit && std::abs(p.y) < limit; };
  for (auto* r : {&L.ringRoad, &L.dirtTrack})
    for (auto& s : samplePath(r->path, 8)) {
      EXPECT_TRUE(inside(s.point + s.right() * (r->strip.width * 0.5f))) << r->name;
      EXPECT_TRUE(inside(s.point - s.right() * (r->strip.width * 0.5f))) << r->name;
    }
  for (auto& a : L.reservedAreas) {
    Box2 b = boxOf(a.pad);
    EXPECT_TRUE(inside(b.lo) && inside(b.hi)) << a.name;
  }
  for (auto& v : L.viewpoints) EXPECT_LT(std::abs(v.position.y), 200) << v.name;
}

TEST(HubLayout, ReservedAreasAndPadsKeepOffEachOtherAndTheRoads) {
  const HubLayout& L = hubLayout();
  std::vector<std::pair<std::string, Box2>> boxes;
  for (auto& a : L.reservedAreas) boxes.push_back({a.name, boxOf(a.pad)});
  for (auto& p : L.pads) boxes.push_back({p.name, boxOf(p)});
  boxes.push_back({"DirtArena", boxOf(L.dirtArena)});
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].second.overlaps(boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
  // No pad lies on the ring road (the lot may touch a street, not the ring).
  auto ring = samplePath(L.ringRoad.path, 4);
  for (auto& [name, b] : boxes)
    for (float x = b.lo.x; x <= b.hi.x; x += 2)
      for (float z = b.lo.y; z <= b.hi.y; z += 2)
        ASSERT_GT(distanceToSamples(ring, {x, z}), L.ringRoad.strip.width * 0.5f) << name;
  // Every reserved area the later features need is there.
  for (auto* name : {"ShootingRange", "CarPark", "WaterPit", "TrampolineArea", "Portal"}) {
    bool found = false;
    for (auto& a : L.reservedAreas) found |= a.name == name;
    EXPECT_TRUE(found) << name;
  }
}

TEST(HubLayout, BuildingsStandOffTheStreets) {
  const HubLayout& L = hubLayout();
  std::vector<std::vector<PathSample>> lines{samplePath(L.ringRoad.path, 4)};
  for (auto& s : L.streets) lines.push_back(samplePath(s.path, 4));
  for (auto& b : L.buildings) {
    Vec2 h = b.size * 0.5f;
    for (float x = -h.x; x <= h.x; x += 1)
      for (float z = -h.y; z <= h.y; z += 1)
        for (auto& line : lines) ASSERT_GT(distanceToSamples(line, b.centre + Vec2(x, z)), 5.5f) << b.name;
  }
}
