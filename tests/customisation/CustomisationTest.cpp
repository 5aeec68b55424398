// The customisation panel on the followed motorbike: wheelie style and height in the
// preferences, the passenger button, and the rim, smoke and nitro colours.

#include <string>

#include "engine/core/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/customisation/CustomiseMotoHandler.h"
#include "tests/boarding/BoardingFixture.h"

using namespace engine;
using namespace boarding_test;

namespace {

struct Customisation : BoardingFixture {
  game::CustomiseMotoHandler& panel() { return *boarding.customise; }
  // Rides bike n and opens the panel from the riding controls.
  void rideAndOpen(int n) {
    standAtBike(n);
    handler().ENTER_MOTO_BY_BUTTON();
    frames(1);
    click("CustomiseButton");
  }
  void click(const char* name) {
    rt.input().queueUiPress({name, true});
    rt.input().queueUiPress({name, false});
    frames(2);
  }
  ColorPicker& picker(const char* name) {
    return *panel().transform().find(name)->object().getComponent<ColorPicker>();
  }
  bool passengerShown(int n) { return bike(n).Friend->activeSelf(); }
};

TEST_F(Customisation, OpeningStartsFromStyleOneAndHeightFortyWhateverWasStored) {
  build();
  Prefs::setInt("DefWhelee", 7);
  Prefs::setFloat("HWhelee", 70);
  rideAndOpen(1);
  ASSERT_TRUE(panel().object().activeInHierarchy());
  EXPECT_EQ(Prefs::getInt("DefWhelee"), 1);
  EXPECT_EQ(Prefs::getFloat("HWhelee"), 40);
  EXPECT_TRUE(panel().Tak1->isOn());
  EXPECT_EQ(panel().TakcharkhHeigh->value(), 40);

  // Style 7, closed and opened again: back to style 1.
  panel().Tak7->setIsOn(true);
  EXPECT_EQ(Prefs::getInt("DefWhelee"), 7);
  click("CloseCustomise");
  EXPECT_FALSE(panel().object().activeInHierarchy());
  click("CustomiseButton");
  EXPECT_EQ(Prefs::getInt("DefWhelee"), 1);
  EXPECT_TRUE(panel().Tak1->isOn());
  EXPECT_FALSE(panel().Tak7->isOn());
}

TEST_F(Customisation, AStyleToggleStoresItsIndexAndSwitchingOneOffStoresNothing) {
  build();
  rideAndOpen(2);
  panel().Tak5->setIsOn(true);
  EXPECT_EQ(Prefs::getInt("DefWhelee"), 5);
  // The group switches 5 off when 3 comes on: only the one switched on writes.
  panel().Tak3->setIsOn(true);
  EXPECT_FALSE(panel().Tak5->isOn());
  EXPECT_EQ(Prefs::getInt("DefWhelee"), 3);
  panel().Tak3->setIsOn(false);
  EXPECT_EQ(Prefs::getInt("DefWhelee"), 3);
  // The random style is 8; indices outside 1 … 8 do nothing.
  panel().Tak8->setIsOn(true);
  EXPECT_EQ(Prefs::getInt("DefWhelee"), 8);
  panel().ToggleTakcharkh(0);
  panel().ToggleTakcharkh(9);
  EXPECT_EQ(Prefs::getInt("DefWhelee"), 8);
}

TEST_F(Customisation, TheSliderStoresTheLargestWheelieAngleUnrounded) {
  build();
  rideAndOpen(3);
  panel().TakcharkhHeigh->setValue(63.5f);
  EXPECT_EQ(Prefs::getFloat("HWhelee"), 63.5f);
}

TEST_F(Customisation, ThePassengerButtonTwiceOnMoto2ShowsThenHidesItAndShowingHidesTheOthers) {
  build();
  for (int n : {1, 3, 4, 5}) bike(n).Friend->setActive(true);
  rideAndOpen(2);
  click("FriendButton");
  EXPECT_TRUE(passengerShown(2));
  for (int n : {1, 3, 4, 5}) EXPECT_FALSE(passengerShown(n)) << "Moto" << n;
  click("FriendButton");
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(passengerShown(n)) << "Moto" << n;
}

TEST_F(Customisation, APassengerOnABikeOfAnotherNameLeavesTheFiveAlone) {
  build();
  bike(1).Friend->setActive(true);
  game::BikeControl& police = bike(3);
  standAtBike(3);
  handler().ENTER_MOTO_BY_BUTTON();
  police.object().setName("Police");
  panel().FriendActivator();
  EXPECT_TRUE(police.Friend->activeSelf());
  EXPECT_TRUE(bike(1).Friend->activeSelf());
}

TEST_F(Customisation, PickedColoursReachTheFollowedBikesRimsAndTheSharedSmokeAndFlame) {
  build();
  rideAndOpen(4);
  // The pickers start white, white and blue.
  EXPECT_EQ(panel().Nitro->getColor("_TintColor"), Color(0, 0, 1, 0.2f));
  EXPECT_EQ(panel().Smoke->getColor("_TintColor"), Color(1, 1, 1, 0.2f));

  picker("SmokeColor").setHsv({0, 1, 1});
  picker("RimColor").setHsv({1.0f / 3, 1, 1});
  picker("NitroColor").setHsv({1.0f / 6, 1, 1});
  frames(1);
  EXPECT_EQ(panel().Smoke->getColor("_TintColor"), Color(1, 0, 0, 0.2f));
  Color nitro = panel().Nitro->getColor("_TintColor");
  EXPECT_NEAR(nitro.r, 1, 1e-4f);
  EXPECT_NEAR(nitro.g, 1, 1e-4f);
  EXPECT_NEAR(nitro.b, 0, 1e-4f);
  EXPECT_FLOAT_EQ(nitro.a, 0.2f);
  // The rims of bike 4 turn green at once; the other bikes keep theirs.
  Color rim = bike(4).RimMaterial->getColor("_BaseColor");
  EXPECT_NEAR(rim.g, 1, 1e-4f);
  EXPECT_NEAR(rim.r, 0, 1e-4f);
  for (const char* wheel : {"MainBody/Handlebar/AxleFront/WheelFront/Rim", "MainBody/AxleBack/WheelBack/Rim"})
    EXPECT_EQ(moto(4).transform().find(wheel)->object().getComponent<MeshRenderer>()->material, bike(4).RimMaterial);
  EXPECT_NE(bike(1).RimMaterial->getColor("_BaseColor"), rim);
  // The bikes' particles draw with the panel's two materials.
  EXPECT_EQ(moto(4).transform().find("Sounds/ExhaustSmoke")->object().getComponent<ParticleSystem>()->material,
            panel().Smoke);
  EXPECT_EQ(moto(4).transform().find("MainBody/ShiftParticle")->object().getComponent<ParticleSystem>()->material,
            panel().Nitro);
}

}  // namespace
