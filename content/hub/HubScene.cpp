// The Hub: places every piece of the authored layout in the scene.

#include "content/hub/HubScene.h"

#include <cmath>
#include <limits>

#include "content/debug/DebugOverlay.h"
#include "content/debug/FreeFlyCamera.h"
#include "content/hub/HubAttractions.h"
#include "content/hub/HubLayout.h"
#include "content/prefabs/Palette.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/SignLabels.h"
#include "content/prefabs/WorldPiece.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "game/motorbike/Skidmarks.h"

namespace content {

using namespace engine;

void addDaylight(Scene& s) {
  RenderSettings& env = RenderWorld::of(s).settings;
  env.skyTop = {0.26f, 0.47f, 0.82f, 1};
  env.skyHorizon = {0.74f, 0.83f, 0.93f, 1};
  env.fogColor = {0.74f, 0.82f, 0.90f, 1};
  // Below the horizon the sky fades into the haze, so the land's far rim never shows an edge.
  env.groundColor = {0.56f, 0.61f, 0.64f, 1};
  env.fogDensity = 0.0028f;
  env.shadowDistance = 110;
  SceneObject& sun = s.createObject("Sun");
  sun.transform().setRotation(euler(48, 55, 0));
  Light& light = sun.addComponent<Light>();
  light.type = LightType::Directional;
  light.color = {1, 0.96f, 0.88f, 1};
  light.intensity = 1.15f;
  light.shadows = true;
}

namespace {

// Where along `samples` a point lies (metres from the start), and on which side.
std::pair<float, int> locate(const std::vector<PathSample>& samples, Vec2 p) {
  float best = std::numeric_limits<float>::max(), at = 0;
  int side = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    Vec2 a = samples[i - 1].point, b = samples[i].point, ab = b - a;
    float t = clamp01(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f));
    Vec2 q = a + ab * t;
    float d = glm::length(p - q);
    if (d < best) {
      best = d;
      at = samples[i - 1].distance + (samples[i].distance - samples[i - 1].distance) * t;
      side = glm::dot(p - q, rightOf(samples[i - 1].direction)) >= 0 ? 1 : -1;
    }
  }
  return {at, side};
}

// Opens the edge line of `road` where a street's end meets it.
void openJunction(RoadPieceSettings& road, const RoadPieceSettings& street, bool atStart) {
  auto roadSamples = samplePath(road.path, road.sampleSpacing);
  auto streetSamples = samplePath(street.path, street.sampleSpacing);
  const PathSample& end = atStart ? streetSamples.front() : streetSamples.back();
  if (distanceToSamples(roadSamples, end.point) > road.strip.width * 0.5f) return;
  // The side is where the street comes from: a little way back along it.
  Vec2 inward = end.point + (atStart ? end.direction : -end.direction) * road.strip.width;
  auto [at, side] = locate(roadSamples, inward);
  float half = street.strip.width * 0.5f + 0.5f;
  road.markings.gaps.push_back({at - half, at + half, side});
}

std::vector<TreeSpot> scatterTrees(const HubLayout& L, const TerrainShape& terrain) {
  constexpr float kOpenGround = 0.25f;  // flatness below this reads as open hillside
  constexpr float kEdgeMargin = 10;     // metres kept from the boundary
  std::vector<TreeSpot> out;
  uint32_t state = L.trees.seed;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  float span = L.terrain.halfSize - kEdgeMargin;  // the rim outside the walls too
  for (int tries = 0; tries < L.trees.count * 20 && static_cast<int>(out.size()) < L.trees.count; ++tries) {
    float x = (next() * 2 - 1) * span, z = (next() * 2 - 1) * span;
    float height = L.trees.minHeight + (L.trees.maxHeight - L.trees.minHeight) * next();
    float yaw = next() * 360;
    if (terrain.flatness(x, z) > kOpenGround) continue;
    // Trees stand inside the walls or on the rim beyond them, never in the wall line itself.
    float edge = std::max(std::abs(x), std::abs(z));
    if (std::abs(edge - L.worldHalfSize) < kEdgeMargin) continue;
    bool crowded = false;
    for (auto& t : out) crowded |= glm::length(Vec2(t.position.x - x, t.position.z - z)) < L.trees.clearance;
    if (crowded) continue;
    // Sunk a little so the trunk never floats on a slope.
    out.push_back({Vec3(x, terrain.height(x, z) - 0.3f, z), height, yaw});
  }
  return out;
}

// Puts a finished piece under a group object without moving it.
void group(SceneObject& piece, SceneObject& parent) { piece.transform().setParent(&parent.transform(), true); }

SceneObject& marker(Scene& s, const std::string& name, Vec3 position, float yaw, Transform* parent = nullptr) {
  return makePiece(s, name, "Untagged", layer::kDefault, {position, yaw}, parent);
}

}  // namespace

void buildHub(Scene& s) {
  const HubLayout& L = hubLayout();
  WorldMaterials m = WorldMaterials::make();
  addDaylight(s);

  TerrainShape terrain = hubTerrain(L);
  buildTerrain(s, terrain, surface::kGrass, m);
  buildBoundaryWalls(s, L.worldHalfSize, L.boundaryHeight);
  buildBoundaryFence(s, terrain, L.worldHalfSize, m);

  // Roads: the ring road's edge lines open where the streets join it.
  RoadPieceSettings ring = L.ringRoad;
  std::vector<RoadPieceSettings> streets = L.streets;
  for (size_t i = 0; i < streets.size(); ++i) {
    openJunction(ring, streets[i], true);
    openJunction(ring, streets[i], false);
    for (size_t j = 0; j < streets.size(); ++j)
      if (i != j) {
        openJunction(streets[j], streets[i], true);
        openJunction(streets[j], streets[i], false);
      }
  }
  SceneObject& roads = s.createObject("Roads");
  buildRoadPiece(s, ring, m, &roads.transform());
  for (auto& st : streets) buildRoadPiece(s, st, m, &roads.transform());
  for (auto& w : L.sidewalks) buildRoadPiece(s, w, m, &roads.transform());
  const PathPiece& straight = L.ringRoad.path.pieces.front();
  Vec2 a = L.ringRoad.path.start, dir = yawDirection(L.ringRoad.path.startYawDegrees);
  Vec2 b = a + dir * straight.length;
  marker(s, "LongStraightStart", Vec3(a.x, L.ringRoad.strip.baseHeight, a.y), L.ringRoad.path.startYawDegrees);
  marker(s, "LongStraightEnd", Vec3(b.x, L.ringRoad.strip.baseHeight, b.y), L.ringRoad.path.startYawDegrees);

  // The dirt track on its dusty ground.
  buildPad(s, L.dirtArena, m);
  buildRoadPiece(s, L.dirtTrack, m);
  buildBales(s, L.dirtTrack, L.dirtTrackBales, m);

  // Paved ground and stunt pieces.
  for (auto& p : L.pads) buildPad(s, p, m);
  SceneObject& ramps = s.createObject("Ramps");
  for (auto& r : L.ramps) buildRamp(s, r, m, &ramps.transform());
  buildLoop(s, L.loop, m);
  buildStairs(s, L.stairs, m);
  buildStairs(s, L.slideStairs, m);
  // The middle of the landing at the top of the stairs: the goal of the on-foot walk-through.
  const StairsSettings& st = L.stairs;
  const float toLanding = st.tread * static_cast<float>(st.steps) + st.landing.y * 0.5f;
  const Vec2 along = yawDirection(st.yawDegrees);
  marker(s, kWalkMarkName, st.position + Vec3(along.x, 0, along.y) * toLanding + Vec3(0, st.totalHeight(), 0),
         st.yawDegrees);

  // The town block and the garage.
  SceneObject& town = s.createObject("Town");
  for (auto& b : L.buildings) buildBuilding(s, b, m, &town.transform());
  buildGarage(s, L.garage, m);

  // The parking row: bays for the five motorbikes, and where the player starts.
  SceneObject& row = s.createObject("ParkingRow");
  for (auto& p : L.parkingSpots) buildParkingSpot(s, p, m, &row.transform());
  marker(s, L.spawn.name, L.spawn.position, L.spawn.yawDegrees);

  // Reserved areas, each an object at its centre with its ground and lettered sign.
  std::vector<SignLabel> labels;
  for (auto& a : L.reservedAreas) labels.push_back({a.sign.english, a.sign.farsi, a.sign.boardColor});
  for (auto& sg : L.signs) labels.push_back({sg.english, sg.farsi, sg.boardColor});
  SignLabelSheet lettering = renderSignLabels(labels);
  m.signFaces = Material::make(Color::white(), "SignFaces");
  m.signFaces->setTexture(lettering.texture);
  for (size_t i = 0; i < L.reservedAreas.size(); ++i) {
    const ReservedAreaSettings& a = L.reservedAreas[i];
    SceneObject& root = marker(s, a.name, Vec3(a.pad.centre.x, a.pad.top, a.pad.centre.y), a.pad.yawDegrees);
    group(buildPad(s, a.pad, m), root);
    group(buildSignpost(s, a.sign, m, lettering.bands[i]), root);
    if (a.name == "Portal") group(buildPortalFrame(s, L.portalFrame, m), root);
  }
  SceneObject& signs = s.createObject("Signs");
  for (size_t i = 0; i < L.signs.size(); ++i)
    buildSignpost(s, L.signs[i], m, lettering.bands[L.reservedAreas.size() + i], &signs.transform());

  for (auto& z : L.zones) buildZone(s, z, m);
  buildHubAttractions(s, L, m);
  for (auto& row : L.lamps) buildLampRow(s, row, m, &town.transform());
  buildTrees(s, scatterTrees(L, terrain), m);

  // The skid-mark store the bikes' wheels look for. Nothing draws marks yet, so it carries no
  // mesh renderer to keep out of the scenery's batches.
  s.createObject("Skidmarks").addComponent<game::Skidmarks>();

  // The debug camera shows the world from the spawn until a game camera exists.
  SceneObject& cam = s.createObject("DebugCamera");
  Camera& camera = cam.addComponent<Camera>();
  // Past this the haze hides everything anyway; culling it saves the fill.
  camera.farClipPlane = 750;
  auto& fly = cam.addComponent<FreeFlyCamera>();
  for (auto& v : L.viewpoints) fly.viewpoints.push_back({v.name, v.position, v.yawDegrees, v.pitchDegrees});
  const Viewpoint& first = L.viewpoints.front();
  cam.transform().setPosition(first.position);
  cam.transform().setRotation(euler(first.pitchDegrees, first.yawDegrees, 0));
  fly.yaw = first.yawDegrees;
  fly.pitch = first.pitchDegrees;
  addDebugOverlay(s);
}

}  // namespace content
