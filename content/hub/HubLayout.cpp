#include "content/hub/HubLayout.h"

#include "content/prefabs/Palette.h"

namespace content {

namespace {

using P = PathPiece;

// Compass headings of the world map (+z north, +x east).
constexpr float kNorth = 0, kEast = 90, kSouth = 180, kWest = 270;

// Road widths in metres.
constexpr float kRingWidth = 11;
constexpr float kStreetWidth = 10;
constexpr float kSidewalkWidth = 3;
constexpr float kPavementWidth = 7;
constexpr float kDirtWidth = 8;

// Surface heights in metres: the ring road sits a little above the streets that join it, and
// kerbs a step above both.
constexpr float kRingTop = 0.03f;
constexpr float kStreetTop = 0.025f;
constexpr float kKerbTop = 0.15f;
constexpr float kPadTop = 0.04f;
constexpr float kDirtArenaTop = 0.02f;
constexpr float kDirtTrackTop = 0.05f;

RoadPieceSettings street(std::string name, Vec2 start, float heading, std::vector<PathPiece> pieces, float width,
                         float top) {
  RoadPieceSettings r;
  r.name = std::move(name);
  r.path.start = start;
  r.path.startYawDegrees = heading;
  r.path.pieces = std::move(pieces);
  r.strip.width = width;
  r.strip.baseHeight = top;
  r.surfaceTag = surface::kStreet;
  return r;
}

RoadPieceSettings sidewalk(std::string name, Vec2 start, float heading, float length, float width) {
  RoadPieceSettings r = street(std::move(name), start, heading, {P::straight(length)}, width, kKerbTop);
  r.painted = false;
  r.skirts = true;
  r.strip.skirtDepth = 0.3f;
  r.surfaceTag = surface::kConcrete;
  return r;
}

PadSettings pad(std::string name, Vec2 centre, Vec2 size, std::string tag, float top = kPadTop, float border = 0) {
  PadSettings p;
  p.name = std::move(name);
  p.centre = centre;
  p.size = size;
  p.top = top;
  p.surfaceTag = std::move(tag);
  p.borderWidth = border;
  return p;
}

RampSettings ramp(std::string name, Vec3 foot, float heading, float width, float length, float height, float top = 0,
                  float back = 0) {
  RampSettings r;
  r.name = std::move(name);
  r.position = foot;
  r.yawDegrees = heading;
  r.width = width;
  r.length = length;
  r.height = height;
  r.topLength = top;
  r.backLength = back;
  return r;
}

BuildingSettings building(std::string name, Vec2 centre, Vec2 size, float height, Color wall) {
  BuildingSettings b;
  b.name = std::move(name);
  b.centre = centre;
  b.size = size;
  b.height = height;
  b.wallColor = wall;
  return b;
}

ReservedAreaSettings area(std::string name, std::string english, std::string farsi, Vec2 centre, Vec2 size,
                          std::string tag, Color signColor, Vec2 signSpot, float signHeading) {
  ReservedAreaSettings a;
  a.name = name;
  a.pad = pad(name + "Ground", centre, size, std::move(tag), kPadTop, 0.4f);
  a.sign.name = name + "Sign";
  a.sign.position = Vec3(signSpot.x, kPadTop, signSpot.y);
  a.sign.yawDegrees = signHeading;
  a.sign.boardColor = signColor;
  a.sign.english = std::move(english);
  a.sign.farsi = std::move(farsi);
  return a;
}

// The map, x east and z north, in metres (walls and their fence at +-600, with open hills
// between the ring road and them: a bike at top speed off the end of the long straight stops in
// them long before the fence):
//   south edge     the ring road's 600 m straight at z -280
//   west           dirt arena and track (x -283..-167), ramp park (-90, -205), stunt pad with the loop (-70, -55)
//   centre-south   parking lot, garage and the five bays (-28, -150), spawn beside them, town square (-30, -100)
//   centre-east    Main Street (x 0) and Market Street (z -120) with the town block along it
//   north strip    car park, water pit, trampolines, portal (z 220..276); shooting range east (240, 110)
HubLayout author() {
  HubLayout L;
  L.terrain.halfSize = 680;
  L.terrain.cellSize = 8;  // coarse enough that the grown world costs no more to draw than the old one
  L.terrain.edgeRiseStart = 597;
  L.terrain.edgeRise = 30;
  L.terrain.edgeRiseWidth = 70;

  // The ring road runs anticlockwise: the long top-speed straight along the south edge, then
  // curves of several radii (20, 60, 40, 30, 100, 20 m) round the town and back.
  L.longStraightMetres = 600;
  L.ringRoad = street("RingRoad", {-300, -280}, kEast,
                      {P::straight(L.longStraightMetres), P::left(20, 90), P::straight(210), P::left(60, 90),
                       P::straight(60), P::right(40, 90), P::straight(130), P::left(30, 90), P::straight(350),
                       P::left(100, 90), P::straight(370), P::left(20, 90)},
                      kRingWidth, kRingTop);

  // Town streets end on the ring road's centre line; their paint stops at its edge.
  RoadPieceSettings mainStreet = street("MainStreet", {0, -280}, kNorth, {P::straight(490)}, kStreetWidth, kStreetTop);
  mainStreet.markings.trimStart = mainStreet.markings.trimEnd = kRingWidth * 0.5f;
  RoadPieceSettings marketStreet =
      street("MarketStreet", {0, -120}, kEast, {P::straight(320)}, kStreetWidth, kStreetTop);
  marketStreet.markings.trimStart = kStreetWidth * 0.5f;
  marketStreet.markings.trimEnd = kRingWidth * 0.5f;
  L.streets = {mainStreet, marketStreet};
  // Pavements run from the kerb to the shop fronts.
  L.sidewalks = {sidewalk("MarketSidewalkNorth", {8, -111.5f}, kEast, 200, kPavementWidth),
                 sidewalk("MarketSidewalkSouth", {8, -128.5f}, kEast, 200, kPavementWidth),
                 sidewalk("MainSidewalkEast", {6.5f, -108}, kNorth, 96, kSidewalkWidth)};

  // The dirt track: an oval of two straights with table-top jumps and two banked berms.
  L.dirtTrack = street("DirtTrack", {-250, -170}, kNorth,
                       {P::straight(150), P::right(25, 180, 22), P::straight(150), P::right(25, 180, 22)}, kDirtWidth,
                       kDirtTrackTop);
  L.dirtTrack.path.bumps = {{.at = 25, .rampUp = 6, .top = 5, .rampDown = 9, .height = 1.6f},
                            {.at = 90, .rampUp = 7, .top = 0, .rampDown = 7, .height = 1.2f},
                            {.at = 260, .rampUp = 8, .top = 10, .rampDown = 10, .height = 2.2f}};
  // Worn ruts instead of paint: two darker lines where the wheels run.
  L.dirtTrack.markings.centreLine = false;
  L.dirtTrack.markings.lineWidth = 0.5f;
  L.dirtTrack.markings.edgeInset = kDirtWidth * 0.5f - 1.1f;
  L.dirtTrack.markings.edgeColor = palette::kDirtRut;
  L.dirtTrack.skirts = true;
  L.dirtTrack.strip.skirtDepth = 0.3f;
  L.dirtTrack.strip.color = palette::kDirtTrack;
  L.dirtTrack.surfaceTag = surface::kDirt;
  L.dirtTrack.sampleSpacing = 2;
  L.dirtTrackBales.name = "DirtTrackBales";
  L.dirtTrackBales.offset = kDirtWidth * 0.5f + 2.5f;
  L.dirtTrackBales.spacing = 3;
  L.dirtArena = pad("DirtArena", {-225, -95}, {116, 216}, surface::kDirt, kDirtArenaTop);

  // Paved ground: the lot in front of the garage, the ramp park and the stunt pad.
  L.pads = {pad("ParkingLot", {-28, -150}, {45, 40}, surface::kConcrete, kPadTop),
            pad("RampPark", {-90, -205}, {76, 56}, surface::kConcrete, kPadTop, 0.3f),
            pad("StuntPad", {-70, -55}, {70, 34}, surface::kConcrete, kPadTop, 0.3f),
            pad("TownSquare", {-30, -100}, {40, 26}, surface::kConcrete, kPadTop)};

  // Wooden ramps, all rising eastward unless said: a low one for wheelies, a kicker, a jump with
  // a landing slope across a gap, a table, and one slope too steep to stand on.
  Vec3 park(-90, kPadTop, -205);
  L.ramps = {ramp("WheelieRamp", park + Vec3(-30, 0, 16), kEast, 4, 3, 0.35f),
             ramp("KickerRamp", park + Vec3(-30, 0, 6), kEast, 3, 4, 1.1f),
             ramp("JumpRamp", park + Vec3(-30, 0, -8), kEast, 5, 8, 2.2f),
             ramp("LandingRamp", park + Vec3(8, 0, -8), kWest, 5, 10, 2.2f, 2),
             ramp("TableRamp", park + Vec3(-30, 0, -20), kEast, 5, 6, 1.4f, 8, 6),
             ramp("SlideSlope", park + Vec3(25, 0, 14), kNorth, 6, 3.2f, 4.2f, 2)};
  L.ramps.back().surfaceTag = surface::kConcrete;

  L.loop.name = "LoopTheLoop";
  L.loop.position = Vec3(-48, kPadTop, -57);
  L.loop.yawDegrees = kEast;

  // Up the slide slope's vertical back, southward from the edge of the ramp park to its top.
  const RampSettings& slide = L.ramps.back();
  L.slideStairs.name = "SlideStairs";
  L.slideStairs.yawDegrees = kSouth;
  L.slideStairs.width = 3;
  L.slideStairs.steps = 24;
  L.slideStairs.riser = slide.height / static_cast<float>(L.slideStairs.steps);
  L.slideStairs.tread = 0.34f;
  L.slideStairs.landing = Vec2(slide.width, 0.6f);
  const float slideBack = slide.position.z + slide.length + slide.topLength;
  L.slideStairs.position =
      Vec3(slide.position.x, kPadTop,
           slideBack + L.slideStairs.tread * static_cast<float>(L.slideStairs.steps) + L.slideStairs.landing.y);

  L.stairs.name = "Stairs";
  L.stairs.position = Vec3(-30, kPadTop, -110);
  L.stairs.yawDegrees = kNorth;
  L.stairs.landing = Vec2(14, 8);

  // The town block along Market Street.
  const Color plaster{0.80f, 0.76f, 0.68f, 1}, brick{0.62f, 0.36f, 0.28f, 1}, stone{0.70f, 0.70f, 0.68f, 1},
      ochre{0.80f, 0.64f, 0.40f, 1}, blue{0.55f, 0.62f, 0.70f, 1};
  constexpr float kNorthFront = -108, kSouthFront = -132;
  struct Lot {
    float x, width, depth, height;
    Color wall;
  };
  const Lot north[] = {{28, 18, 16, 12, plaster}, {50, 20, 18, 21, stone},  {72, 18, 14, 9, brick},
                       {96, 22, 20, 27, blue},    {120, 18, 16, 14, ochre}, {143, 20, 18, 11, plaster},
                       {167, 20, 16, 17, brick},  {190, 18, 14, 8, stone}};
  const Lot south[] = {{32, 24, 18, 10, brick},   {60, 20, 16, 15, ochre}, {86, 24, 20, 23, stone},
                       {112, 20, 16, 9, plaster}, {137, 22, 18, 18, blue}, {162, 20, 16, 12, brick},
                       {187, 22, 18, 25, plaster}};
  int n = 1;
  for (auto& b : north)
    L.buildings.push_back(building("Building" + std::to_string(n++), {b.x, kNorthFront + b.depth * 0.5f},
                                   {b.width, b.depth}, b.height, b.wall));
  for (auto& b : south)
    L.buildings.push_back(building("Building" + std::to_string(n++), {b.x, kSouthFront - b.depth * 0.5f},
                                   {b.width, b.depth}, b.height, b.wall));

  // The garage opens east onto the lot; the five bays face the street, 4 m apart.
  L.garage.position = Vec3(-43, kPadTop, -150);
  L.garage.yawDegrees = kEast;
  L.garage.size = Vec3(18, 5, 12);
  for (int i = 0; i < 5; ++i) {
    ParkingSpotSettings s;
    s.name = "ParkingSpot" + std::to_string(i + 1);
    s.position = Vec3(-16, kPadTop, -158 + 4.0f * static_cast<float>(i));
    s.yawDegrees = kEast;
    L.parkingSpots.push_back(s);
  }
  L.spawn = {"SpawnPoint", Vec3(-26, kPadTop, -150), kEast, 0};

  // Reserved ground for what comes later, each with a sign by the road.
  L.reservedAreas = {area("ShootingRange", "Shooting Range", "میدان تیر", {240, 110}, {90, 60}, surface::kConcrete,
                          Color{0.80f, 0.22f, 0.18f, 1}, {196, 72}, kWest),
                     area("CarPark", "Car Park", "پارکینگ", {-150, 248}, {70, 56}, surface::kStreet,
                          Color{0.20f, 0.40f, 0.80f, 1}, {-150, 222}, kSouth),
                     area("WaterPit", "Water Pit", "استخر آب", {-50, 248}, {40, 56}, surface::kConcrete,
                          Color{0.10f, 0.55f, 0.70f, 1}, {-50, 222}, kSouth),
                     area("TrampolineArea", "Trampolines", "ترامپولین", {30, 248}, {40, 56}, surface::kGrass,
                          Color{0.20f, 0.55f, 0.22f, 1}, {30, 222}, kSouth),
                     area("Portal", "Portal", "دروازه", {110, 248}, {36, 56}, surface::kConcrete,
                          Color{0.50f, 0.22f, 0.65f, 1}, {110, 222}, kSouth)};
  L.portalFrame.position = Vec3(110, kPadTop, 255);
  L.portalFrame.yawDegrees = kSouth;

  // Street lamps on the kerbs of Market Street and along Main Street, arms over the road.
  auto lamps = [](std::string name, Vec3 start, float heading, int count, float arm) {
    LampRow r;
    r.name = std::move(name);
    r.start = start;
    r.yawDegrees = heading;
    r.count = count;
    r.armYawDegrees = arm;
    return r;
  };
  L.lamps = {lamps("MarketLampsNorth", {15, kKerbTop, -114}, kEast, 8, kSouth),
             lamps("MarketLampsSouth", {27.5f, kKerbTop, -126}, kEast, 8, kNorth),
             lamps("MainLampsWest", {-6.2f, 0, -265}, kNorth, 18, kEast)};

  // The welcome board across Main Street from the lot, and signs at the attractions.
  auto sign = [](std::string name, std::string english, std::string farsi, Vec3 at, float heading, Color board,
                 Vec2 size = {5, 2.2f}) {
    SignpostSettings s;
    s.name = std::move(name);
    s.english = std::move(english);
    s.farsi = std::move(farsi);
    s.position = at;
    s.yawDegrees = heading;
    s.boardColor = board;
    s.boardSize = size;
    return s;
  };
  L.signs = {sign("WelcomeSign", "Dastrova", "دستروا", {11, 0, -156}, kWest, Color{0.78f, 0.30f, 0.12f, 1}, {8, 3.5f}),
             sign("DirtTrackSign", "Dirt Track", "پیست خاکی", {-160, 0, -150}, kEast, Color{0.45f, 0.30f, 0.16f, 1}),
             sign("RampParkSign", "Ramp Park", "پارک رمپ", {-50, kPadTop, -186}, kEast, Color{0.70f, 0.45f, 0.10f, 1}),
             sign("StuntPadSign", "Loop", "حلقه", {-32, kPadTop, -70}, kEast, Color{0.20f, 0.45f, 0.50f, 1})};

  // Hazards: a floor far below the world catches anything that falls out of it; a striped pad in
  // the ramp park throws a walker into a ragdoll.
  L.zones = {{"DeadZone", "DeadZone", {0, -60, 0}, {1300, 10, 1300}, false},
             {"RagdollZone", "RagdollZone", {-60, 1, -222}, {6, 2, 6}, true}};

  // As thick on the ground as before the world grew to its open hills.
  L.trees.count = 420;

  // Debug camera jump points, keys 1 to 9.
  L.viewpoints = {{"Spawn", {-29, 1.7f, -151}, 84, 3},
                  {"LongStraight", {-292, 3, -284}, kEast, 3},
                  {"DirtTrack", {-262, 5.5f, -205}, 28, 9},
                  {"RampPark", {-140, 8, -215}, kEast, 12},
                  {"Town", {-5, 10, -135}, 70, 8},
                  {"StuntPad", {-110, 5, -48}, 100, 6},
                  {"ReservedAreas", {-166, 2.5f, 207}, 40, 0},
                  {"Overview", {-340, 150, -340}, 45, 28},
                  {"WorldEdge", {300, 5, -284}, kEast, 2}};
  return L;
}

}  // namespace

const HubLayout& hubLayout() {
  static const HubLayout layout = author();
  return layout;
}

TerrainShape hubTerrain(const HubLayout& L) {
  TerrainShape t(L.terrain);
  float sh = L.flatShoulder, bl = L.flatBlend;
  auto along = [&](const RoadPieceSettings& r) {
    t.flattenAlong(samplePath(r.path, r.sampleSpacing), r.strip.width * 0.5f, sh, bl);
  };
  along(L.ringRoad);
  for (auto& r : L.streets) along(r);
  for (auto& r : L.sidewalks) along(r);
  along(L.dirtTrack);
  auto rect = [&](const PadSettings& p) { t.flattenRect(p.centre, p.size * 0.5f, p.yawDegrees, sh, bl); };
  rect(L.dirtArena);
  for (auto& p : L.pads) rect(p);
  for (auto& a : L.reservedAreas) rect(a.pad);
  for (auto& b : L.buildings) t.flattenRect(b.centre, b.size * 0.5f, b.yawDegrees, sh, bl);
  t.flattenRect({L.garage.position.x, L.garage.position.z}, Vec2(L.garage.size.z, L.garage.size.x) * 0.5f, 0, sh, bl);
  return t;
}

}  // namespace content
