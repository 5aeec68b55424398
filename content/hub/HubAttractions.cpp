#include "content/hub/HubAttractions.h"

#include <string>

#include "content/character/PlayerCharacter.h"
#include "content/hub/Bouncer.h"
#include "content/prefabs/Palette.h"
#include "content/prefabs/WorldPiece.h"
#include "engine/physics/Collider.h"
#include "game/frontend/SimpleLevelTransition.h"

namespace content {

using namespace engine;

namespace {

// The pool: a deck round a pit of water, reached by a ramp from the south (metres).
constexpr Vec2 kDeckSize{18, 22};
constexpr float kDeckRim = 3;        // width of the deck round the pit
constexpr float kDeckHeight = 1.4f;  // above the ground
constexpr float kWaterDepth = 1.0f;  // the water's surface above the pit's floor
constexpr float kRampLength = 7;
constexpr float kRampWidth = 4;
constexpr float kPoolNorthOfCentre = 2;  // the pool sits a little north in its area
constexpr Color kWater{0.16f, 0.45f, 0.62f, 0.55f};
constexpr Color kPoolTiles{0.45f, 0.70f, 0.78f, 1};

// The trampolines: in-ground mats in a padded frame, in a row across their area.
constexpr float kMatSize = 5;
constexpr float kPadWidth = 0.5f;    // of the frame
constexpr float kPadHeight = 0.05f;  // the frame's lip above the ground
constexpr float kSpacing = 8;        // metres between trampoline centres
constexpr float kRowSouthOfCentre = 4;
constexpr float kZoneHeight = 1.5f;     // of the ragdoll zone over each mat
constexpr float kMatBounce = 1;         // restitution of the mat (the body's parts bring their own)
constexpr float kTrampolineLaunch = 7;  // m/s: about 2.5 m up
constexpr float kBouncePadLaunch = 10;  // m/s: about 5 m up
constexpr Color kMat{0.10f, 0.10f, 0.12f, 1};
constexpr Color kFrames[kTrampolineCount] = {
    {0.15f, 0.35f, 0.80f, 1}, {0.90f, 0.70f, 0.10f, 1}, {0.80f, 0.20f, 0.18f, 1}};

// The way back from the Yard comes out this far in front of the portal, facing away from it.
constexpr float kArrivalInFront = 5;

const ReservedAreaSettings* area(const HubLayout& L, const std::string& name) {
  for (const ReservedAreaSettings& a : L.reservedAreas)
    if (a.name == name) return &a;
  return nullptr;
}

// A static box of one colour, solid or only drawn.
SceneObject& block(Scene& s, const std::string& name, const std::string& tag, Vec3 centre, Vec3 size, Color color,
                   std::shared_ptr<Material> material, bool solid, Transform* parent) {
  SceneObject& o = makePiece(s, name, tag, layer::kDefault, {centre, 0}, parent);
  Geometry g;
  g.addBox(Vec3(0), size, color);
  addVisual(o, g, std::move(material), solid);
  if (solid) addBox(o, Vec3(0), size);
  return o;
}

// A trigger volume with a tag, on the layer no ground check or aiming ray sees.
SceneObject& volume(Scene& s, const std::string& name, const std::string& tag, Vec3 centre, Vec3 size,
                    Transform* parent) {
  SceneObject& o = makePiece(s, name, tag, layer::kIgnoreRaycast, {centre, 0}, parent);
  addBox(o, Vec3(0), size, true);
  return o;
}

void buildWaterPit(Scene& s, const ReservedAreaSettings& a, const WorldMaterials& m) {
  const float ground = a.pad.top;
  const Vec3 c(a.pad.centre.x, ground, a.pad.centre.y + kPoolNorthOfCentre);
  SceneObject& root = makePiece(s, "WaterPit", surface::kConcrete, layer::kDefault, {c, 0});
  Transform* at = &root.transform();
  const Vec2 half = kDeckSize * 0.5f;
  const Vec2 pit = kDeckSize - Vec2(2 * kDeckRim);
  const float deckY = kDeckHeight * 0.5f;
  // The deck: a strip on each side of the pit.
  block(s, "DeckSouth", surface::kConcrete, Vec3(0, deckY, -half.y + kDeckRim * 0.5f),
        Vec3(kDeckSize.x, kDeckHeight, kDeckRim), palette::kConcrete, m.painted, true, at);
  block(s, "DeckNorth", surface::kConcrete, Vec3(0, deckY, half.y - kDeckRim * 0.5f),
        Vec3(kDeckSize.x, kDeckHeight, kDeckRim), palette::kConcrete, m.painted, true, at);
  block(s, "DeckWest", surface::kConcrete, Vec3(-half.x + kDeckRim * 0.5f, deckY, 0),
        Vec3(kDeckRim, kDeckHeight, pit.y), palette::kConcrete, m.painted, true, at);
  block(s, "DeckEast", surface::kConcrete, Vec3(half.x - kDeckRim * 0.5f, deckY, 0), Vec3(kDeckRim, kDeckHeight, pit.y),
        palette::kConcrete, m.painted, true, at);
  // Tiles on the pit's floor and the water over them; the water drowns whoever falls in.
  block(s, "PoolFloor", surface::kConcrete, Vec3(0, 0.01f, 0), Vec3(pit.x, 0.02f, pit.y), kPoolTiles, m.painted, false,
        at);
  auto water = Material::make(kWater, "Water");
  block(s, kWaterName, "Untagged", Vec3(0, kWaterDepth, 0), Vec3(pit.x, 0.02f, pit.y), Color::white(), water, false,
        at);
  volume(s, "PoolDeadZone", "DeadZone", Vec3(0, kWaterDepth * 0.5f, 0), Vec3(pit.x - 0.1f, kWaterDepth, pit.y - 0.1f),
         at);

  RampSettings ramp;
  ramp.name = "PoolRamp";
  ramp.position = Vec3(0, 0, -half.y - kRampLength);  // in the pit's space
  ramp.yawDegrees = 0;
  ramp.width = kRampWidth;
  ramp.length = kRampLength;
  ramp.height = kDeckHeight;
  ramp.surfaceTag = surface::kConcrete;
  buildRamp(s, ramp, m, at);
}

void buildTrampolines(Scene& s, const ReservedAreaSettings& a, const WorldMaterials& m) {
  const float ground = a.pad.top;
  SceneObject& root = makePiece(s, "Trampolines", surface::kGrass, layer::kDefault,
                                {Vec3(a.pad.centre.x, ground, a.pad.centre.y - kRowSouthOfCentre), 0});
  for (int i = 0; i < kTrampolineCount; ++i) {
    const float x = (static_cast<float>(i) - (kTrampolineCount - 1) * 0.5f) * kSpacing;
    SceneObject& t = makePiece(s, "Trampoline" + std::to_string(i + 1), "Untagged", layer::kDefault, {Vec3(x, 0, 0), 0},
                               &root.transform());
    // The padded frame, drawn only: its lip is lower than a step.
    Geometry frame;
    const float outer = kMatSize + 2 * kPadWidth, edge = (kMatSize + kPadWidth) * 0.5f;
    frame.addBox(Vec3(0, kPadHeight * 0.5f, -edge), Vec3(outer, kPadHeight, kPadWidth), kFrames[i]);
    frame.addBox(Vec3(0, kPadHeight * 0.5f, edge), Vec3(outer, kPadHeight, kPadWidth), kFrames[i]);
    frame.addBox(Vec3(-edge, kPadHeight * 0.5f, 0), Vec3(kPadWidth, kPadHeight, kMatSize), kFrames[i]);
    frame.addBox(Vec3(edge, kPadHeight * 0.5f, 0), Vec3(kPadWidth, kPadHeight, kMatSize), kFrames[i]);
    addVisual(t, frame, m.painted, false);
    // The springy mat the body comes down on.
    SceneObject& mat = block(s, "Mat", "Untagged", Vec3(0, -0.09f, 0), Vec3(kMatSize, 0.2f, kMatSize), kMat, m.painted,
                             true, &t.transform());
    mat.getComponent<BoxCollider>()->bounciness = kMatBounce;
    SceneObject& zone = volume(s, "Zone", "RagdollZone", Vec3(0, kZoneHeight * 0.5f, 0),
                               Vec3(kMatSize - 0.4f, kZoneHeight, kMatSize - 0.4f), &t.transform());
    zone.addComponent<Bouncer>().launchSpeed = kTrampolineLaunch;
  }
}

void buildPortalWay(Scene& s, const PortalFrameSettings& p) {
  SceneObject& portal = volume(s, kPortalToYardName, "Untagged", p.position + Vec3(0, p.innerHeight * 0.5f, 0),
                               Vec3(p.innerWidth, p.innerHeight, 1), nullptr);
  portal.transform().setRotation(euler(0, p.yawDegrees, 0));
  portal.addComponent<game::SimpleLevelTransition>().DesiredLevelName = "Yard";
  // Its front faces along the frame's heading; coming back, the player steps out there.
  const Vec3 front = euler(0, p.yawDegrees, 0) * axis::forward;
  makePiece(s, std::string(kSpawnPointName) + " Yard", "Untagged", layer::kDefault,
            {p.position + front * kArrivalInFront, p.yawDegrees});
}

}  // namespace

void buildHubAttractions(Scene& s, const HubLayout& L, const WorldMaterials& m) {
  if (const ReservedAreaSettings* pit = area(L, "WaterPit")) buildWaterPit(s, *pit, m);
  if (const ReservedAreaSettings* tramps = area(L, "TrampolineArea")) buildTrampolines(s, *tramps, m);
  if (area(L, "Portal")) buildPortalWay(s, L.portalFrame);
  if (SceneObject* pad = s.find(kBouncePadName)) pad->addComponent<Bouncer>().launchSpeed = kBouncePadLaunch;
}

}  // namespace content
