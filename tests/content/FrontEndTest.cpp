// The front end as the player meets it: the Garage scene with the language panel, the title and
// the garage, every language label in the Garage or the Hub, the garage's options on the shown
// motorbike, stored and kept across a restart, and the choice carried into the Hub and back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "content/Scenes.h"
#include "content/frontend/HubFrontEnd.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/BikeLook.h"
#include "game/frontend/GarageMenu.h"
#include "game/frontend/SelectLanguageBehavior.h"
#include "game/motorbike/BikeControl.h"
#include "tests/frontend/LanguageLabels.h"
#include "tests/support/InputFeed.h"

using namespace engine;
using languagetest::kLabels;
namespace fs = std::filesystem;

namespace {

constexpr double kDt = 0.02;

bool hasArabicScript(const std::string& s) {
  // Arabic letters are two bytes in UTF-8 with a lead byte of 0xD8 to 0xDB.
  for (unsigned char c : s)
    if (c >= 0xD8 && c <= 0xDB) return true;
  return false;
}

class FrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dastrova-frontend-" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    rt.reset();
    fs::remove_all(dir);
  }
  // A start of the game in a scene, on the test's own data directory.
  void start(const char* sceneName) {
    rt.reset();
    RuntimeOptions o = RuntimeOptions::quiet();
    o.dataDir = dir;
    rt = std::make_unique<Runtime>(o);
    keys = &rt->addSystem(std::make_unique<testsupport::Keys>(rt->input()));
    feed = &rt->addSystem(std::make_unique<testsupport::Feed>(rt->input()));
    content::registerScenes(rt->scenes());
    rt->loadSceneNow(sceneName);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame(kDt);
  }
  void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }
  void press(const char* element) {
    rt->input().queueUiPress({element, true});
    rt->input().queueUiPress({element, false});
    frames(1);
  }
  void key(Key k) {
    keys->pending = {{k, true}};
    frames(1);
    keys->pending = {{k, false}};
    frames(1);
  }
  bool shown(const char* name) {
    SceneObject* o = rt->scene().findIncludingInactive(name);
    return o && o->activeInHierarchy();
  }
  game::GarageMenu& menu() { return *rt->scene().findObjectOfType<game::GarageMenu>(); }
  game::SelectLanguageBehavior& language() { return *rt->scene().findObjectOfType<game::SelectLanguageBehavior>(); }
  SceneObject& moto(int n) { return *rt->scene().findIncludingInactive("Moto" + std::to_string(n)); }
  game::BikeLook& look(int n) { return *moto(n).getComponent<game::BikeLook>(); }
  WheelCollider& wheel(int n, int index) {
    return *moto(n).getComponent<game::BikeControl>()->wheels[static_cast<size_t>(index)].collider;
  }
  Color paintOf(int n) {
    return moto(n).transform().find("MainBody/Tank")->object().getComponent<MeshRenderer>()->material->color();
  }
  PrefsStore& prefs() { return rt->prefs(); }

  fs::path dir;
  std::unique_ptr<Runtime> rt;
  testsupport::Keys* keys = nullptr;
  testsupport::Feed* feed = nullptr;
};

}  // namespace

TEST_F(FrontEnd, TheFirstStartAsksForTheLanguageThenShowsTheTitleAndLaterStartsGoStraightToTheTitle) {
  start("Garage");
  EXPECT_TRUE(shown("LanguagePanel"));
  EXPECT_FALSE(shown("TitlePanel"));
  press("EnglishButton");
  EXPECT_FALSE(shown("LanguagePanel"));
  EXPECT_TRUE(shown("TitlePanel"));
  EXPECT_EQ(language().GameTitle->text, "Dastrova");
  EXPECT_EQ(language().SelectCarInMain->text, "SELECT");

  start("Garage");
  EXPECT_FALSE(shown("LanguagePanel"));
  EXPECT_TRUE(shown("TitlePanel"));
  EXPECT_EQ(language().GameTitle->text, "Dastrova");
}

TEST_F(FrontEnd, EveryLanguageLabelIsInTheGarageOrTheHubAuthoredInFarsiAndTurnsEnglish) {
  std::set<size_t> found;
  for (const char* sceneName : {"Garage", "Hub"}) {
    SCOPED_TRACE(sceneName);
    rt.reset();
    fs::remove_all(dir);  // a first start in each: the labels as authored
    start(sceneName);
    game::SelectLanguageBehavior& lang = language();
    for (size_t i = 0; i < kLabels.size(); ++i)
      if (Text* t = (lang.*kLabels[i].first).get()) {
        found.insert(i);
        EXPECT_TRUE(hasArabicScript(t->text)) << kLabels[i].second << ": " << t->text;
      }
    lang.English();
    for (size_t i = 0; i < kLabels.size(); ++i) {
      if (Text* t = (lang.*kLabels[i].first).get()) {
        EXPECT_EQ(t->text, kLabels[i].second);
      }
    }
  }
  EXPECT_EQ(found.size(), kLabels.size());
}

TEST_F(FrontEnd, KeysAndSwipesStepTheMotorbikesAndEscapeGoesBack) {
  start("Garage");
  press("FarsiButton");
  key(Key::Return);
  EXPECT_TRUE(shown("GaragePanel"));
  EXPECT_EQ(menu().Shown, 1);
  EXPECT_TRUE(moto(1).activeSelf());
  key(Key::RightArrow);
  EXPECT_EQ(menu().Shown, 2);
  EXPECT_TRUE(moto(2).activeSelf());
  EXPECT_FALSE(moto(1).activeSelf());
  key(Key::LeftArrow);
  key(Key::LeftArrow);
  EXPECT_EQ(menu().Shown, 5);
  EXPECT_EQ(menu().BikeName->text, "Moto5");
  EXPECT_EQ(prefs().getInt("GarageBike"), 5);

  // A finger swiping left across the strip steps on; a short one does nothing.
  auto swipe = [&](float dx) {
    const Vec2 from = rt->input().screenSize() * Vec2(0.5f, 0.08f);
    feed->next = [=](InputState& in) { in.touch(0, TouchPhase::Began, from); };
    frames(1);
    for (int i = 1; i <= 4; ++i) {
      const Vec2 at = from + Vec2(dx * static_cast<float>(i) / 4, 0);
      feed->next = [=](InputState& in) { in.touch(0, TouchPhase::Moved, at); };
      frames(1);
    }
    feed->next = [=](InputState& in) { in.touch(0, TouchPhase::Ended, from + Vec2(dx, 0)); };
    frames(1);
  };
  swipe(-200);
  EXPECT_EQ(menu().Shown, 1);
  swipe(30);
  EXPECT_EQ(menu().Shown, 1);
  // Moto1 was hidden before it had settled; shown again it settles and switches off.
  seconds(2.5);
  EXPECT_FALSE(moto(1).getComponent<game::BikeControl>()->enabled());

  press("CustomizeButton");
  EXPECT_TRUE(shown("WheelsPage"));
  key(Key::Escape);
  EXPECT_FALSE(shown("CustomizePanel"));
  EXPECT_TRUE(shown("GaragePanel"));
  key(Key::Escape);
  EXPECT_TRUE(shown("TitlePanel"));
  EXPECT_FALSE(shown("GaragePanel"));
}

TEST_F(FrontEnd, EachGarageOptionChangesTheShownBikeAsStoredAndSurvivesARestart) {
  start("Garage");
  press("EnglishButton");
  press("SelectButton");
  for (int i = 0; i < 3; ++i) key(Key::RightArrow);
  ASSERT_EQ(menu().Shown, 4);
  seconds(3);  // settled on the turntable
  const float frontBefore = wheel(4, 0).transform().position().y;
  const float rearBefore = wheel(4, 1).transform().position().y;

  menu().SetBodyColor(Color(1, 0, 0, 1));
  menu().SetHeadlightColor(Color(0, 0, 1, 1));
  menu().SetFrontCamber(5);
  menu().SetRearCamber(-3);
  // The wheels page's buttons step the front suspension to its stiffest.
  press("CustomizeButton");
  for (int i = 0; i < 5; ++i) press("FrontSuspensionPlus");
  menu().SetSmokeColor(Color(0, 1, 0, 1));
  seconds(3);

  EXPECT_EQ(paintOf(4), Color(1, 0, 0, 1));
  EXPECT_EQ(moto(4).transform().find("MainBody/HeadLight")->object().getComponent<Light>()->color, Color(0, 0, 1, 1));
  EXPECT_NEAR(moto(4).transform().find("MainBody/Handlebar/AxleFront")->localEulerAngles().z, 5, 1e-3f);
  EXPECT_NEAR(moto(4).transform().find("MainBody/AxleBack")->localEulerAngles().z, 357, 1e-3f);
  EXPECT_EQ(wheel(4, 0).suspensionSpring.spring, 35000 * 1.3f);
  EXPECT_EQ(wheel(4, 0).suspensionSpring.targetPosition, 0.25f);
  EXPECT_EQ(wheel(4, 1).suspensionSpring.spring, 35000);
  // Stiffer and resting nearer full extension, the front stands higher; the rear barely moves.
  EXPECT_GT(wheel(4, 0).transform().position().y - frontBefore, 0.03f);
  EXPECT_LT(std::abs(wheel(4, 1).transform().position().y - rearBefore), 0.03f);
  EXPECT_EQ(prefs().getString("GarageMoto4BodyColor"), "#ff0000");
  EXPECT_EQ(prefs().getString("GarageMoto4HeadlightColor"), "#0000ff");
  EXPECT_EQ(prefs().getFloat("GarageMoto4FrontSuspension"), 1);
  EXPECT_EQ(prefs().getString("GarageSmokeColor"), "#00ff00");
  // Other bikes keep what they were built with.
  EXPECT_FALSE(prefs().hasKey("GarageMoto1BodyColor"));

  start("Garage");
  press("SelectButton");
  EXPECT_EQ(menu().Shown, 4);
  EXPECT_EQ(paintOf(4), Color(1, 0, 0, 1));
  EXPECT_EQ(look(4).HeadlightColor, Color(0, 0, 1, 1));
  EXPECT_EQ(look(4).FrontCamber, 5);
  EXPECT_EQ(look(4).RearCamber, -3);
  EXPECT_EQ(look(4).FrontSuspension, 1);
  EXPECT_EQ(wheel(4, 0).suspensionSpring.spring, 35000 * 1.3f);
  EXPECT_EQ(menu().FrontSuspensionSlider->value(), 1);
  EXPECT_EQ(menu().SmokeColor, Color(0, 1, 0, 1));
}

TEST_F(FrontEnd, DriveTakesTheChosenBikeToTheBayInFrontOfThePlayerAndSelectCarComesBack) {
  start("Garage");
  press("EnglishButton");
  press("SelectButton");
  for (int i = 0; i < 3; ++i) key(Key::RightArrow);
  menu().SetBodyColor(Color(1, 0, 0, 1));
  menu().SetFrontSuspension(0.5f);
  press("DriveButton");
  EXPECT_EQ(rt->scene().name(), "Hub");
  frames(1);

  // Moto4 and Moto3 changed bays; Moto4 has its garage options.
  Vec3 bay3 = rt->scene().find("ParkingSpot3")->transform().position();
  Vec3 bay4 = rt->scene().find("ParkingSpot4")->transform().position();
  auto flat = [](Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  EXPECT_LT(flat(moto(4).transform().position(), bay3), 0.3f);
  EXPECT_LT(flat(moto(3).transform().position(), bay4), 0.3f);
  EXPECT_EQ(paintOf(4), Color(1, 0, 0, 1));
  EXPECT_EQ(wheel(4, 0).suspensionSpring.spring, 35000 * 1.15f);
  EXPECT_EQ(wheel(4, 0).suspensionSpring.targetPosition, 0.375f);
  EXPECT_EQ(wheel(3, 0).suspensionSpring.spring, 35000);
  // The loading panel covers the first four seconds, and the labels are English.
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_EQ(language().SelectCarInGameplay->text, "SELECT CAR");
  seconds(4.1);
  EXPECT_FALSE(shown("LoadingPanel"));
  // The bike stays where it was put once it settled.
  EXPECT_LT(flat(moto(4).transform().position(), bay3), 0.3f);

  press(content::kSelectCarButtonName);
  EXPECT_EQ(rt->scene().name(), "Garage");
  frames(1);
  EXPECT_TRUE(shown("TitlePanel"));
  press("SelectButton");
  EXPECT_EQ(menu().Shown, 4);
}
