// What the garage stores: the keys, the colour text, and the limits a stored value is held to.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "game/frontend/GarageSettings.h"

using namespace engine;
using namespace game;

TEST(GarageSettings, ColoursAreStoredAsHexAndOnlyWellFormedTextReadsBack) {
  EXPECT_EQ(colorToHex(Color(1, 0, 0, 1)), "#ff0000");
  EXPECT_EQ(colorToHex(Color(0.1f, 0.55f, 0.2f, 0.3f)), "#1a8c33");  // alpha is not stored
  EXPECT_EQ(colorToHex(Color(2, -1, 0.5f, 1)), "#ff0080");           // out of range is clamped
  auto c = colorFromHex("#1A8c33");
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->r, 26 / 255.0f, 1e-6f);
  EXPECT_NEAR(c->g, 140 / 255.0f, 1e-6f);
  EXPECT_NEAR(c->b, 51 / 255.0f, 1e-6f);
  EXPECT_EQ(c->a, 1);
  for (const char* bad : {"", "#ff00", "ff0000", "#ff00zz", "#ff0000ff", "red"}) EXPECT_FALSE(colorFromHex(bad)) << bad;
}

TEST(GarageSettings, ABikesOptionsGoUnderItsOwnKeysAndComeBackWithinTheirLimits) {
  Runtime rt(RuntimeOptions::quiet());
  BikeGarageSettings s;
  s.bodyColor = Color(1, 0, 0, 1);
  s.frontCamber = 3;
  s.rearCamber = -20;  // beyond the limit
  s.frontSuspension = 0.5f;
  s.rearSuspension = -0.25f;
  s.store("Moto4");
  EXPECT_EQ(rt.prefs().getString("GarageMoto4BodyColor"), "#ff0000");
  EXPECT_FALSE(rt.prefs().hasKey("GarageMoto4HeadlightColor"));
  EXPECT_EQ(rt.prefs().getFloat("GarageMoto4FrontCamber"), 3);
  EXPECT_EQ(rt.prefs().getFloat("GarageMoto4RearCamber"), -kMaxCamber);
  EXPECT_EQ(rt.prefs().getFloat("GarageMoto4FrontSuspension"), 0.5f);
  EXPECT_EQ(rt.prefs().getFloat("GarageMoto4RearSuspension"), -0.25f);

  BikeGarageSettings back = BikeGarageSettings::load("Moto4");
  EXPECT_EQ(back.bodyColor, Color(1, 0, 0, 1));
  EXPECT_FALSE(back.headlightColor);
  EXPECT_EQ(back.frontCamber, 3);
  EXPECT_EQ(back.rearCamber, -kMaxCamber);
  // Another bike has its own keys: nothing stored reads as the bike as built.
  BikeGarageSettings other = BikeGarageSettings::load("Moto2");
  EXPECT_FALSE(other.bodyColor);
  EXPECT_EQ(other.frontSuspension, 0);

  // A hand-edited or damaged store is brought back into range.
  rt.prefs().setFloat("GarageMoto2FrontSuspension", 40);
  rt.prefs().setFloat("GarageMoto2RearSuspension", std::numeric_limits<float>::quiet_NaN());
  rt.prefs().setString("GarageMoto2BodyColor", "not a colour");
  other = BikeGarageSettings::load("Moto2");
  EXPECT_EQ(other.frontSuspension, kMaxSuspension);
  EXPECT_EQ(other.rearSuspension, 0);
  EXPECT_FALSE(other.bodyColor);
}

TEST(GarageSettings, TheChosenBikeIsOneOfTheFiveOrNone) {
  Runtime rt(RuntimeOptions::quiet());
  EXPECT_EQ(storedGarageBike(), 0);
  storeGarageBike(4);
  EXPECT_EQ(storedGarageBike(), 4);
  storeGarageBike(9);  // not a bike: ignored
  EXPECT_EQ(storedGarageBike(), 4);
  rt.prefs().setInt("GarageBike", 6);
  EXPECT_EQ(storedGarageBike(), 0);
  EXPECT_FALSE(storedSmokeColor());
  storeSmokeColor(Color(0, 0, 1, 1));
  EXPECT_EQ(rt.prefs().getString("GarageSmokeColor"), "#0000ff");
}
