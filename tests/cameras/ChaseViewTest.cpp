// The chase view on real test grounds: uphill it stays above the road behind the bike, and while
// the rider is thrown it watches the rider from a clear, level spot.

#include <gtest/gtest.h>

#include <cmath>

#include "content/Scenes.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"

using namespace engine;

namespace {

struct ChaseView : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  game::BikeControl* bike = nullptr;
  game::BikeCameraFallow* cam = nullptr;

  void ride(const char* scene, float throttle) {
    content::registerScenes(rt.scenes());
    content::addRideOption(rt, "Moto3");
    rt.loadSceneNow(scene);
    rt.input().setScriptAxis("Vertical", throttle);
    rt.frame(0.02);
    bike = rt.scene().find("Moto3")->getComponent<game::BikeControl>();
    cam = rt.scene().findObjectOfType<game::BikeCameraFallow>();
  }
  Transform& rig() { return cam->transform(); }
  // Height of the first solid thing below a point, other than the bike.
  float groundBelow(Vec3 p) {
    for (const RaycastHit& h : Physics::raycastAll(p + Vec3(0, 20, 0), Vec3(0, -1, 0), 60))
      if (&h.collider->transform().root() != &bike->transform().root() && !h.collider->isTrigger) return h.point.y;
    return -1e9f;
  }
};

TEST_F(ChaseView, UphillTheCameraStaysAboveTheRoadBehindTheBike) {
  ride("HillTrack", 0.12f);
  float nearest = 1e9f, lowest = 1e9f;
  for (int i = 0; i < 600; ++i) {
    rt.frame(0.02);
    if (bike->transform().position().y < 5) continue;  // on the climb
    nearest = std::min(nearest, length(rig().position() - bike->transform().position()));
    lowest = std::min(lowest, rig().position().y - groundBelow(rig().position()));
  }
  ASSERT_LT(nearest, 1e8f) << "the bike climbed";
  EXPECT_GT(nearest, 4.0f) << "not pulled into the rider's back";
  EXPECT_GT(lowest, 0.6f) << "above the road behind";
}

TEST_F(ChaseView, ThrownRiderIsWatchedLevelFromAClearSpot) {
  ride("CrashWall", 1);
  int crashedFrames = 0;
  float worstRoll = 0, worstAim = 0;
  const float wallFront = 149.5f;
  for (int i = 0; i < 700; ++i) {
    rt.frame(0.02);
    if (!bike->crash) continue;
    ++crashedFrames;
    if (crashedFrames < 25) continue;  // the view has swung over
    // Level: the rig's right axis stays horizontal, so the horizon does too.
    worstRoll = std::max(worstRoll, std::fabs(rig().right().y));
    const Vec3 toRider = bike->bikeSetting.bikerMan->position() - rig().position();
    worstAim = std::max(worstAim, angle(rig().forward(), toRider));
    EXPECT_LT(rig().position().z, wallFront) << "never inside or behind the wall";
  }
  ASSERT_GT(crashedFrames, 100);
  EXPECT_LT(worstRoll, 0.02f);
  EXPECT_LT(worstAim, 15) << "looking at the rider";
}

}  // namespace
