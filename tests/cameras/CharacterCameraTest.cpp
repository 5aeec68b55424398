// The on-foot character camera: set-up, pivot following, placement by the character's state in
// its frame order, pitch limits and shake, the driving swing-back, obstacle pull-in and slow motion.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/Scenes.h"
#include "content/cameras/CharacterCameraRig.h"
#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "game/cameras/CamPivotController.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/Weapon.h"
#include "game/input/KorvInputSystem.h"
#include "game/vehicles/Vehicle.h"
#include "tests/support/InputFeed.h"

using namespace engine;
using game::CamPivotController;
using game::ThirdPersonController;
using game::Vehicle;
using game::Weapon;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kFrameF = 1.0f / 60;
constexpr float kPos = 1e-3f;  // m

using testsupport::Keys;

// The player standing on a ground slab at the origin, facing +z, watched by the character camera
// rig; the input system comes first so the camera reads this frame's look input.
struct CharacterCamera : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  ThirdPersonController* player = nullptr;
  CamPivotController* cam = nullptr;
  Keys* keys = nullptr;

  void build(const std::function<void(Scene&)>& extra = {}, float yaw = 0) {
    rt.loadSceneNow("charcam", [&](Scene& s) {
      s.createObject("Input").addComponent<game::KorvInputSystem>();
      SceneObject& ground = s.createObject("Ground");
      ground.setLayer(nameToLayer("Terrain"));
      ground.transform().setPosition(Vec3(0, -0.5f, 0));
      ground.addComponent<BoxCollider>().size = Vec3(40, 1, 40);
      player =
          content::addPlayerCharacter(s, Vec3(0, 0.02f, 0), euler(0, yaw, 0)).getComponent<ThirdPersonController>();
      if (extra) extra(s);
      cam = &content::addCharacterCamera(s);
    });
    keys = &rt.addSystem(std::make_unique<Keys>(rt.input()));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
  }
  void look(float x, float y) {
    rt.input().setScriptAxis("Mouse X", x);
    rt.input().setScriptAxis("Mouse Y", y);
  }
  Transform& pivot() { return cam->transform(); }
  Transform& view() { return cam->mCamera->transform(); }
  Vec3 spine() { return player->HumanoidSpine->position(); }
  // Where the unobstructed camera stands behind the pivot.
  Vec3 behind() {
    const Transform& p = pivot();
    return p.position() - p.forward() * cam->ActualDistance + p.right() * cam->X_adjust + p.up() * cam->Y_adjust;
  }
  static SceneObject& box(Scene& s, const char* name, Vec3 at, Vec3 size, int layer, bool trigger = false,
                          Transform* parent = nullptr) {
    SceneObject& o = s.createObject(name, parent);
    o.setLayer(layer);
    o.transform().setPosition(at);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
};

TEST_F(CharacterCamera, SetUpTakesCameraCharacterAndYawLocksTheCursorAndBecomesTheView) {
  build([](Scene& s) { s.createObject("DebugCamera").addComponent<Camera>(); }, 90);
  frames(1);
  EXPECT_EQ(cam->PlayerTarget.get(), player);
  ASSERT_TRUE(cam->mCamera);
  EXPECT_EQ(cam->mCamera->transform().parent(), &pivot());
  EXPECT_FLOAT_EQ(cam->StartCameraFOV, 60);
  EXPECT_NEAR(cam->rotY, 90, 1e-3f);
  EXPECT_FALSE(cam->IsMobile);
  EXPECT_EQ(rt.input().cursorLock, CursorLock::Locked);
  EXPECT_FALSE(rt.input().cursorVisible);
  EXPECT_EQ(Camera::main(), cam->mCamera.get());
  EXPECT_EQ(player->MyCamera.get(), cam->mCamera.get());
  EXPECT_EQ(player->MyPivotCamera.get(), cam);
}

TEST_F(CharacterCamera, OnMobileTheCursorStaysFree) {
  build([](Scene& s) { content::addOnFootHud(s, true); });
  frames(1);
  EXPECT_TRUE(cam->IsMobile);
  EXPECT_EQ(rt.input().cursorLock, CursorLock::None);
  EXPECT_TRUE(rt.input().cursorVisible);
}

TEST_F(CharacterCamera, PivotClosesHalfTheGapToTheSpineEachStepAndStopsWhenDead) {
  build();
  frames(60);
  const Vec3 target = spine() + player->transform().up() * cam->TargetHeight;
  EXPECT_LT(distance(pivot().position(), target), kPos);

  pivot().setPosition(target + Vec3(0, 0, 2));
  cam->FixedUpdate();
  EXPECT_LT(distance(pivot().position(), target + Vec3(0, 0, 1)), kPos);

  player->IsDead = true;
  cam->FixedUpdate();
  EXPECT_LT(distance(pivot().position(), target + Vec3(0, 0, 1)), kPos);
}

TEST_F(CharacterCamera, DistanceEasesFromFiveToThreeAndToOneWhenArmed) {
  build();
  frames(1);
  EXPECT_NEAR(cam->ActualDistance, 5 + (3 - 5) * 5 * kFrameF, 1e-4f);
  frames(180);
  EXPECT_NEAR(cam->ActualDistance, 3, 1e-3f);
  // The placement uses the distance of the previous frame, before this frame's easing.
  cam->LateUpdate();
  EXPECT_LT(distance(view().position(), behind()), kPos);

  player->IsArmed = true;
  frames(1);
  EXPECT_NEAR(cam->ActualDistance, 3 + (1 - 3) * 5 * kFrameF, 1e-3f);
  frames(180);
  EXPECT_NEAR(cam->ActualDistance, 1, 1e-3f);
}

TEST_F(CharacterCamera, AimingPlacesAtTheWeaponTheSameFrameAndTheDefaultResumesOneFrameAfter) {
  Weapon* rifle = nullptr;
  build([&](Scene& s) {
    SceneObject& o = s.createObject("Rifle");
    o.transform().setPositionAndRotation(Vec3(0.2f, 1.4f, 0.3f), euler(0, 20, 0));
    rifle = &o.addComponent<Weapon>();
    rifle->AimMode = Weapon::WeaponAimMode::CameraApproach;
  });
  frames(120);
  player->WeaponInUse = rifle;
  player->IsAiming = true;
  frames(1);
  const Transform& w = rifle->transform();
  const Vec3 a = rifle->CameraAimingPosition;
  const Vec3 aim = w.position() + w.right() * a.x + w.up() * a.y + pivot().forward() * a.z;
  EXPECT_TRUE(cam->Aiming);
  EXPECT_LT(distance(view().position(), aim), kPos);
  EXPECT_NEAR(cam->mCamera->fieldOfView, 60 + (30 - 60) * 15 * kFrameF, 1e-3f);

  // Aiming ends: this frame the camera keeps its offset to the pivot even as the pivot turns.
  player->IsAiming = false;
  const Vec3 offset = view().localPosition();
  const float fov = cam->mCamera->fieldOfView;
  look(1, 0);
  frames(1);
  EXPECT_FALSE(cam->Aiming);
  EXPECT_LT(distance(view().localPosition(), offset), kPos);
  EXPECT_GT(distance(view().position(), aim), 0.01f);
  EXPECT_NEAR(cam->mCamera->fieldOfView, fov + (60 - fov) * 10 * kFrameF, 1e-3f);

  look(0, 0);
  frames(1);
  EXPECT_LT(distance(view().position(), behind()), 0.05f);
}

TEST_F(CharacterCamera, AimingWithoutAnAimModeKeepsTheOffsetAndEasesTheViewBack) {
  Weapon* pistol = nullptr;
  build([&](Scene& s) { pistol = &s.createObject("Pistol").addComponent<Weapon>(); });
  frames(120);
  cam->mCamera->fieldOfView = 40;
  player->WeaponInUse = pistol;
  player->IsAiming = true;
  frames(1);
  // The first frame still placed it behind; from now on nothing places it.
  const Vec3 offset = view().localPosition();
  EXPECT_NEAR(cam->mCamera->fieldOfView, 40 + (60 - 40) * 10 * kFrameF, 1e-3f);
  look(1, 0.3f);
  frames(30);
  EXPECT_LT(distance(view().localPosition(), offset), kPos);
  EXPECT_GT(cam->mCamera->fieldOfView, 55);
}

TEST_F(CharacterCamera, PitchTargetHoldsAtTheLimitsAndShakeKicksPastThemForAMoment) {
  struct Case {
    float mouseY, limit;
  };
  for (Case c : {Case{-1, 80}, Case{1, -80}}) {
    build();
    look(0, c.mouseY);
    frames(120);
    EXPECT_FLOAT_EQ(cam->rotxtarget, c.limit) << c.mouseY;
    EXPECT_NEAR(cam->rotX, c.limit, 1e-3f) << c.mouseY;

    look(0, 0);
    const float kick = c.limit > 0 ? 40.0f : -40.0f;
    cam->Shake(kick);
    EXPECT_NEAR(cam->rotX, c.limit + kick * 0.5f, 1e-3f);
    frames(1);
    // One update eases 60 % of the way back with the 0.02 s step.
    EXPECT_NEAR(cam->rotX, c.limit + kick * 0.5f * 0.4f, 1e-3f);
    frames(30);
    EXPECT_NEAR(cam->rotX, c.limit, 1e-3f);
  }
  cam->CameraShakeWhenShooting = false;
  const float before = cam->rotX;
  cam->Shake(40);
  EXPECT_EQ(cam->rotX, before);
}

// Look input is a distance: the same hand movement turns the view as far at any frame rate,
// and slow motion does not slow it.
struct LookRate {
  const char* name;
  int framesPerSecond;
  float timeScale;
};
class CharacterCameraLook : public CharacterCamera, public ::testing::WithParamInterface<LookRate> {};

// Moves the mouse by a share of a total every frame and holds the right stick, as a device would.
class SteadyHand final : public FrameSystem {
 public:
  explicit SteadyHand(InputState& in) : in_(in) {}
  float pixelsPerFrame = 0;
  float stick = 0;  // right stick x, -1 to 1
  void pollDevices() override {
    in_.addMouseDelta(Vec2(pixelsPerFrame, 0));
    in_.setGamepadAxis(2, stick);
  }

 private:
  InputState& in_;
};

TEST_P(CharacterCameraLook, TheSameMovementTurnsTheViewAsFar) {
  const LookRate r = GetParam();
  const double dt = 1.0 / r.framesPerSecond;
  auto second = [&] {
    for (int i = 0; i < r.framesPerSecond; ++i) rt.frame(dt);
  };
  build();
  rt.frame(dt);
  Time::setTimeScale(r.timeScale);
  cam->EnableSlowmotion = false;  // holds the scale where the case puts it
  // 120 pixels in one second of the mouse: 12 units of "Mouse X", 100 degrees at the default gain.
  auto& hand = rt.addSystem(std::make_unique<SteadyHand>(rt.input()));
  hand.pixelsPerFrame = 120.0f / static_cast<float>(r.framesPerSecond);
  float before = cam->rotY;
  second();
  EXPECT_NEAR(cam->rotY - before, 100, 1.5f);
  // The right stick at a quarter for one second: 45 units, 375 degrees.
  hand.pixelsPerFrame = 0;
  hand.stick = 0.25f;
  before = cam->rotY;
  second();
  EXPECT_NEAR(cam->rotY - before, 375, 5);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CharacterCameraLook,
                         ::testing::Values(LookRate{"At30", 30, 1}, LookRate{"At60", 60, 1}, LookRate{"At144", 144, 1},
                                           LookRate{"At60InSlowMotion", 60, 0.1f}),
                         [](const ::testing::TestParamInfo<LookRate>& i) { return std::string(i.param.name); });

TEST_F(CharacterCamera, DrivingFollowsTheVehicleAtItsDistanceAndSwingsBackAfterThreeQuietSeconds) {
  Vehicle* car = nullptr;
  build([&](Scene& s) {
    SceneObject& o = s.createObject("Car");
    o.transform().setPositionAndRotation(Vec3(5, 0.5f, 5), euler(10, 90, 0));
    car = &o.addComponent<Vehicle>();
  });
  frames(1);
  player->VehicleInArea = car;
  player->IsDriving = true;
  frames(60);
  const Transform& v = car->transform();
  const Vec3 target =
      v.position() + player->transform().up() * cam->Y_adjustDriving + v.forward() * cam->Z_adjustDriving;
  EXPECT_LT(distance(pivot().position(), target), kPos);
  struct Case {
    Vehicle::VehicleType type;
    float distance;
  };
  for (Case c : {Case{Vehicle::VehicleType::Car, 7}, Case{Vehicle::VehicleType::Motorcycle, 5}}) {
    car->TypeOfVehicle = c.type;
    cam->LateUpdate();
    const Transform& p = pivot();
    const Vec3 at =
        p.position() - p.forward() * c.distance + p.right() * cam->X_adjustDriving + p.up() * cam->Y_adjustDriving;
    EXPECT_LT(distance(view().position(), at), kPos) << c.distance;
  }

  // Quiet for three seconds (one is gone already): the view starts swinging back.
  frames(110);
  EXPECT_FALSE(cam->VehicleCameraAutoRotation);
  frames(20);
  EXPECT_TRUE(cam->VehicleCameraAutoRotation);
  frames(240);
  EXPECT_NEAR(deltaAngle(cam->rotY, 90), 0, 0.1f);
  EXPECT_NEAR(cam->rotxtarget, 10, 0.1f);
  EXPECT_EQ(cam->CurrentTimeToAutoRotation, 0);

  // Any look input stops the swing and restarts the count.
  look(0.2f, 0);
  frames(1);
  EXPECT_FALSE(cam->VehicleCameraAutoRotation);
  EXPECT_NEAR(cam->CurrentTimeToAutoRotation, kFrameF, 1e-6f);
  look(0, 0);
  frames(60);
  EXPECT_NEAR(cam->CurrentTimeToAutoRotation, 61 * kFrameF, 1e-4f);
  EXPECT_FALSE(cam->VehicleCameraAutoRotation);
}

TEST_F(CharacterCamera, DeadCharacterIsFramedFromBehindAndLookInputStops) {
  build();
  frames(120);
  player->IsDead = true;
  const float yaw = cam->rotY;
  look(1, 1);
  frames(1);
  EXPECT_EQ(cam->rotY, yaw);
  EXPECT_LT(distance(pivot().position(), spine()), kPos);
  const Vec3 at = spine() - pivot().forward() * cam->Distance + pivot().right() * 1.0f;
  EXPECT_LT(distance(view().position(), at), kPos);
  EXPECT_GT(dot(view().forward(), normalized(spine() - view().position())), 0.9999f);
}

TEST_F(CharacterCamera, ObstaclesPullTheCameraInButTriggersTheCharacterAndUnmaskedLayersDoNot) {
  const int walls = nameToLayer("Walls");
  const int playerLayer = nameToLayer("Player");
  const int ui = nameToLayer("UI");
  // The camera wants to stand 3 m behind, about z = -3; an obstacle's face at z = -1.6.
  const Vec3 at(0, 1.8f, -1.8f), size(6, 3, 0.4f);
  struct Case {
    const char* name;
    std::function<void(Scene&, Transform& character)> place;
    bool addPlayerLayer;
    bool pulled;
  };
  const Case cases[] = {
      {"wall", [&](Scene& s, Transform&) { box(s, "Wall", at, size, walls); }, false, true},
      {"trigger", [&](Scene& s, Transform&) { box(s, "Zone", at, size, walls, true); }, false, false},
      {"unmasked layer", [&](Scene& s, Transform&) { box(s, "Glass", at, size, ui); }, false, false},
      {"the character's own part",
       [&](Scene& s, Transform& c) { box(s, "Backpack", at, size, playerLayer, false, &c); }, true, false},
      {"someone else on the player layer", [&](Scene& s, Transform&) { box(s, "Other", at, size, playerLayer); }, true,
       true},
  };
  for (const Case& c : cases) {
    build([&](Scene& s) { c.place(s, player->transform()); });
    if (c.addPlayerLayer) cam->CameraCollisionLayer |= layerBit(playerLayer);
    frames(180);
    if (c.pulled)
      EXPECT_NEAR(view().position().z, -1.6f + 0.05f, kPos) << c.name;
    else
      EXPECT_LT(distance(view().position(), behind()), 0.05f) << c.name;
  }
  // With an empty mask nothing pulls the camera in.
  build([&](Scene& s) { box(s, "Wall", at, size, walls); });
  cam->CameraCollisionLayer = 0;
  frames(180);
  EXPECT_LT(distance(view().position(), behind()), 0.05f);
}

TEST_F(CharacterCamera, WhileDrivingOnlyTheDrivingLayersPullTheCameraIn) {
  // The car faces +z at z = 5; the camera wants to stand 7 m behind its pivot, about z = -1; an
  // obstacle's face at z = 2.
  struct Case {
    const char* layer;
    bool pulled;
  };
  for (Case c : {Case{"Walls", true}, Case{"Vehicle", false}}) {
    Vehicle* car = nullptr;
    build([&](Scene& s) {
      SceneObject& o = s.createObject("Car");
      o.transform().setPosition(Vec3(0, 0.5f, 5));
      car = &o.addComponent<Vehicle>();
      box(s, "Obstacle", Vec3(0, 2, 1.8f), Vec3(6, 6, 0.4f), nameToLayer(c.layer));
    });
    frames(1);
    player->VehicleInArea = car;
    player->IsDriving = true;
    frames(60);
    if (c.pulled)
      EXPECT_NEAR(view().position().z, 2 + 0.05f, kPos) << c.layer;
    else
      EXPECT_NEAR(view().position().z, pivot().position().z - 7, kPos) << c.layer;
  }
}

TEST_F(CharacterCamera, SlowMotionOfATenthForFourEndsAfterOnePointSixGameSeconds) {
  for (bool recovers : {false, true}) {
    build();
    cam->EnableSlowmotion = recovers;
    frames(1);
    const float start = Time::time();
    cam->DoSlowMotion(0.1f, 4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f);
    EXPECT_FLOAT_EQ(cam->SlowDownLenght, 4);
    frames(60);
    // The recovery climbs a quarter per real second; the physics step keeps its slow length.
    EXPECT_NEAR(Time::timeScale(), recovers ? 0.1f + 0.25f : 0.1f, 1e-4f) << recovers;
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f);
    while (Time::timeScale() < 1 && Time::time() - start < 3) frames(1);
    EXPECT_NEAR(Time::time() - start, 1.6f, Time::deltaTime() + 1e-4f) << recovers;
    EXPECT_GE(Time::time() - start, 1.6f - 1e-4f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(cam->SlowDownLenght, 1);
  }
}

TEST_F(CharacterCamera, ReleasingLSlowsToATenthForTenUnlessSlowMotionIsOff) {
  struct Case {
    bool enabled;
    float scale, length;
  };
  for (Case c : {Case{true, 0.1f, 10}, Case{false, 1, 1}}) {
    build();
    cam->EnableSlowmotion = c.enabled;
    frames(1);
    keys->pending = {{Key::L, true}};
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    keys->pending = {{Key::L, false}};
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.scale) << c.enabled;
    EXPECT_FLOAT_EQ(cam->SlowDownLenght, c.length) << c.enabled;
  }
}

TEST_F(CharacterCamera, ASlowMotionOfNoLengthRecoversAtOnceEvenInAFrameOfNoTime) {
  build();
  frames(1);
  Time::setTimeScale(0.1f);
  cam->SlowDownLenght = 0;
  rt.frame(0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(CharacterCamera, ASceneChangeDuringSlowMotionLeavesNormalTime) {
  build();
  frames(1);
  cam->DoSlowMotion(0.1f, 10);
  frames(10);
  build();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// The Hub as the game starts it: the character camera is the view; the free-fly camera takes it
// on F1 and gives it back; riding from the first frame hands it to the follow camera.
TEST(CharacterCameraInTheHub, IsTheViewAndGivesWayToFreeFlightAndToRiding) {
  for (bool ride : {false, true}) {
    Runtime rt{RuntimeOptions::quiet()};
    content::registerScenes(rt.scenes());
    if (ride) content::addRideOption(rt, "Moto1");
    Keys& keys = rt.addSystem(std::make_unique<Keys>(rt.input()));
    Scene& s = rt.loadSceneNow("Hub");
    rt.frame(kFrame);
    auto* cam = s.findObjectOfType<CamPivotController>(true);  // hidden while riding
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->object().name(), content::kCharacterCameraName);
    auto* player = s.findObjectOfType<ThirdPersonController>(true);  // put away while riding
    EXPECT_EQ(cam->PlayerTarget.get(), player);
    if (ride) {
      ASSERT_NE(Camera::main(), nullptr);
      EXPECT_NE(Camera::main(), cam->mCamera.get());
      EXPECT_EQ(Camera::main()->transform().root().name(), "BikeCameraRig");
      continue;
    }
    EXPECT_EQ(Camera::main(), cam->mCamera.get());
    EXPECT_EQ(player->MyCamera.get(), cam->mCamera.get());
    auto tap = [&](Key k) {
      keys.pending = {{k, true}};
      rt.frame(kFrame);
      keys.pending = {{k, false}};
      rt.frame(kFrame);
    };
    tap(Key::F1);
    EXPECT_EQ(Camera::main()->object().name(), "DebugCamera");
    tap(Key::F1);
    EXPECT_EQ(Camera::main(), cam->mCamera.get());
  }
}

}  // namespace
