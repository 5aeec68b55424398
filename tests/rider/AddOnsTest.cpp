// The police lights' flash pattern and siren, the HUD's police switch, and the bike switch.

#include <gtest/gtest.h>

#include "content/cameras/FollowCameraRig.h"
#include "content/hud/RidingHud.h"
#include "content/sounds/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeCamera.h"
#include "game/motorbike/BikeSwitch.h"
#include "game/motorbike/GizmoObject.h"
#include "game/motorbike/PoliceLights.h"
#include "game/motorbike/RearLookAt.h"
#include "tests/motorbike/BikeFixture.h"

using namespace engine;

namespace {

// Four lamps and a looping siren on one bar, with no bike around them, so that PoliceLights alone
// decides what is lit and heard. SetUp builds the scene afresh for each test, and the tests then
// step it frame by frame and read the result through lamps() and siren().
struct Lamps : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  game::PoliceLights* police = nullptr;
  std::vector<Light*> red, blue;

  void SetUp() override {
    rt.loadSceneNow("police", [&](Scene& s) {
      SceneObject& bar = s.createObject("PoliceBar");
      auto lamp = [&](const char* name) {
        auto& l = s.createObject(name, &bar.transform()).addComponent<Light>();
        // The lamps begin dark, so a lit one was switched on by the flash pattern.
        l.setEnabled(false);
        return &l;
      };
      red = {lamp("Red1"), lamp("Red2")};
      blue = {lamp("Blue1"), lamp("Blue2")};
      auto& siren = bar.addComponent<AudioSource>();
      siren.loop = true;
      // The source does not start itself, so a siren found playing was started by PoliceLights.
      siren.playOnAwake = false;
      police = &bar.addComponent<game::PoliceLights>();
      police->policeAudioSource = &siren;
      police->policeAudioClips = content::sounds::sirens();
      for (Light* l : red) police->RedLights.push_back(l);
      for (Light* l : blue) police->BlueLights.push_back(l);
    });
  }
  // 'r' red, 'b' blue, '-' dark; mixed states are reported as '?'.
  char lamps() const {
    // A colour counts only when both its lamps are lit and both of the other colour are dark. Red1
    // alone leaves r false and anyR true, which falls through to '?' and fails the string
    // comparison.
    bool r = red[0]->enabled() && red[1]->enabled(), b = blue[0]->enabled() && blue[1]->enabled();
    bool anyR = red[0]->enabled() || red[1]->enabled(), anyB = blue[0]->enabled() || blue[1]->enabled();
    if (r && !anyB) return 'r';
    if (b && !anyR) return 'b';
    if (!anyR && !anyB) return '-';
    return '?';
  }
  AudioSource& siren() { return *police->policeAudioSource; }
};

}  // namespace

TEST_F(Lamps, RedTwiceBlueTwiceThenDarkAtTwentyStepsASecond) {
  EXPECT_TRUE(siren().isPlaying());  // a siren clip is chosen and started at creation
  std::string seen;
  // Steps count from 1 to 12, so slot 0 is spare. Twelve steps of three frames account for all 36
  // frames, which leaves none for slot 0.
  std::vector<int> framesPerStep(13, 0);
  for (int i = 0; i < 36; ++i) {  // one cycle of twelve steps, three frames each
    rt.frame(1.0 / 60);
    ++framesPerStep[static_cast<size_t>(police->lightNum)];
    // A letter is added only when the lamps change, so this string checks the order of the flashes
    // and framesPerStep their length. Twelve steps give just eight letters because some states
    // last longer than one step.
    if (seen.empty() || seen.back() != lamps()) seen += lamps();
  }
  EXPECT_EQ(seen, "r-r-b-b-");
  for (int step = 1; step <= 12; ++step) EXPECT_EQ(framesPerStep[static_cast<size_t>(step)], 3) << step;
  rt.frame(1.0 / 60);
  EXPECT_EQ(police->lightNum, 1);  // wrapped
  EXPECT_FALSE(siren().mute);
  EXPECT_TRUE(siren().isPlaying());
}

TEST_F(Lamps, SwitchedOffTheSirenIsMutedAndTheLampsDarkThenResumeWhereTheyStood) {
  // Frames 1 to 12 fill steps 1 to 4, three frames each, so the thirteenth is the first frame of
  // step 5.
  for (int i = 0; i < 13; ++i) rt.frame(1.0 / 60);  // step 5: blue
  ASSERT_EQ(lamps(), 'b');
  police->activeLight = false;
  rt.frame(1.0 / 60);
  EXPECT_EQ(lamps(), '-');
  EXPECT_TRUE(siren().mute);
  int stood = police->lightNum;
  // Ten frames are about 0.17 s, more than three steps, so a counter that kept running while
  // switched off would show.
  for (int i = 0; i < 10; ++i) rt.frame(1.0 / 60);
  EXPECT_EQ(police->lightNum, stood);
  police->activeLight = true;
  rt.frame(1.0 / 60);
  EXPECT_FALSE(siren().mute);
  EXPECT_TRUE(siren().isPlaying());
  // The frame that switches the lights back on may already move the pattern on, so a higher step
  // is accepted too.
  EXPECT_GE(police->lightNum, stood);
}

namespace {
// Three bikes on a street, with the follow camera and the HUD starting on the first. The tests
// move the HUD between bikes and check what it passes on to them.
struct HudAndBikes : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  std::vector<SceneObject*> bikes;
  game::BikeCamera* hud = nullptr;
  void SetUp() override {
    rt.loadSceneNow("bikes", [&](Scene& s) {
      bike_test::addStreet(s);
      // The bikes stand 3 m apart. Only the third passes true as the last argument, and it is the
      // one the tests expect to carry PoliceLights.
      for (int i = 0; i < 3; ++i)
        bikes.push_back(&s.instantiate(content::makeMotorbike("Moto" + std::to_string(i + 1), Color::red(), i == 2),
                                       Vec3(3.0f * static_cast<float>(i), 1, 0)));
    });
    // The rig is made and aimed at the first bike before the HUD, which is built from it.
    game::BikeCameraFallow& follow = content::makeFollowCameraRig(rt.scene());
    follow.SetTarget(*bikes[0]);
    hud = &content::addRidingHud(rt.scene(), follow, false).hud;
    rt.frame(0.02);
  }
  game::BikeControl& bike(int i) { return *bikes[static_cast<size_t>(i)]->getComponent<game::BikeControl>(); }
};
}  // namespace

TEST_F(HudAndBikes, ThePoliceSwitchTogglesOnlyABikeWithLights) {
  hud->PoliceLightSwitch();
  EXPECT_EQ(hud->PLValue, 0);  // Moto1 has none
  // Pointing the HUD at the third bike by hand lets the same call reach a bike with lights.
  hud->target = &bikes[2]->transform();
  auto* lights = bikes[2]->getComponent<game::PoliceLights>();
  ASSERT_NE(lights, nullptr);
  EXPECT_FALSE(lights->activeLight);  // parked quietly
  hud->PoliceLightSwitch();
  EXPECT_EQ(hud->PLValue, 1);
  EXPECT_TRUE(lights->activeLight);
  hud->PoliceLightSwitch();
  EXPECT_EQ(hud->PLValue, 0);
  EXPECT_FALSE(lights->activeLight);
}

TEST_F(HudAndBikes, TheBikeSwitchHandsEveryBikeToTheHudEndingOnTheLast) {
  auto& sw = rt.scene().createObject("BikeSwitch").addComponent<game::BikeSwitch>();
  for (SceneObject* b : bikes) sw.Bikes.push_back(&b->transform());
  sw.MyCamera = &hud->transform();
  // A viewpoint other than 0 shows whether a call resets it: the first call below leaves it at 2,
  // the second puts it back to 0.
  hud->Switch = 2;
  // The argument is not a bike index. With 1 the HUD stays on the first bike and every bike loses
  // control; with 0 every bike gets control and the HUD ends on the last.
  sw.CurrentBikeActive(1);
  EXPECT_EQ(hud->target.get(), &bikes[0]->transform());
  EXPECT_EQ(hud->Switch, 2);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(bike(i).activeControl);
  sw.CurrentBikeActive(0);
  EXPECT_EQ(hud->target.get(), &bikes[2]->transform());
  EXPECT_EQ(hud->Switch, 0);
  // The rider and the camera views must come from the same bike as the target, or the HUD would
  // mix two bikes.
  EXPECT_EQ(hud->BikerMan.get(), bike(2).bikeSetting.bikerMan.get());
  EXPECT_EQ(hud->cameraSwitchView.size(), bike(2).bikeSetting.cameraSwitchView.size());
  EXPECT_EQ(hud->cameraSwitchView.front().get(), bike(2).bikeSetting.cameraSwitchView.front().get());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bike(i).activeControl);
}

TEST(RearLookAt, PointsAlongTheLineFromItsTargetPlusTheOffset) {
  Runtime rt{RuntimeOptions::quiet()};
  game::RearLookAt* look = nullptr;
  rt.loadSceneNow("look", [&](Scene& s) {
    SceneObject& parent = s.createObject("Frame");
    SceneObject& target = s.createObject("Swingarm", &parent.transform());
    target.transform().setLocalPosition(Vec3(0, 0, -1));
    SceneObject& part = s.createObject("Shock", &parent.transform());
    part.transform().setLocalPosition(Vec3(0, 1, -1));
    look = &part.addComponent<game::RearLookAt>();
    look->target = &target.transform();
    look->position = Vec3(0, 0, 1);
  });
  rt.frame(0.02);
  // Part minus target is (0, 1, -1) - (0, 0, -1) = (0, 1, 0), and the offset (0, 0, 1) makes it
  // (0, 1, 1). The part therefore faces away from its target.
  Vec3 f = look->transform().localRotation() * axis::forward;
  EXPECT_TRUE(approxEqual(f, normalized(Vec3(0, 1, 1)))) << f.x << " " << f.y << " " << f.z;
}

TEST(GizmoObject, DrawsItsMarkerOnlyWhileTheDebugOverlayIsUp) {
  Runtime rt{RuntimeOptions::quiet()};
  SceneObject* panel = nullptr;
  game::GizmoObject* gizmo = nullptr;
  rt.loadSceneNow("gizmo", [&](Scene& s) {
    gizmo = &s.createObject("Marker").addComponent<game::GizmoObject>();
    gizmo->GSize = 2;
    // The gizmo is handed no pointer to this panel, so the object's name is what links the two.
    panel = &s.createObject("DebugOverlayPanel");
    panel->setActive(false);
  });
  rt.frame(0.02);
  auto& world = RenderWorld::of(rt.scene());
  gizmo->Update();  // lines live until the frame that draws them
  EXPECT_TRUE(world.lines().empty());
  panel->setActive(true);
  gizmo->Update();
  EXPECT_EQ(world.lines().size(), 4u);  // the forward ray and three axes of the marker
}
