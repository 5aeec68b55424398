// The touch layout on foot, as a phone shows it at 1280x720 and 2400x1080: no two controls that
// can show together overlap, each is at least 9 mm across at 400 dpi, all stay on the screen and
// off its middle third (where the character and the crosshair are), the stick is on the left and
// the actions on the right, and the weapon controls wait for a weapon.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/boarding/Boarding.h"
#include "content/hud/OnFootHud.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/Weapon.h"
#include "tests/support/ScreenBoxes.h"

using namespace engine;
using testsupport::ScreenBox;
using testsupport::screenBox;

namespace {

constexpr float kMinPixels = 9.0f / 25.4f * 400;  // 9 mm at 400 dots per inch

// Everything the on-foot touch layout may show at once: armed, at a weapon and at a way in.
const char* const kOnFoot[] = {"Joystick",       "RunButton",     "AimingButton",         "ReloadButton",
                               "ShotButton",     "JumpButton",    "RollButton",           "CrouchButton",
                               "WeaponButton",   "VehicleButton", "PreviousWeaponButton", "NextWeaponButton",
                               "SelectCarButton"};
// Moving, and the armed and weapon-switching controls the left thumb also reaches.
const char* const kLeftThumb[] = {
    "Joystick", "RunButton", "AimingButton", "ReloadButton", "PreviousWeaponButton", "NextWeaponButton"};

struct Screen {
  const char* name;
  Vec2 size;
};

class TouchLayout : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    rt.input().mouseAsTouch = true;
    rt.input().setScreenSize(GetParam().size);
    content::registerScenes(rt.scenes());
    scene = &rt.loadSceneNow("Hub");
    for (int i = 0; i < 20; ++i) rt.frame(1.0 / 60);
  }
  ScreenBox box(const char* name) { return screenBox(*scene->findIncludingInactive(name)); }
  Runtime rt{RuntimeOptions::quiet()};
  Scene* scene = nullptr;
};

TEST_P(TouchLayout, ControlsAreApartBigEnoughOnScreenAndOffTheMiddle) {
  const Vec2 screen = GetParam().size;
  const ScreenBox middle{screen / 3.0f, screen * (2.0f / 3.0f)};
  std::vector<std::pair<std::string, ScreenBox>> boxes;
  for (const char* name : kOnFoot) boxes.emplace_back(name, box(name));
  for (size_t i = 0; i < boxes.size(); ++i) {
    const auto& [name, b] = boxes[i];
    // The garage button is the front end's menu button, kept clear of the play controls.
    if (name != "SelectCarButton") {
      EXPECT_GE(b.width(), kMinPixels) << name;
      EXPECT_GE(b.height(), kMinPixels) << name;
    }
    EXPECT_TRUE(b.inside(screen)) << name << " " << testsupport::describe(b);
    EXPECT_FALSE(b.overlaps(middle)) << name << " " << testsupport::describe(b);
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(b.overlaps(boxes[j].second)) << name << " and " << boxes[j].first;
  }
  // Movement on the left, the right thumb's actions on the right.
  for (const auto& [name, b] : boxes) {
    const bool left = std::find(std::begin(kLeftThumb), std::end(kLeftThumb), name) != std::end(kLeftThumb);
    if (left) continue;
    EXPECT_GT(b.min.x, screen.x / 2) << name << " is an action on the right";
  }
  for (const char* name : kLeftThumb) EXPECT_LT(box(name).max.x, screen.x / 2) << name;
  // The motorbikes' enter button is the same way in, in the same slot as the kit vehicles'
  // (no bike stands in a vehicle's zone), and clear of everything else.
  const ScreenBox moto = box("EnterMotoButton");
  EXPECT_NEAR(distance(moto.min, box("VehicleButton").min), 0, 1.0f);
  EXPECT_GE(moto.width(), kMinPixels);
  for (const auto& [name, b] : boxes) {
    if (name != "VehicleButton") {
      EXPECT_FALSE(moto.overlaps(b)) << name;
    }
  }
  // Prompts and the frame counter stay clear of the controls too.
  for (const char* text :
       {"BoardingPromptBacking", "InteractTextBacking", "FPSText", "WeaponName", "BulletsCount", "MenssagesPanel"})
    for (const auto& [name, b] : boxes) EXPECT_FALSE(box(text).overlaps(b)) << text << " over " << name;
}

TEST_P(TouchLayout, OneRunButtonAndTheWeaponControlsOnlyWithAWeapon) {
  auto shown = [&](const char* name) { return scene->findIncludingInactive(name)->activeInHierarchy(); };
  EXPECT_TRUE(shown("RunButton"));
  EXPECT_FALSE(shown("RightRunButton"));
  for (const char* name : {"AimingButton", "ReloadButton", "PreviousWeaponButton", "NextWeaponButton", "WeaponButton"})
    EXPECT_FALSE(shown(name)) << name;
  // Unarmed with punches the shoot button stays, for punching.
  EXPECT_TRUE(shown("ShotButton"));
  // A weapon in the hand brings aiming, reloading and switching.
  auto* player = scene->findObjectOfType<game::ThirdPersonController>();
  SceneObject& gun = scene->createObject("Pistol");
  auto& weapon = gun.addComponent<game::Weapon>();
  weapon.Unlocked = true;
  player->Weapons.push_back(&weapon);
  player->IsArmed = true;
  rt.frame(1.0 / 60);
  for (const char* name : {"AimingButton", "ReloadButton", "PreviousWeaponButton", "NextWeaponButton"})
    EXPECT_TRUE(shown(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchLayout,
                         ::testing::Values(Screen{"Desktop1280x720", {1280, 720}},
                                           Screen{"Phone2400x1080", {2400, 1080}}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

}  // namespace
