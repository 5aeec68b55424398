// The five motorbikes in the Hub: parked on their spots, and one ridden down the long straight
// with the developer option.

#include <gtest/gtest.h>

#include <string>

#include "content/hub/HubScene.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/motorbike/BikeControl.h"

using namespace engine;
using game::BikeControl;

namespace {

struct Hub : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  // The Hub as the game builds it, with the motorbikes placed the way the Hub's build will place them.
  void loadHub() {
    rt.loadSceneNow("Hub", [](Scene& s) {
      content::buildHub(s);
      content::placeMotorbikes(s);
    });
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) rt.frame(0.02);
  }
};

TEST_F(Hub, FiveBikesParkOnTheirSpotsAndSwitchOffAfterSettling) {
  loadHub();
  seconds(3);
  for (int i = 1; i <= 5; ++i) {
    std::string n = std::to_string(i);
    SCOPED_TRACE("Moto" + n);
    SceneObject* moto = rt.scene().find("Moto" + n);
    SceneObject* spot = rt.scene().find("ParkingSpot" + n);
    ASSERT_NE(moto, nullptr);
    ASSERT_NE(spot, nullptr);
    Vec3 offset = moto->transform().position() - spot->transform().position();
    EXPECT_LT(length(Vec3(offset.x, 0, offset.z)), 0.1f);
    EXPECT_NEAR(offset.y, content::motorbikeTuning().rideHeight, 0.1f);
    EXPECT_LT(angle(moto->transform().rotation(), spot->transform().rotation()), 2.0f);
    auto* bike = moto->getComponent<BikeControl>();
    EXPECT_FALSE(bike->enabled());
    EXPECT_FALSE(bike->activeControl);
    EXPECT_LT(length(bike->myRigidbody->velocity()), 0.01f);
  }
}

TEST_F(Hub, RidingMoto3DownTheLongStraightForEightSeconds) {
  content::addRideOption(rt, "Moto3");
  loadHub();
  rt.input().setScriptAxis("Vertical", 1);
  seconds(8);
  SceneObject* moto = rt.scene().find("Moto3");
  auto* bike = moto->getComponent<BikeControl>();
  EXPECT_TRUE(bike->enabled());
  EXPECT_TRUE(bike->activeControl);
  EXPECT_GT(bike->speed, 100);
  EXPECT_GE(bike->currentGear, 3);
  EXPECT_TRUE(moto->transform().find("Sounds")->object().activeSelf());
  // The follow camera rig's camera renders, a few metres behind the bike.
  Camera* view = Camera::allEnabled(rt.scene()).front();
  EXPECT_EQ(view->transform().root().object().name(), "BikeCameraRig");
  EXPECT_LT(distance(view->transform().position(), moto->transform().position()), 12.0f);
}

TEST_F(Hub, RidingAnUnknownBikeSaysSo) {
  content::addRideOption(rt, "Moto9");
  loadHub();
  rt.frame(0.02);
  EXPECT_EQ(rt.log().count("--ride: no motorbike named \"Moto9\" in scene \"Hub\""), 1u);
}

}  // namespace
