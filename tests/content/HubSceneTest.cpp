// The Hub as built headless: the objects later features find by name or tag exist on their
// layers, the bays are flat and apart, and wherever a road is drawn a ray finds "street".

#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/debug/FreeFlyCamera.h"
#include "content/hub/HubLayout.h"
#include "content/hud/OnFootHud.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "game/character/ThirdPersonController.h"
#include "game/motorbike/BikeControl.h"
#include "tests/support/InputFeed.h"
#include "tests/support/ScreenBoxes.h"

using namespace engine;
using namespace content;

namespace {

// Rays start this high above the ground and reach this far down.
constexpr float kRayHeight = 40;
constexpr float kRayLength = 80;

class HubScene : public ::testing::Test {
 protected:
  void SetUp() override {
    registerScenes(rt.scenes());
    scene = &rt.loadSceneNow("Hub");
    rt.frame(1.0 / 60);
  }
  // What a ray straight down at (x, z) hits first.
  bool groundAt(float x, float z, RaycastHit& hit) {
    return Physics::raycast(Vec3(x, kRayHeight, z), Vec3(0, -1, 0), hit, kRayLength, kDefaultRaycastLayers,
                            QueryTriggers::Ignore);
  }
  Runtime rt;
  Scene* scene = nullptr;
};

using testsupport::Keys;

}  // namespace

TEST_F(HubScene, ObjectsOtherFeaturesRelyOnExistWithTheirTagAndLayer) {
  struct Expect {
    const char* name;
    const char* tag;
    const char* layer;
  };
  const Expect table[] = {
      {"SpawnPoint", "Untagged", "Default"},
      {"ParkingSpot1", "Untagged", "Default"},
      {"ParkingSpot2", "Untagged", "Default"},
      {"ParkingSpot3", "Untagged", "Default"},
      {"ParkingSpot4", "Untagged", "Default"},
      {"ParkingSpot5", "Untagged", "Default"},
      {"Terrain", "Grass", "Terrain"},
      {"RingRoad", "street", "Terrain"},
      {"MainStreet", "street", "Terrain"},
      {"MarketStreet", "street", "Terrain"},
      {"DirtTrack", "Dirt", "Terrain"},
      {"DirtArena", "Dirt", "Terrain"},
      {"ParkingLot", "Concrete", "Terrain"},
      {"WheelieRamp", "Wood", "Default"},
      {"JumpRamp", "Wood", "Default"},
      {"LandingRamp", "Wood", "Default"},
      {"SlideSlope", "Concrete", "Default"},
      {"LoopTheLoop", "Loop", "Default"},
      {"Stairs", "Concrete", "Default"},
      {"Garage", "Concrete", "Walls"},
      {"Building1", "Concrete", "Walls"},
      {"BoundaryNorth", "Untagged", "Walls"},
      {"BoundarySouth", "Untagged", "Walls"},
      {"BoundaryEast", "Untagged", "Walls"},
      {"BoundaryWest", "Untagged", "Walls"},
      {"DeadZone", "DeadZone", "Ignore Raycast"},
      {"RagdollZone", "RagdollZone", "Ignore Raycast"},
      {"ShootingRange", "Untagged", "Default"},
      {"CarPark", "Untagged", "Default"},
      {"WaterPit", "Untagged", "Default"},
      {"TrampolineArea", "Untagged", "Default"},
      {"Portal", "Untagged", "Default"},
      {"ShootingRangeSign", "Untagged", "Default"},
      {"PortalSign", "Untagged", "Default"},
      {"LongStraightStart", "Untagged", "Default"},
      {"LongStraightEnd", "Untagged", "Default"},
      {"Sun", "Untagged", "Default"},
      {"DebugCamera", "Untagged", "Default"},
  };
  for (auto& e : table) {
    SceneObject* o = scene->find(e.name);
    ASSERT_NE(o, nullptr) << e.name;
    EXPECT_EQ(o->tag(), e.tag) << e.name;
    EXPECT_EQ(o->layer(), nameToLayer(e.layer)) << e.name;
  }
  // Hazard zones are triggers, so they catch without blocking.
  for (auto* name : {"DeadZone", "RagdollZone"}) {
    auto* c = scene->find(name)->getComponent<Collider>();
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->isTrigger) << name;
  }
  // A ray with the default mask and trigger setting passes through a zone to the ground under it.
  Vec3 zone = scene->find("RagdollZone")->transform().position();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(zone + Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 20));
  EXPECT_EQ(hit.collider->object().name(), "RampPark");
  // Asphalt answers "street" wherever it is: the roads and the car park.
  std::vector<std::string> asphalt;
  for (auto* o : scene->findAllWithTag("street"))
    if (o->getComponent<Collider>()) asphalt.push_back(o->name());
  EXPECT_EQ(asphalt, (std::vector<std::string>{"RingRoad", "MainStreet", "MarketStreet", "CarParkGround"}));
}

TEST_F(HubScene, ParkingSpotsStandApartOnFlatGroundFacingTheirBays) {
  std::vector<Vec3> spots;
  for (int i = 1; i <= 5; ++i) {
    SceneObject* spot = scene->find("ParkingSpot" + std::to_string(i));
    ASSERT_NE(spot, nullptr);
    Vec3 p = spot->transform().position();
    // Four rays at the corners of a bike's footprint: the same height, the normal straight up.
    Vec3 fwd = spot->transform().forward(), right = spot->transform().right();
    for (Vec3 off : {fwd * 1.1f + right * 0.4f, fwd * 1.1f - right * 0.4f, -fwd * 1.1f + right * 0.4f,
                     -fwd * 1.1f - right * 0.4f}) {
      RaycastHit hit;
      ASSERT_TRUE(groundAt(p.x + off.x, p.z + off.z, hit)) << i;
      EXPECT_NEAR(hit.point.y, p.y, 0.02f) << i;
      EXPECT_GT(hit.normal.y, 0.9998f) << i;
      EXPECT_EQ(hit.collider->object().name(), "ParkingLot") << i;
    }
    EXPECT_NEAR(fwd.y, 0, 1e-5f);
    for (auto& q : spots) EXPECT_GE(distance(p, q), 3.0f) << i;
    spots.push_back(p);
  }
}

TEST_F(HubScene, MotorbikesParkedInTheBaysSettleUprightWhereTheyStand) {
  for (int i = 0; i < 240; ++i) rt.frame(1.0 / 60);
  for (int i = 1; i <= 5; ++i) {
    SceneObject* bike = scene->find("Moto" + std::to_string(i));
    SceneObject* spot = scene->find("ParkingSpot" + std::to_string(i));
    ASSERT_NE(bike, nullptr) << i;
    Vec3 b = bike->transform().position(), p = spot->transform().position();
    EXPECT_LT(length(Vec2(b.x - p.x, b.z - p.z)), 0.3f) << i;
    EXPECT_GT(dot(bike->transform().up(), Vec3(0, 1, 0)), 0.99f) << i;
    EXPECT_GT(dot(bike->transform().forward(), spot->transform().forward()), 0.99f) << i;
    EXPECT_LT(length(bike->getComponent<RigidBody>()->velocity()), 0.05f) << i;
  }
}

TEST_F(HubScene, RaysOverEveryDrawnRoadFindStreet) {
  const HubLayout& L = hubLayout();
  std::vector<const RoadPieceSettings*> roads{&L.ringRoad};
  for (auto& s : L.streets) roads.push_back(&s);
  int rays = 0;
  for (auto* r : roads) {
    // A grid along and across the road, kept a hand's width inside its edges.
    float half = r->strip.width * 0.5f - 0.1f;
    for (auto& s : samplePath(r->path, 5)) {
      for (float f : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
        Vec2 p = s.point + s.right() * (f * half);
        RaycastHit hit;
        ASSERT_TRUE(groundAt(p.x, p.y, hit)) << r->name << " at " << s.distance;
        EXPECT_EQ(hit.collider->object().tag(), "street")
            << r->name << " at " << s.distance << " hit " << hit.collider->object().name();
        ++rays;
      }
    }
  }
  EXPECT_GT(rays, 1000);
}

TEST_F(HubScene, SurfacesAnswerWithTheirTags) {
  struct Probe {
    const char* what;
    Vec2 at;
    const char* tag;
  };
  const HubLayout& L = hubLayout();
  const Probe probes[] = {
      {"open hillside", {150, -200}, "Grass"},
      {"dirt track", {-250, -100}, "Dirt"},
      {"dirt arena", {-225, -95}, "Dirt"},
      {"wheelie ramp", {L.ramps[0].position.x + 1.5f, L.ramps[0].position.z}, "Wood"},
      {"parking lot", {-25, -165}, "Concrete"},
      {"car park", {-150, 260}, "street"},
  };
  for (auto& p : probes) {
    RaycastHit hit;
    ASSERT_TRUE(groundAt(p.at.x, p.at.y, hit)) << p.what;
    EXPECT_EQ(hit.collider->object().tag(), p.tag) << p.what << " hit " << hit.collider->object().name();
  }
}

TEST_F(HubScene, DroppedBodiesComeToRestOnEachSurface) {
  // A half-metre box dropped from 3 m above each surface settles on it, not through it.
  struct Drop {
    const char* what;
    Vec2 at;
  };
  const Drop drops[] = {{"ring road", {0, -280}},
                        {"parking lot", {-25, -165}},
                        {"dirt track", {-250, -100}},
                        {"hillside", {150, -200}},
                        {"ramp park", {-70, -230}}};
  std::vector<std::pair<const char*, SceneObject*>> boxes;
  for (auto& d : drops) {
    RaycastHit ground;
    ASSERT_TRUE(groundAt(d.at.x, d.at.y, ground)) << d.what;
    SceneObject& box = scene->createObject(std::string("Drop ") + d.what);
    box.transform().setPosition(ground.point + Vec3(0, 3, 0));
    box.addComponent<BoxCollider>().size = Vec3(0.5f);
    box.addComponent<RigidBody>().mass = 5;
    boxes.push_back({d.what, &box});
  }
  for (int i = 0; i < 180; ++i) rt.frame(1.0 / 60);
  for (auto& [what, box] : boxes) {
    Vec3 p = box->transform().position();
    RaycastHit ground;
    ASSERT_TRUE(groundAt(p.x, p.z + 0.4f, ground)) << what;
    EXPECT_NEAR(p.y - ground.point.y, 0.25f, 0.08f) << what;
    EXPECT_LT(length(box->getComponent<RigidBody>()->velocity()), 0.05f) << what;
  }
}

TEST_F(HubScene, SlideSlopeIsTooSteepToStandOnAndStairsAreLowSteps) {
  const HubLayout& L = hubLayout();
  const RampSettings* slope = nullptr;
  for (auto& r : L.ramps)
    if (r.name == "SlideSlope") slope = &r;
  ASSERT_NE(slope, nullptr);
  // Mid-slope, seen from above: steeper than the 45 degrees a walker slides at.
  Vec3 mid = slope->position + euler(0, slope->yawDegrees, 0) * Vec3(0, 0, slope->length * 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(groundAt(mid.x, mid.z, hit));
  EXPECT_EQ(hit.collider->object().name(), "SlideSlope");
  EXPECT_GT(angle(hit.normal, Vec3(0, 1, 0)), 45);
  // Each stair riser is below the 0.55 m a walker steps up.
  const StairsSettings& st = L.stairs;
  float previous = st.position.y;
  for (int i = 0; i < st.steps; ++i) {
    Vec3 tread = st.position + euler(0, st.yawDegrees, 0) * Vec3(0, 0, (static_cast<float>(i) + 0.5f) * st.tread);
    ASSERT_TRUE(groundAt(tread.x, tread.z, hit));
    EXPECT_EQ(hit.collider->object().name(), "Stairs");
    EXPECT_GT(hit.point.y - previous, 0.1f);
    EXPECT_LT(hit.point.y - previous, 0.55f);
    previous = hit.point.y;
  }
}

TEST_F(HubScene, BoundaryWallsStopWhatLeavesTheWorld) {
  const HubLayout& L = hubLayout();
  for (Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 30, 0), dir, hit, 1000, layerMask({"Walls"}), QueryTriggers::Ignore));
    EXPECT_NEAR(hit.distance, L.worldHalfSize, 0.5f);
  }
}

TEST_F(HubScene, SceneryIsStaticSoItBatches) {
  auto& renderers = RenderWorld::of(*scene).renderers();
  ASSERT_GT(renderers.size(), 50u);
  // What physics moves (the bikes, the player) is drawn where its body is each frame.
  auto movedByPhysics = [](const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
      if (p->object().getComponent<RigidBody>()) return true;
    return false;
  };
  for (auto* r : renderers)
    if (!movedByPhysics(r->transform())) {
      EXPECT_TRUE(r->isStatic()) << r->object().name();
    }
}

TEST(HubScenes, TheYardLoadsByNameAndUnknownNamesAreRefused) {
  Runtime rt;
  registerScenes(rt.scenes());
  EXPECT_TRUE(rt.scenes().has("Hub"));
  EXPECT_TRUE(rt.scenes().has("Empty"));
  Scene& yard = rt.loadSceneNow("Yard");
  rt.frame(1.0 / 60);
  EXPECT_EQ(yard.name(), "Yard");
  EXPECT_NE(yard.find("SpawnPoint"), nullptr);
  EXPECT_NE(Camera::main(), nullptr);
  EXPECT_FALSE(rt.scenes().has("Hubb"));
}

TEST(HubScenes, FreeFlightTakesTheViewAndGivesItBack) {
  Runtime rt;
  Scene& s = rt.loadSceneNow("fly", [](Scene& scene) {
    scene.createObject("GameCamera").addComponent<Camera>();
    SceneObject& fly = scene.createObject("DebugCamera");
    fly.addComponent<Camera>();
    auto& f = fly.addComponent<FreeFlyCamera>();
    f.viewpoints = {{"A", Vec3(10, 5, 0), 90, 0}};
  });
  Keys& keys = rt.addSystem(std::make_unique<Keys>(rt.input()));
  auto tap = [&](Key k) {
    keys.pending = {{k, true}};
    rt.frame(1.0 / 60);
    keys.pending = {{k, false}};
    rt.frame(1.0 / 60);
  };
  rt.frame(1.0 / 60);
  auto* game = s.find("GameCamera")->getComponent<Camera>();
  auto* debug = s.find("DebugCamera")->getComponent<Camera>();
  // The game camera keeps the view until flight is asked for.
  EXPECT_EQ(Camera::main(), game);
  tap(Key::F1);
  EXPECT_EQ(Camera::main(), debug);
  // A digit jumps to a viewpoint; W flies along the view (east here) at the fly speed.
  tap(Key::Alpha1);
  EXPECT_NEAR(distance(debug->transform().position(), Vec3(10, 5, 0)), 0, 1e-4f);
  keys.pending = {{Key::W, true}};
  for (int i = 0; i < 60; ++i) rt.frame(1.0 / 60);
  keys.pending = {{Key::W, false}};
  rt.frame(1.0 / 60);
  EXPECT_NEAR(debug->transform().position().x, 10 + 15, 0.6f);
  EXPECT_NEAR(debug->transform().position().z, 0, 0.01f);
  tap(Key::F1);
  EXPECT_EQ(Camera::main(), game);
}

// The input system reads the devices before the player and the camera act on them, so a key
// pressed this frame moves the player this frame.
TEST_F(HubScene, APressedKeyReachesThePlayerInTheSameFrame) {
  Keys& keys = rt.addSystem(std::make_unique<Keys>(rt.input()));
  auto* player = scene->findObjectOfType<game::ThirdPersonController>();
  ASSERT_NE(player, nullptr);
  keys.pending = {{Key::W, true}};
  rt.frame(1.0 / 60);
  EXPECT_GT(player->VerticalY, 0);
}

// Free flight shows the world alone: the HUD goes while flying (the debug overlay stays) and comes
// back after. The overlay itself keeps clear of the riding HUD's dial, its controls and the
// frame counter on a desktop and on a phone's screen.
TEST_F(HubScene, FreeFlightPutsTheHudAwayAndTheDebugOverlayKeepsClearOfTheHud) {
  Keys& keys = rt.addSystem(std::make_unique<Keys>(rt.input()));
  auto tap = [&](Key k) {
    keys.pending = {{k, true}};
    rt.frame(1.0 / 60);
    keys.pending = {{k, false}};
    rt.frame(1.0 / 60);
  };
  auto* hud = scene->findIncludingInactive(kHudCanvasName)->getComponent<Canvas>();
  auto* overlay = scene->findIncludingInactive("DebugOverlay")->getComponent<Canvas>();
  tap(Key::F3);
  tap(Key::F1);
  EXPECT_FALSE(hud->isActiveAndEnabled());
  EXPECT_TRUE(overlay->isActiveAndEnabled());
  tap(Key::F1);
  EXPECT_TRUE(hud->isActiveAndEnabled());

  using testsupport::screenBox;
  for (Vec2 screen : {Vec2(1280, 720), Vec2(2400, 1080)}) {
    rt.input().setScreenSize(screen);
    const testsupport::ScreenBox panel = screenBox(*scene->findIncludingInactive("DebugOverlayPanel"));
    EXPECT_TRUE(panel.inside(screen));
    for (const char* name :
         {"Tachometer", "BoardingButtons", "FPSText", "WeaponName", "BulletsCount", "SelectCarButton"}) {
      SceneObject* o = scene->findIncludingInactive(name);
      ASSERT_NE(o, nullptr) << name;
      EXPECT_FALSE(panel.overlaps(screenBox(*o))) << name << " at " << screen.x << "x" << screen.y;
    }
  }
}

// The edge of the world is seen: a fence stands all along each wall, on the ground.
TEST_F(HubScene, AFenceShowsEveryWallOfTheWorld) {
  const HubLayout& L = hubLayout();
  for (const char* side : {"FenceSouth", "FenceEast", "FenceNorth", "FenceWest"}) {
    SceneObject* fence = scene->find(side);
    ASSERT_NE(fence, nullptr) << side;
    auto* r = fence->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr) << side;
    const Bounds b = r->worldBounds();
    const Vec3 lo = b.center - b.extents, hi = b.center + b.extents;
    // Along the whole side, just inside the wall's face.
    EXPECT_GT(std::max(hi.x - lo.x, hi.z - lo.z), 2 * L.worldHalfSize - 20) << side;
    EXPECT_LT(std::min(hi.x - lo.x, hi.z - lo.z), 2) << side;
    const float offWall = std::min({std::abs(lo.x + L.worldHalfSize), std::abs(hi.x - L.worldHalfSize),
                                    std::abs(lo.z + L.worldHalfSize), std::abs(hi.z - L.worldHalfSize)});
    EXPECT_LT(offWall, 1.5f) << side;
  }
}

// A road never leads into the edge at speed: full throttle down the long straight and hard
// braking once past its end stops the bike in the open ground, well short of the fence.
TEST(HubEdge, TopSpeedOffTheEndOfTheLongStraightStopsShortOfTheFence) {
  Runtime rt{RuntimeOptions::quiet()};
  registerScenes(rt.scenes());
  addRideOption(rt, "Moto3");
  Scene& s = rt.loadSceneNow("Hub");
  const HubLayout& L = hubLayout();
  const float end = L.ringRoad.path.start.x + L.longStraightMetres;
  Transform& bike = s.find("Moto3")->transform();
  auto& control = *s.find("Moto3")->getComponent<game::BikeControl>();
  rt.input().setScriptAxis("Vertical", 1);
  for (int i = 0; i < 50 * 60 && bike.position().x < end; ++i) rt.frame(0.02);
  ASSERT_GE(bike.position().x, end);
  EXPECT_GT(control.speed, 120) << "at top speed off the end";
  rt.input().setScriptAxis("Vertical", -1);
  float furthest = bike.position().x;
  for (int i = 0; i < 50 * 30 && control.speed > 1; ++i) {
    rt.frame(0.02);
    furthest = std::max(furthest, bike.position().x);
  }
  EXPECT_LT(control.speed, 1);
  EXPECT_LT(furthest, L.worldHalfSize - 20) << "stopped " << L.worldHalfSize - furthest << " m short of the fence";
}
