// The motorbike follow camera: chase pose by speed, tilt, rotation snap, mode cycle, orbit,
// occlusion, hit response and the smoothing utility.

#include <gtest/gtest.h>

#include <cmath>

#include "content/cameras/FollowCameraRig.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Build.h"
#include "engine/ui/EventSystem.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/cameras/CameraHitRelay.h"
#include "game/cameras/Tarn_UIDrag.h"
#include "game/motorbike/BikeControl.h"

using namespace engine;
using game::BikeCameraFallow;
using game::BikeControl;
using Mode = BikeCameraFallow::CameraMode;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr Vec3 kBikeAt{0, 10, 0};
constexpr int kWallLayer = 9;

// A motorbike hanging still in empty space (gravity off, its controller off), so the test sets
// its speed and velocity, watched by the follow camera rig.
struct CameraFixture : ::testing::Test {
  Runtime rt{RuntimeOptions::quiet()};
  SceneObject* moto = nullptr;
  BikeControl* bike = nullptr;
  BikeCameraFallow* cam = nullptr;

  void SetUp() override {
    rt.loadSceneNow("camera", [&](Scene& s) {
      moto = &s.instantiate(content::makeMotorbike("Moto1", Color::red()), kBikeAt);
      cam = &content::makeFollowCameraRig(s);
    });
    bike = moto->getComponent<BikeControl>();
    bike->stopAllRoutines();
    bike->setEnabled(false);
    RigidBody& b = body();
    b.useGravity = false;
    b.drag = 0;
    cam->SetTarget(*moto);
  }

  RigidBody& body() { return *moto->getComponent<RigidBody>(); }
  Transform& rig() { return cam->transform(); }
  Camera& view() { return *cam->thisCam; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
  }
  // New or changed colliders reach the physics world with its next step (not every frame has one).
  void step() { frames(3); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Keeps the bike moving at `v` (m/s, world) for `s` seconds, and its speed field in step.
  void ride(Vec3 v, double s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) {
      body().setVelocity(v);
      bike->speed = length(v) * 2.7f;
      rt.frame(kFrame);
    }
  }
  // A static box of `size` centred at `at`.
  SceneObject& box(Vec3 at, Vec3 size, int layer = 0, bool trigger = false) {
    SceneObject& o = rt.scene().createObject("Wall");
    o.setLayer(layer);
    o.transform().setPosition(at);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
  Vec3 bikePos() { return moto->transform().position(); }
  static float signedEuler(float a) { return a > 180 ? a - 360 : a; }
};

TEST_F(CameraFixture, CreationHoldsTheFrameRateAt60WithoutVSyncOrAntiAliasing) {
  DisplayState& d = DisplayState::of(rt);
  d.targetFrameRate = 30;
  d.vSyncCount = 1;
  d.antiAliasing = 4;
  content::makeFollowCameraRig(rt.scene());
  EXPECT_EQ(d.targetFrameRate, 60);
  EXPECT_EQ(d.vSyncCount, 0);
  EXPECT_EQ(d.antiAliasing, 0);
  ASSERT_TRUE(cam->thisCam);
  EXPECT_EQ(cam->thisCam->object().name(), "Camera");
  EXPECT_EQ(cam->pivot->transform().parent(), &rig());
}

TEST_F(CameraFixture, AtRestSixMetresBehindTwoUpPitchedSevenDownWithFieldOfView55) {
  seconds(3);
  EXPECT_LT(distance(rig().position(), bikePos() + Vec3(0, 2, -6)), 1e-3f);
  EXPECT_NEAR(signedEuler(rig().eulerAngles().x), 7, 0.01f);
  EXPECT_NEAR(signedEuler(rig().eulerAngles().z), 0, 0.01f);
  EXPECT_NEAR(cam->targetFieldOfView, 55, 1e-3f);
  EXPECT_NEAR(view().fieldOfView, 55, 0.01f);
  // The line from the bike starts inside its own hull: no obstacle, no pull.
  EXPECT_TRUE(cam->useOcclusion);
}

TEST_F(CameraFixture, DistanceHeightAndPitchShrinkTo75PercentFrom100KmH) {
  struct Case {
    float kmh, share;
  };
  for (Case c : {Case{50, 0.875f}, Case{100, 0.75f}, Case{180, 0.75f}}) {
    ride(Vec3(0, 0, c.kmh / 3.6f), 0.5);
    Vec3 expected = bikePos() + Vec3(0, 2 * c.share, -6 * c.share);
    EXPECT_LT(distance(rig().position(), expected), 1e-3f) << c.kmh << " km/h";
    EXPECT_NEAR(signedEuler(rig().eulerAngles().x), 7 * c.share, 0.01f) << c.kmh << " km/h";
  }
}

TEST_F(CameraFixture, SidewaysSpeedTiltsTheViewClampedAndSlidesTheCameraUnclamped) {
  struct Case {
    float vx;  // m/s in the bike's frame
    float tilt, appliedZ, slide;
  };
  const Case cases[] = {
      {50, -30, 15, -3},               // full tilt: the roll is clamped, the slide is not
      {80, -30, 15, -3},               // beyond 50 m/s nothing grows
      {-50, 30, -15, 3},               // the other way round
      {25, -15, 15, -1.5f},            // half the speed, half the tilt
      {0.5f, -0.15f, 0.15f, -0.015f},  // below 1 m/s the direction term shrinks too
  };
  cam->shakeAmplitude = 0;  // the speed shake would blur the slide
  for (const Case& c : cases) {
    ride(Vec3(c.vx, 0, 0), 5);
    EXPECT_NEAR(cam->TPSTiltAngle, c.tilt, 1e-3f) << c.vx;
    EXPECT_NEAR(signedEuler(rig().eulerAngles().z), c.appliedZ, 0.01f) << c.vx;
    EXPECT_NEAR(view().transform().localPosition().x, c.slide, 1e-3f) << c.vx;
  }
}

TEST_F(CameraFixture, InTheFirstSecondTheChaseRotationSnapsThenEases) {
  frames(2);
  moto->transform().setRotation(euler(0, 90, 0));
  frames(1);
  EXPECT_LT(angle(cam->currentRotation, euler(0, 90, 0)), 0.01f);
  seconds(1.5);
  moto->transform().setRotation(euler(0, 0, 0));
  frames(1);
  const float left = angle(cam->currentRotation, identityQuat());
  EXPECT_GT(left, 80);  // one frame at 5 per second moves it about 8 %
  EXPECT_LT(left, 89);
  seconds(3);
  EXPECT_LT(angle(cam->currentRotation, identityQuat()), 0.1f);
}

TEST_F(CameraFixture, LookBackKeyAndReverseDirectionTurnTheViewAround) {
  seconds(1.5);
  rt.input().setKey(Key::B, true);
  seconds(3);
  EXPECT_LT(distance(rig().position(), bikePos() + Vec3(0, 2, 6)), 1e-2f);
  rt.input().setKey(Key::B, false);
  cam->direction = 0;
  seconds(3);
  EXPECT_LT(distance(rig().position(), bikePos() + Vec3(0, 2, 6)), 1e-2f);
}

TEST_F(CameraFixture, ModeCycleSkipsUnavailableModes) {
  // Neither companion exists, flags off or on: every change lands on TPS.
  for (bool flags : {false, true}) {
    cam->useFixedCameraMode = flags;
    cam->useCinematicCameraMode = flags;
    for (int i = 0; i < 4; ++i) {
      cam->ChangeCamera();
      EXPECT_EQ(cam->cameraMode, Mode::TPS);
      EXPECT_EQ(cam->cameraSwitchCount, 0);
    }
  }
  // Only the cinematic mode on, with a cinematic rig present.
  SceneObject& stand = rt.scene().createObject("CinematicRig");
  cam->cinematicCam = &stand.addComponent<Camera>();
  stand.getComponent<Camera>()->setEnabled(false);
  cam->useFixedCameraMode = false;
  const Mode expected[] = {Mode::CINEMATIC, Mode::TPS, Mode::CINEMATIC, Mode::TPS};
  const int counts[] = {2, 0, 2, 0};
  for (int i = 0; i < 4; ++i) {
    cam->ChangeCamera();
    EXPECT_EQ(cam->cameraMode, expected[i]) << i;
    EXPECT_EQ(cam->cameraSwitchCount, counts[i]) << i;
  }
  // A count set negative from outside changes nothing.
  cam->cameraSwitchCount = -5;
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, Mode::TPS);
  EXPECT_EQ(cam->cameraSwitchCount, -4);
}

TEST_F(CameraFixture, KeyCAndTheTenSecondTimerAdvanceTheMode) {
  SceneObject& stand = rt.scene().createObject("CinematicRig");
  cam->cinematicCam = &stand.addComponent<Camera>();
  stand.getComponent<Camera>()->setEnabled(false);
  cam->useCinematicCameraMode = true;
  rt.input().setKey(Key::C, true);  // went down this frame
  cam->Update();
  EXPECT_EQ(cam->cameraMode, Mode::CINEMATIC);
  frames(1);
  EXPECT_EQ(rig().parent(), &stand.transform());  // the reset handed the rig over
  EXPECT_NEAR(cam->targetFieldOfView, 30, 1e-4f);
  rt.input().setKey(Key::C, false);
  cam->ChangeCamera(Mode::TPS);
  cam->cameraSwitchCount = 0;  // setting the mode directly leaves the cycle's position alone
  frames(1);
  EXPECT_EQ(rig().parent(), nullptr);

  // The timer runs while the automatic change is off; switched on, it fires past 10 s.
  cam->autoChangeCameraTimer = 0;
  seconds(9.9);
  EXPECT_GT(cam->autoChangeCameraTimer, 9.8f);
  cam->useAutoChangeCamera = true;
  seconds(0.2);
  EXPECT_EQ(cam->cameraMode, Mode::CINEMATIC);
  EXPECT_LT(cam->autoChangeCameraTimer, 0.2f);
}

TEST_F(CameraFixture, OrbitClearsWhenReversingOrAfterTwoSecondsOfFastRiding) {
  cam->useOrbitInTPSCameraMode = true;
  seconds(1.5);
  game::Tarn_UIDrag& drag = rt.scene().createObject("DragArea").addComponent<game::Tarn_UIDrag>();
  drag.Came = cam;
  PointerEventData e;
  e.delta = Vec2(100, -40);
  drag.OnDrag(e);
  EXPECT_NEAR(cam->orbitX, 15, 1e-4f);  // 100 × 7.5 × 0.02
  EXPECT_NEAR(cam->orbitY, 4, 1e-4f);   // dragging down raises the pitch value
  frames(1);
  EXPECT_NE(cam->orbitX, 0);

  // Slow riding never clears it.
  ride(Vec3(0, 0, 2), 3);
  EXPECT_NEAR(cam->orbitX, 15, 1e-4f);
  // Fast riding clears it after 2 s; a drag in between restarts the count.
  ride(Vec3(0, 0, 10), 1.5);
  drag.OnDrag(PointerEventData{});
  ride(Vec3(0, 0, 10), 1.5);
  EXPECT_NEAR(cam->orbitX, 15, 1e-4f);
  ride(Vec3(0, 0, 10), 0.7);
  EXPECT_EQ(cam->orbitX, 0);
  EXPECT_EQ(cam->orbitY, 0);

  // Reversing faster than 2 speed units clears it at once.
  drag.OnDrag(e);
  bike->Backward = true;
  ride(Vec3(0, 0, -1.5f), kFrame);
  EXPECT_EQ(cam->orbitX, 0);

  // The pitch is clamped by the next orbit step.
  bike->Backward = false;
  e.delta = Vec2(0, -2000);
  drag.OnDrag(e);
  frames(1);
  EXPECT_EQ(cam->orbitY, cam->maxOrbitY);
}

TEST_F(CameraFixture, DraggingTheScreenAreaOrbitsTheView) {
  cam->useOrbitInTPSCameraMode = true;
  Canvas& canvas = createCanvas(rt.scene());
  Image& area = addImage(canvas.transform(), "OrbitArea", {{0.5f, 0.5f}, {0, 0}, {600, 400}}, Color(0, 0, 0, 0));
  area.object().addComponent<game::Tarn_UIDrag>().Came = cam;
  EventSystem& events = rt.scene().system<EventSystem>();
  events.pointerDown(kMousePointerId, {640, 360});
  events.pointerMove(kMousePointerId, {660, 360});  // past the drag threshold: the drag begins
  events.pointerMove(kMousePointerId, {700, 350});
  events.pointerUp(kMousePointerId, {700, 350});
  // Each drag event turns by its own delta: 20 and 40 pixels right, 10 down.
  EXPECT_NEAR(cam->orbitX, 60 * 7.5f * 0.02f, 1e-4f);
  EXPECT_NEAR(cam->orbitY, 10 * 5 * 0.02f, 1e-4f);
  seconds(2);
  // The chase view has swung round the bike by the orbit's yaw.
  const Vec3 back = rig().position() - bikePos();
  EXPECT_NEAR(signedAngle(Vec3(0, 0, -1), Vec3(back.x, 0, back.z), Vec3(0, 1, 0)), cam->orbitX, 0.5f);
}

TEST_F(CameraFixture, OcclusionPullsTheRigInFrontOfAWallButNotOfTriggersOrTheEmptyMask) {
  seconds(1.5);
  // A solid wall 3 m behind the bike, 0.4 m thick: the rig stops 20 cm before its near face.
  SceneObject& wall = box(bikePos() + Vec3(0, 1, -3), Vec3(10, 10, 0.4f), kWallLayer);
  step();
  EXPECT_NEAR(rig().position().z, bikePos().z - 3 + 0.2f + 0.2f, 1e-3f);

  cam->occlusionLayerMask = 0;
  step();
  EXPECT_NEAR(rig().position().z, bikePos().z - 6, 1e-3f);

  // A trigger in front of the same wall hides it from the chase view.
  cam->occlusionLayerMask = kAllLayers;
  box(bikePos() + Vec3(0, 1, -2), Vec3(10, 10, 0.4f), kWallLayer, true);
  step();
  EXPECT_NEAR(rig().position().z, bikePos().z - 6, 1e-3f);
  (void)wall;
}

TEST_F(CameraFixture, OccludingIgnoresTheDefaultLayerTriggersAndTheBike) {
  seconds(1.5);
  const Vec3 at = bikePos();
  EXPECT_FALSE(cam->Occluding(at));
  SceneObject& wall = box(at + Vec3(0, 1, -3), Vec3(10, 10, 0.4f), 0);
  cam->useOcclusion = false;  // keeps the rig where the chase put it
  step();
  EXPECT_FALSE(cam->Occluding(at));
  wall.setLayer(kWallLayer);
  step();
  EXPECT_TRUE(cam->Occluding(at));
  wall.getComponent<BoxCollider>()->isTrigger = true;
  step();
  EXPECT_FALSE(cam->Occluding(at));
}

// A contact report with one point.
Collision contact(Vec3 relativeVelocity, Vec3 normal) {
  Collision c;
  c.relativeVelocity = relativeVelocity;
  ContactPoint p;
  p.normal = normal;
  c.contacts.push_back(p);
  return c;
}

TEST_F(CameraFixture, CollisionJoltsFromImpactFiveAcrossTheViewAndOnlyInTPS) {
  seconds(2);
  const Vec3 side = rig().right();
  const Vec3 up = rig().up();

  cam->Collision(contact(side * 4.99f, side));
  EXPECT_EQ(cam->index, 0);
  EXPECT_EQ(cam->collisionPos, Vec3(0));
  // The ground below the camera takes no part, however hard the hit.
  cam->Collision(contact(up * 40.0f, up));
  EXPECT_EQ(cam->index, 0);

  const float fov = view().fieldOfView;
  cam->Collision(contact(side * 5.0f, side));
  EXPECT_EQ(cam->index, 10);
  EXPECT_NEAR(cam->collisionPos.x, -5.0f / 30 * 5, 1e-4f);
  EXPECT_NEAR(cam->targetFieldOfView, fov - 5, 1e-4f);
  EXPECT_GT(angle(cam->collisionRot, identityQuat()), 1);

  // Eased out by the chase step over the next seconds.
  seconds(3);
  EXPECT_LT(length(cam->collisionPos), 1e-3f);
  EXPECT_LT(length(cam->pivot->transform().localPosition()), 1e-2f);
  EXPECT_LT(cam->index, 0.01f);

  struct Case {
    Mode mode;
    bool rendering;
  };
  for (Case c : {Case{Mode::FIXED, true}, Case{Mode::CINEMATIC, true}, Case{Mode::TPS, false}}) {
    cam->cameraMode = c.mode;
    cam->isRendering = c.rendering;
    cam->index = 0;
    cam->Collision(contact(side * 20.0f, side));
    EXPECT_EQ(cam->index, 0) << static_cast<int>(c.mode);
  }
}

TEST_F(CameraFixture, TheBikesOwnContactsJoltTheView) {
  seconds(2);
  ASSERT_TRUE(moto->getComponent<game::CameraHitRelay>());
  // A crate thrown at the bike's side.
  SceneObject& crate = rt.scene().createObject("Crate");
  crate.transform().setPosition(bikePos() + Vec3(3, -0.15f, 0));
  crate.addComponent<BoxCollider>().size = Vec3(0.5f);
  auto& rb = crate.addComponent<RigidBody>();
  rb.useGravity = false;
  rb.mass = 50;
  rb.setVelocity(Vec3(-20, 0, 0));
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    peak = std::max(peak, cam->index);
  }
  EXPECT_GT(peak, 9);
}

TEST_F(CameraFixture, SmoothApproachFallsBackToTheRigPositionOnDegenerateInputs) {
  seconds(1);
  const Vec3 here = rig().position();
  const Vec3 a(1, 1, 1), b(2, 2, 2);
  const float inf = INFINITY;
  struct Case {
    Vec3 past, pastTarget, target;
    float delta;
  };
  const Case degenerate[] = {
      {a, b, b, 0},
      {a, b, b, inf},
      {a, b, b, NAN},  // bad rates
      {Vec3(0), b, b, 5},
      {a, Vec3(0), b, 5},
      {a, b, Vec3(0), 5},                            // zero vectors
      {Vec3(-3e38f), Vec3(3e38f), Vec3(-3e38f), 5},  // overflows
  };
  for (const Case& c : degenerate)
    EXPECT_EQ(cam->SmoothApproach(c.past, c.pastTarget, c.target, c.delta), here) << c.delta;

  // A still target is approached exponentially at `delta` per second.
  const float t = static_cast<float>(kFrame) * 5 + 0.00001f;
  const Vec3 r = cam->SmoothApproach(a, b, b, 5);
  EXPECT_LT(distance(r, b - (b - a) * std::exp(-t)), 1e-5f);

  rt.clock().setTimeScale(0);
  EXPECT_EQ(cam->SmoothApproach(a, b, b, 5), here);
}

TEST_F(CameraFixture, HiddenCameraTargetsAndRemoval) {
  frames(2);
  cam->ToggleCamera(false);
  frames(1);
  EXPECT_FALSE(view().object().activeSelf());
  cam->ToggleCamera(true);
  frames(1);
  EXPECT_TRUE(view().object().activeSelf());

  // An inactive bike leaves the rig where it is.
  const Vec3 before = rig().position();
  moto->setActive(false);
  body().setVelocity(Vec3(0));
  moto->transform().setPosition(bikePos() + Vec3(50, 0, 0));
  frames(3);
  EXPECT_EQ(rig().position(), before);
  moto->setActive(true);

  SceneObject& holder = rt.scene().createObject("Holder");
  holder.transform().setPosition(Vec3(5, 0, 0));
  rig().setParent(&holder.transform(), true);
  const Vec3 world = rig().position();
  cam->RemoveTarget();
  EXPECT_EQ(rig().parent(), nullptr);
  EXPECT_LT(distance(rig().position(), world), 1e-4f);
  EXPECT_FALSE(cam->playerCar);
  EXPECT_FALSE(cam->playerRigid);
  frames(3);  // retries the target every update and does nothing without one
  EXPECT_FALSE(cam->playerCar);
}

}  // namespace
