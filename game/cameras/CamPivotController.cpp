#include "game/cameras/CamPivotController.h"

#include "engine/core/DrawnPoses.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/Weapon.h"
#include "game/input/GameManagerAndUI.h"
#include "game/input/KorvInput.h"
#include "game/vehicles/Vehicle.h"

namespace game {

using namespace engine;
using Korv_INPUT_SYSTEM::KorvInput;

namespace {

// Look input. Mouse, drag and look-stick deltas are distances already, so they are not scaled
// by the frame time; the gains keep the turn they gave at 60 frames a second.
constexpr float kLookGain = 100;                 // input to degrees, before RotationSpeed
constexpr float kAimingLookGain = 50;            // finer while aiming
constexpr float kLookGainFrameTime = 1.0f / 60;  // s: the frame time the gains were tuned at
constexpr float kPitchRatePerStep = 30;          // pitch easing, per second of fixed step
// Driving swing-back.
constexpr float kSwingBackAfter = 3;  // s without look input
constexpr float kSwingYawRate = 2;    // per second
constexpr float kSwingPitchRate = 5;  // per second
// Placement.
constexpr float kAimFovRate = 15;      // per second toward the weapon's field of view
constexpr float kRestFovRate = 10;     // per second back to the start field of view
constexpr float kDistanceRate = 5;     // per second toward the unarmed or armed distance
constexpr float kDeadSideOffset = 1;   // m to the right when framing the dead character
constexpr float kOriginShare = 0.5f;   // share of the shoulder offsets the obstacle line starts at
constexpr float kObstacleGap = 0.05f;  // m the camera stays off an obstacle
// Slow motion.
constexpr float kBaseFixedStep = 0.02f;     // s of game time: 50 physics steps per game second
constexpr float kDisableAfterShare = 0.4f;  // of the duration, in game seconds
constexpr float kKeySlowScale = 0.1f;
constexpr float kKeySlowDuration = 10;  // s

bool onCharacter(const Collider& c, const Transform& character) {
  const Transform& t = c.transform();
  return &t == &character || t.isChildOf(character);
}

}  // namespace

void CamPivotController::OnEnable() {
  mCamera = getComponentInChildren<Camera>();
  // The pivot follows in the physics step and turns every frame: its position is drawn between
  // steps, so the camera below it glides with the character.
  DrawnPoses::of(scene()).track(transform(), DrawnPoses::Motion::Position);
}

void CamPivotController::OnDisable() {
  if (DrawnPoses* poses = scene().findSystem<DrawnPoses>()) poses->untrack(transform());
}

void CamPivotController::Start() {
  mCamera = getComponentInChildren<Camera>();
  if (mCamera) StartCameraFOV = mCamera->fieldOfView;
  if (auto* game = scene().findObjectOfType<GameManagerAndUI>()) IsMobile = game->IsMobile;
  if (!PlayerTarget) PlayerTarget = scene().findObjectOfType<ThirdPersonController>();
  if (PlayerTarget) rotY = PlayerTarget->transform().eulerAngles().y;
  // The mouse looks around on the desktop: keep it in the window and out of sight.
  if (!IsMobile) {
    InputState& in = Input::state();
    in.cursorLock = CursorLock::Locked;
    in.cursorVisible = false;
  }
}

// --- update: look input and slow-motion recovery ------------------------------------------

void CamPivotController::Update() {
  if (!PlayerTarget || !PlayerTarget->IsDead) lookInput();
  if (EnableSlowmotion) slowMotionRecovery();
}

void CamPivotController::lookInput() {
  const float gain = (Aiming ? kAimingLookGain : kLookGain) * kLookGainFrameTime;
  xmouse = KorvInput::GetAxis(KorvInput::RotateVertical) * gain;
  ymouse = KorvInput::GetAxis(KorvInput::RotateHorizontal) * gain;
  rotxtarget = clampf(rotxtarget - xmouse * RotationSpeed, MinRotation, MaxRotation);
  rotX = blendToward(rotX, rotxtarget, rateFactor(kPitchRatePerStep, Time::fixedDeltaTime()));
  rotY += ymouse * RotationSpeed;
  transform().setEulerAngles(Vec3(rotX, rotY, 0));
  if (PlayerTarget && PlayerTarget->IsDriving) driveSwingBack();
}

void CamPivotController::driveSwingBack() {
  const float dt = Time::deltaTime();
  if (xmouse != 0 || ymouse != 0) {
    CurrentTimeToAutoRotation = 0;
    VehicleCameraAutoRotation = false;
  } else if (VehicleCameraAutoRotation) {
    if (Vehicle* v = PlayerTarget->VehicleInArea.get()) {
      const Vec3 e = v->transform().eulerAngles();
      rotY = angleLerp(rotY, e.y, rateFactor(kSwingYawRate, dt));
      rotxtarget = angleLerp(rotxtarget, e.x, rateFactor(kSwingPitchRate, dt));
    }
    return;
  }
  CurrentTimeToAutoRotation += dt;
  if (CurrentTimeToAutoRotation >= kSwingBackAfter) {
    VehicleCameraAutoRotation = true;
    CurrentTimeToAutoRotation = 0;
  }
}

void CamPivotController::slowMotionRecovery() {
  // A slow motion of no length recovers at once rather than dividing by zero.
  const float step = SlowDownLenght > 0 ? Time::unscaledDeltaTime() / SlowDownLenght : 1.0f;
  Time::setTimeScale(clamp01(Time::timeScale() + step));
  if (Input::getKeyUp(Key::L)) DoSlowMotion(kKeySlowScale, kKeySlowDuration);
}

// --- fixed step: the pivot follows the spine or the vehicle --------------------------------

void CamPivotController::FixedUpdate() {
  if (!PlayerTarget || PlayerTarget->IsDead) return;
  const Transform& character = PlayerTarget->transform();
  Vec3 target;
  Vehicle* vehicle = PlayerTarget->VehicleInArea.get();
  if (PlayerTarget->IsDriving && vehicle) {
    const Transform& v = vehicle->transform();
    target = v.position() + character.up() * Y_adjustDriving + v.forward() * Z_adjustDriving;
  } else {
    target = spinePosition() + character.up() * TargetHeight;
  }
  const Vec3 here = transform().position();
  transform().setPosition(here + (target - here) * rateFactor(MovementSpeed, Time::fixedDeltaTime()));
}

// --- late update: camera placement ---------------------------------------------------------

void CamPivotController::LateUpdate() {
  if (!mCamera) return;
  const bool driving = PlayerTarget && PlayerTarget->IsDriving;
  // The previous frame's aiming decides: the frame aiming ends, the camera keeps its offset.
  if (!driving && !Aiming) placeBehind();
  Aiming = PlayerTarget && PlayerTarget->IsAiming;
  placeAiming();
  if (PlayerTarget && PlayerTarget->IsDead) frameDeadCharacter();
  const float d = PlayerTarget && PlayerTarget->IsArmed ? IsArmedDistance : Distance;
  ActualDistance = blendToward(ActualDistance, d, rateFactor(kDistanceRate, Time::deltaTime()));
  if (driving) placeDriving();
  pullInFrontOfObstacles();
}

void CamPivotController::placeBehind() {
  const Transform& p = transform();
  mCamera->transform().setPosition(p.position() - p.forward() * ActualDistance + p.right() * X_adjust +
                                   p.up() * Y_adjust);
}

void CamPivotController::placeAiming() {
  const float dt = Time::deltaTime();
  float& fov = mCamera->fieldOfView;
  Weapon* weapon = Aiming ? PlayerTarget->WeaponInUse.get() : nullptr;
  if (weapon && weapon->AimMode != Weapon::WeaponAimMode::None) {
    const Transform& w = weapon->transform();
    const Vec3 at = weapon->CameraAimingPosition;
    mCamera->transform().setPosition(w.position() + w.right() * at.x + w.up() * at.y + transform().forward() * at.z);
    fov = blendToward(fov, weapon->CameraFOV, rateFactor(kAimFovRate, dt));
  } else {
    fov = blendToward(fov, StartCameraFOV, rateFactor(kRestFovRate, dt));
  }
}

void CamPivotController::frameDeadCharacter() {
  const Vec3 spine = spinePosition();
  transform().setPosition(spine);
  Transform& cam = mCamera->transform();
  cam.setPosition(spine - transform().forward() * Distance + transform().right() * kDeadSideOffset);
  cam.lookAt(spine);
}

void CamPivotController::placeDriving() {
  const Vehicle* vehicle = PlayerTarget->VehicleInArea.get();
  const bool car = !vehicle || vehicle->TypeOfVehicle == Vehicle::VehicleType::Car;
  const float D = car ? DistanceCarDriving : DistanceMotocycleDriving;
  const Transform& p = transform();
  mCamera->transform().setPosition(p.position() - p.forward() * D + p.right() * X_adjustDriving +
                                   p.up() * Y_adjustDriving);
}

void CamPivotController::pullInFrontOfObstacles() {
  const bool driving = PlayerTarget && PlayerTarget->IsDriving;
  const Transform& p = transform();
  const Vec3 origin =
      driving ? p.position() : p.position() + p.right() * X_adjust * kOriginShare + p.up() * Y_adjust * kOriginShare;
  const LayerMask mask = driving ? CameraCollisionDrivingLayer : CameraCollisionLayer;
  if (mask == 0) return;
  Transform& cam = mCamera->transform();
  const Vec3 end = cam.position();

  // Triggers never block the view, nor does the character's own body (or its ragdoll).
  RaycastHit hit;
  if (!Physics::linecast(origin, end, hit, mask, QueryTriggers::Ignore)) return;
  if (PlayerTarget && onCharacter(*hit.collider, PlayerTarget->transform())) {
    const Vec3 along = end - origin;
    const float length = engine::length(along);
    bool found = false;
    for (const RaycastHit& h : Physics::raycastAll(origin, along / length, length, mask, QueryTriggers::Ignore))
      if (!onCharacter(*h.collider, PlayerTarget->transform())) {
        hit = h;
        found = true;
        break;
      }
    if (!found) return;
  }
  cam.setPosition(hit.point + hit.normal * kObstacleGap);
}

Vec3 CamPivotController::spinePosition() const {
  // A character that never found its spine is framed from its feet.
  if (Transform* spine = PlayerTarget->HumanoidSpine.get()) return spine->position();
  return PlayerTarget->transform().position();
}

// --- slow motion and shake -----------------------------------------------------------------

void CamPivotController::DoSlowMotion(float timescale, float duration) {
  SlowDownLenght = duration;
  Time::setTimeScale(timescale);
  Time::setFixedDeltaTime(Time::timeScale() * kBaseFixedStep);
  invoke("DisableSlowmotion", duration * kDisableAfterShare);
}

void CamPivotController::DisableSlowmotion() {
  SlowDownLenght = 1;
  Time::setTimeScale(1);
  Time::setFixedDeltaTime(Time::timeScale() * kBaseFixedStep);
}

// The scheduled end goes with this component (a scene change): end the slow motion now, or the
// game would keep the slow physics step for good.
void CamPivotController::OnDestroy() {
  if (isInvoking("DisableSlowmotion")) DisableSlowmotion();
}

void CamPivotController::Shake(float Strenght) {
  if (CameraShakeWhenShooting) rotX += CameraShakeSensibility * Strenght;
}

void CamPivotController::describe(Describer<CamPivotController>& d) {
  using C = CamPivotController;
  d.field("PlayerTarget", &C::PlayerTarget);
  d.field("mCamera", &C::mCamera);
  d.field("StartCameraFOV", &C::StartCameraFOV);
  d.field("IsMobile", &C::IsMobile);
  d.field("MovementSpeed", &C::MovementSpeed);
  d.field("CameraShakeWhenShooting", &C::CameraShakeWhenShooting);
  d.field("CameraShakeSensibility", &C::CameraShakeSensibility);
  d.field("CameraCollisionLayer", &C::CameraCollisionLayer);
  d.field("CameraCollisionDrivingLayer", &C::CameraCollisionDrivingLayer);
  d.field("RotationSpeed", &C::RotationSpeed);
  d.field("Distance", &C::Distance);
  d.field("IsArmedDistance", &C::IsArmedDistance);
  d.field("ActualDistance", &C::ActualDistance);
  d.field("TargetHeight", &C::TargetHeight);
  d.field("X_adjust", &C::X_adjust);
  d.field("Y_adjust", &C::Y_adjust);
  d.field("Aiming", &C::Aiming);
  d.field("DistanceCarDriving", &C::DistanceCarDriving);
  d.field("DistanceMotocycleDriving", &C::DistanceMotocycleDriving);
  d.field("X_adjustDriving", &C::X_adjustDriving);
  d.field("Y_adjustDriving", &C::Y_adjustDriving);
  d.field("Z_adjustDriving", &C::Z_adjustDriving);
  d.field("VehicleCameraAutoRotation", &C::VehicleCameraAutoRotation);
  d.field("CurrentTimeToAutoRotation", &C::CurrentTimeToAutoRotation);
  d.field("MinRotation", &C::MinRotation);
  d.field("MaxRotation", &C::MaxRotation);
  d.field("rotX", &C::rotX);
  d.field("rotY", &C::rotY);
  d.field("xmouse", &C::xmouse);
  d.field("ymouse", &C::ymouse);
  d.field("rotxtarget", &C::rotxtarget);
  d.field("EnableSlowmotion", &C::EnableSlowmotion);
  d.field("SlowDownLenght", &C::SlowDownLenght);
  d.op("DisableSlowmotion", &C::DisableSlowmotion);
  d.op("Shake", &C::Shake);
}

}  // namespace game
