// The boarding tour in the game's Hub: from the spawn point into the trigger of "Moto3", F to
// get on, the teleport to the long straight and 300 m along it, back to the bays with the
// recover control, F to get off, 5 m on foot and F again on "Moto5". Each stage writes the slot
// flags, the bikes' controllers, the enabled cameras and the HUDs to boarding_tour.json.
// The character cannot walk yet, so its steps are set positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/boarding/Boarding.h"
#include "content/character/PlayerCharacter.h"
#include "content/hub/HubLayout.h"
#include "content/hud/OnFootHud.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boarding/EnterAndExitMoto.h"
#include "game/boarding/EnterExitMotoHandler.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"
#include "tests/support/ScreenBoxes.h"

using namespace engine;

namespace {

// Loads the Hub for each test and collects one JSON object per stage in a string. Only tests that
// call stage() end up writing the file.
struct HubTour : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  std::string report = "[";

  void SetUp() override {
    content::registerScenes(rt.scenes());
    rt.loadSceneNow("Hub");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(0.02);
  }
  Scene& scene() { return rt.scene(); }
  // Riding deactivates the character, so a lookup that skips inactive objects would not do here.
  SceneObject& player() { return *scene().findIncludingInactive(content::kPlayerCharacterName); }
  game::EnterExitMotoHandler& handler() {
    return *scene().find(content::kBoardingHandlerName)->getComponent<game::EnterExitMotoHandler>();
  }
  game::BikeControl& bike(int n) {
    return *scene().find("Moto" + std::to_string(n))->getComponent<game::BikeControl>();
  }
  // A name that is not in the scene reads as inactive and raises no error, so spelling matters
  // where false is expected.
  bool active(const char* name) {
    SceneObject* o = scene().findIncludingInactive(name);
    return o && o->activeInHierarchy();
  }
  // Sets the transform and the body together and clears the speed, then runs three frames so the
  // triggers register the new place before the next step.
  void walkTo(Vec3 p) {
    player().transform().setPosition(p);
    player().getComponent<RigidBody>()->setPosition(p);
    player().getComponent<RigidBody>()->setVelocity(Vec3(0));
    frames(3);
  }
  void pressF() {
    rt.input().setScriptButton("Interact", true);
    frames(1);
    rt.input().setScriptButton("Interact", false);
    frames(1);
  }
  // Records the state as it is now, without stepping a frame. Arrays run from bike 1 to 5, so
  // index 2 belongs to Moto3.
  void stage(const std::string& name) {
    JsonWriter w(false);
    w.beginObject();
    w.key("stage");
    w.value(name);
    w.key("time");
    w.value(Time::time());
    w.key("flags");
    w.beginArray();
    for (int n = 1; n <= 5; ++n) w.value(handler().slotFlag(n));
    w.endArray();
    w.key("BikeControl.enabled");
    w.beginArray();
    for (int n = 1; n <= 5; ++n) w.value(bike(n).enabled());
    w.endArray();
    w.key("cameras");
    w.beginArray();
    for (Camera* c : Camera::allEnabled(scene())) w.value(c->transform().root().object().name());
    w.endArray();
    w.key("huds");
    w.beginObject();
    // The riding HUD's name is read from the bike that refers to it, so the report follows
    // whichever HUD the scene supplies.
    const std::string ridingHud = handler().Moto3->MotorUI->name();
    for (const std::string& hud :
         {std::string(content::kHudCanvasName), ridingHud, std::string(content::kBoardingHudName)}) {
      w.key(hud);
      w.value(active(hud.c_str()));
    }
    w.endObject();
    w.key("playerActive");
    w.value(player().activeSelf());
    Vec3 p = player().transform().position();
    w.key("playerPosition");
    w.beginArray();
    for (float c : {p.x, p.y, p.z}) w.value(c);
    w.endArray();
    w.endObject();
    // A length of 1 means only the opening bracket is there, so the first object gets no comma and
    // later ones do.
    report += (report.size() > 1 ? ",\n" : "\n") + w.str();
  }
  void TearDown() override {
    // The closing bracket is added here, so a tour that stops early still leaves a complete array.
    // Tests without stages skip the write and do not replace the tour's report.
    if (report.size() > 1) std::ofstream("boarding_tour.json") << report << "\n]\n";
  }
};

TEST_F(HubTour, SpawnToMoto3ThreeHundredMetresOffAndOnMoto5) {
  frames(150);  // the bikes settle on their bays
  stage("spawn");
  EXPECT_TRUE(active("DebugCamera"));
  EXPECT_FALSE(active("BikeCameraRig"));

  // From the spawn point toward bay 3, in steps of half a metre.
  Vec3 from = player().transform().position();
  Vec3 moto3 = bike(3).transform().position();
  // Keeps the character's own height and stops 0.9 m to the side of the bike, inside its boarding
  // volume.
  Vec3 to(moto3.x - 0.9f, from.y, moto3.z);
  for (float t = 0; t <= 1; t += 0.05f) walkTo(from + (to - from) * t);
  stage("in the trigger of Moto3");
  EXPECT_TRUE(handler().Enter_Moto_3);

  pressF();
  stage("riding Moto3");
  EXPECT_TRUE(bike(3).enabled());
  EXPECT_EQ(Camera::allEnabled(scene()).front()->transform().root().object().name(), "BikeCameraRig");
  EXPECT_FALSE(active(content::kHudCanvasName));
  EXPECT_TRUE(handler().Moto3->MotorUI->activeInHierarchy());

  rt.input().queueUiPress({"TeleportButton", true});
  rt.input().queueUiPress({"TeleportButton", false});
  // Half a second for the teleport to happen and the bike to land. The start is measured after it,
  // or the jump itself would count toward the 300 m.
  frames(25);
  Vec3 start = bike(3).transform().position();
  rt.input().setScriptAxis("Vertical", 1);
  // Stops after 2000 frames, which is 40 s, if the bike gets stuck; the distance check below then
  // fails.
  for (int i = 0; i < 50 * 40 && distance(bike(3).transform().position(), start) < 300; ++i) frames(1);
  rt.input().setScriptAxis("Vertical", 0);
  stage("300 m along the long straight");
  EXPECT_GE(distance(bike(3).transform().position(), start), 300.0f);
  // The hidden character travels with the bike, so the slot has to stay flagged far from the bay
  // for F to get off later.
  EXPECT_TRUE(handler().Enter_Moto_3);

  rt.input().queueUiPress({"RecoverButton", true});
  rt.input().queueUiPress({"RecoverButton", false});
  // The wheels still spin from the ride: the brake holds the bike while they stop.
  rt.input().setScriptButton("Jump", true);
  frames(50);
  rt.input().setScriptButton("Jump", false);
  stage("recovered in front of the bays");
  pressF();
  // The exit clears the flags, and these steps let the triggers set them again before the stage is
  // recorded.
  frames(3);
  stage("off Moto3");
  EXPECT_FALSE(bike(3).enabled());
  EXPECT_TRUE(player().activeSelf());
  EXPECT_TRUE(active(content::kHudCanvasName));
  EXPECT_TRUE(active("DebugCamera"));

  // Five metres on foot toward bay 5.
  from = player().transform().position();
  Vec3 moto5 = bike(5).transform().position();
  // The height is zeroed before normalising, so the walk stays level and its 0.5 m steps are true
  // ground distance.
  Vec3 dir = normalize(Vec3(moto5.x - from.x, 0, moto5.z - from.z));
  for (float d = 0; d <= 5; d += 0.5f) walkTo(from + dir * d);
  stage("5 m on, at Moto5");
  EXPECT_TRUE(handler().Enter_Moto_5);
  // Slot 3 must have cleared on the way, otherwise the next F would board both bikes.
  EXPECT_FALSE(handler().Enter_Moto_3);

  pressF();
  stage("riding Moto5");
  EXPECT_TRUE(bike(5).enabled());
  // The camera rig is shared by the bikes, so its target has to change from Moto3 to Moto5.
  EXPECT_EQ(scene().findIncludingInactive("BikeCameraRig")->getComponent<game::BikeCameraFallow>()->playerCar.get(),
            &bike(5));
}

}  // namespace

namespace {

TEST(RideOption, BoardsTheBikeOnTheStraightTheWayThePlayerDoes) {
  Runtime rt{RuntimeOptions::quiet()};
  content::registerScenes(rt.scenes());
  // Added before the scene is loaded, since the test expects the bike to be ridden after a single
  // frame.
  content::addRideOption(rt, "Moto2");
  rt.loadSceneNow("Hub");
  Scene& s = rt.scene();
  // Ridden from the first frame.
  rt.frame(0.02);
  EXPECT_EQ(Camera::allEnabled(s).front()->transform().root().object().name(), "BikeCameraRig");
  rt.input().setScriptAxis("Vertical", 1);
  // Five seconds at full throttle, to show that the bike really drives and is not merely marked as
  // boarded.
  for (int i = 0; i < 250; ++i) rt.frame(0.02);
  SceneObject& moto = *s.find("Moto2");
  auto& bike = *moto.getComponent<game::BikeControl>();
  auto& handler = *s.find(content::kBoardingHandlerName)->getComponent<game::EnterExitMotoHandler>();
  EXPECT_TRUE(handler.Enter_Moto_2);
  EXPECT_TRUE(bike.enabled());
  EXPECT_GT(bike.speed, 60);
  SceneObject& player = *s.findIncludingInactive(content::kPlayerCharacterName);
  EXPECT_FALSE(player.activeSelf());
  EXPECT_EQ(player.transform().parent(), &moto.transform());
  EXPECT_EQ(Camera::allEnabled(s).front()->transform().root().object().name(), "BikeCameraRig");
  // Compares wording, so this text has to change together with the log message it counts.
  EXPECT_EQ(rt.log().count("--ride: boarding \"Moto2\" failed in scene \"Hub\""), 0u);
}

}  // namespace

namespace {

// The fall catcher lies below every piece of ground, so walking never reaches it.
TEST_F(HubTour, TheFallCatcherLiesBelowAllTheGround) {
  frames(1);
  SceneObject* catcher = scene().find("FallCatcher");
  ASSERT_NE(catcher, nullptr);
  // The object's position is the middle of the box, so half its height is added to reach the upper
  // face.
  const float top = catcher->transform().position().y + catcher->getComponent<BoxCollider>()->size.y / 2;
  const float half = content::hubLayout().worldHalfSize;
  float lowest = 1e9f;
  for (float x = -half; x <= half; x += 10)
    for (float z = -half; z <= half; z += 10) {
      RaycastHit hit;
      // Each ray starts at y = 200 and reaches down to -200. Triggers are ignored so that trigger
      // volumes do not pass for ground, and a point with no hit leaves the lowest value as it was.
      if (Physics::raycast(Vec3(x, 200, z), Vec3(0, -1, 0), hit, 400, kDefaultRaycastLayers, QueryTriggers::Ignore))
        lowest = std::min(lowest, hit.point.y);
    }
  // Asks for a gap of more than 5 m, not just for the right order.
  EXPECT_GT(lowest, top + 5);
}

}  // namespace

namespace {

// The character's extent on the screen, from every part of its figure.
testsupport::ScreenBox characterOnScreen(SceneObject& player) {
  Camera* cam = Camera::main();
  // Starts inside out, so the first point taken sets both corners. If no part is in front of the
  // camera it stays that way.
  testsupport::ScreenBox box{Vec2(1e9f), Vec2(-1e9f)};
  // A lambda cannot name itself, so it receives itself as an argument to walk down the children.
  auto take = [&](auto& self, const Transform& t) -> void {
    const Vec3 p = cam->worldToScreenPoint(t.position());
    // A point behind the camera would project to a misleading place on the screen, so it is
    // skipped, but its children are still visited.
    if (p.z > 0) {
      box.min = glm::min(box.min, Vec2(p));
      box.max = glm::max(box.max, Vec2(p));
    }
    for (const Transform* c : t.children()) self(self, *c);
  };
  take(take, player.transform());
  return box;
}

// At a bike the prompt reads on its dark backing, in the top half, clear of the character.
TEST_F(HubTour, TheBoardingPromptReadsOnItsBackingClearOfTheCharacter) {
  frames(150);
  const Vec3 moto3 = bike(3).transform().position();
  const Vec3 from = player().transform().position();
  const Vec3 to(moto3.x - 0.9f, from.y, moto3.z);
  for (float t = 0; t <= 1; t += 0.05f) walkTo(from + (to - from) * t);
  frames(30);
  ASSERT_TRUE(handler().Enter_Moto_3);
  SceneObject& text = *scene().find("BoardingPrompt");
  SceneObject& backing = *scene().find("BoardingPromptBacking");
  EXPECT_FALSE(text.getComponent<Text>()->text.empty());
  EXPECT_TRUE(backing.getComponent<Image>()->enabled());
  // A 16:9 and a wider 20:9 screen. The frame after each change lets the layout follow the new
  // size before it is measured.
  for (Vec2 screen : {Vec2(1280, 720), Vec2(2400, 1080)}) {
    rt.input().setScreenSize(screen);
    frames(1);
    const testsupport::ScreenBox b = testsupport::screenBox(backing);
    const testsupport::ScreenBox body = characterOnScreen(player());
    EXPECT_GT(b.width(), text.getComponent<Text>()->layout().width) << "the backing runs past the words";
    // Screen y grows upward, so the lower edge must lie above the middle: 360 on the first screen,
    // 540 on the second.
    EXPECT_GT(b.min.y, screen.y / 2) << "in the top half";
    EXPECT_FALSE(b.overlaps(body)) << testsupport::describe(b) << " over the character at "
                                   << testsupport::describe(body);
  }
  // Away from the bikes the prompt and its backing go.
  walkTo(from);
  frames(30);
  EXPECT_TRUE(text.getComponent<Text>()->text.empty());
  EXPECT_FALSE(backing.getComponent<Image>()->enabled());
}

}  // namespace
