/*
 * Follows a motorbike with a camera rig, in a chase view the player can orbit or in two modes that
 * need a companion camera. GetTarget completes a target with its rigid body and hit relay and
 * resets the rig. Update smooths speed and field of view; LateUpdate then places the rig from
 * those values and resets it when the mode has changed. Movement is split over three transforms:
 * the rig holds position and heading, the pivot the hit offsets, and the camera the sideways
 * slide.
 */
#include "game/cameras/BikeCameraFallow.h"

#include <cmath>

#include "engine/core/DrawnPoses.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/cameras/CameraHitRelay.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {

// Frame-rate policy of the riding view.
constexpr int kTargetFrameRate = 60;
constexpr int kVSyncOff = 0;
constexpr int kAntiAliasingOff = 0;
// Easing rates, per second.
constexpr float kSpeedSmoothRate = 5;
constexpr float kFovRate = 5;
constexpr float kWobbleFallRate = 5;    // index, radians per second
constexpr float kTiltSlideRate = 3;     // camera's sideways slide
constexpr float kHitEaseRate = 5;       // collisionPos and collisionRot back to rest
constexpr float kPivotFollowRate = 10;  // the pivot toward the hit offsets
// Chase.
constexpr float kSnapSeconds = 1;            // game time in which the chase rotation snaps
constexpr float kTiltFullSideSpeed = 50;     // m/s of sideways speed for the full tilt
constexpr float kTiltSlidePerDegree = 0.1f;  // m of sideways slide per degree of tilt
constexpr float kShrinkFullKmh = 100;        // km/h at which distance, height and pitch reach their floor
constexpr float kShrinkAtFull = 0.25f;       // share they lose there
constexpr float kMsToKmh = 3.6f;
constexpr float kFovFullSpeed = 150;     // speed units for the widest field of view
constexpr float kWobbleAmplitude = 5;    // degrees of field of view per unit of cos(index)
constexpr float kReverseOrbitSpeed = 2;  // speed units: reversing faster clears the orbit
// Orbit.
constexpr float kDragScale = 0.02f;     // degrees per pixel per unit of orbit speed
constexpr float kOrbitResetSpeed = 10;  // speed units
constexpr float kOrbitTurnedAway = 1;   // degrees of orbit yaw
constexpr float kOrbitResetSeconds = 2;
// Mode changes.
constexpr float kAutoChangeSeconds = 10;
constexpr float kCinematicFov = 30;
constexpr float kFixedFov = 60;
// Must match the counts 0 to 2 that ChangeCamera handles.
constexpr int kModeCount = 3;

}  // namespace

// --- lifecycle -------------------------------------------------------------------------------

void BikeCameraFallow::Awake() {
  QualitySettings::setAntiAliasing(kAntiAliasingOff);
  QualitySettings::setVSyncCount(kVSyncOff);
  Application::setTargetFrameRate(kTargetFrameRate);
  // Update and ResetCamera use thisCam without a check, so the rig needs a Camera among its
  // children.
  thisCam = getComponentInChildren<Camera>(true);
}

void BikeCameraFallow::OnEnable() {
  lastFollowerPosition = transform().position();
  lastTargetPosition = transform().position();
}

void BikeCameraFallow::Update() {
  const float dt = Time::deltaTime();
  // Read before the isRendering test, so the mode can change while the view is switched off.
  if (Input::getKeyDown(Key::C)) ChangeCamera();

  SceneObject& camObject = thisCam->object();
  // Switching off stops the smoothing here, but LateUpdate does not test isRendering and goes on
  // placing the rig.
  if (!isRendering) {
    if (camObject.activeSelf()) camObject.setActive(false);
    return;
  }
  if (!camObject.activeSelf()) camObject.setActive(true);

  if (!playerCar || !playerRigid) {
    // Covers a playerCar that was set without SetTarget. With no playerCar it returns at once, and
    // this is tried again next frame.
    GetTarget();
    return;
  }
  playerSpeed = blendToward(playerSpeed, playerCar->speed, rateFactor(kSpeedSmoothRate, dt));
  // In the bike's own frame x is the sideways speed, which chaseStep turns into tilt.
  playerVelocity = playerCar->transform().inverseTransformDirection(playerRigid->velocity());
  // The last step may end a little below zero, and index then stays there: at dt 0.02 a step is
  // 0.1, so 0.05 becomes -0.05.
  if (index > 0) index -= kWobbleFallRate * dt;
  thisCam->fieldOfView = blendToward(thisCam->fieldOfView, targetFieldOfView, rateFactor(kFovRate, dt));
}

void BikeCameraFallow::LateUpdate() {
  if (!playerCar || !playerRigid || !playerCar->object().activeInHierarchy()) return;

  switch (cameraMode) {
    case CameraMode::CINEMATIC:
      cinematicStep();
      break;
    case CameraMode::FIXED:
      fixedStep();
      break;
    case CameraMode::TPS:
      chaseStep();
      // Runs after chaseStep, so its clamp and its reset show in the next frame's rotation.
      if (useOrbitInTPSCameraMode) orbitStep();
      break;
  }

  // Compared after the switch so that a mode set inside cinematicStep is reset in the same frame.
  // A change made by the timer below is picked up next frame.
  if (cameraMode != lastCameraMode) ResetCamera();
  lastCameraMode = cameraMode;

  // The timer runs whether or not the automatic change is on.
  autoChangeCameraTimer += Time::deltaTime();
  // Since the timer also runs with the option off, turning it on after more than 10 seconds
  // changes the camera at once.
  if (autoChangeCameraTimer > kAutoChangeSeconds && useAutoChangeCamera) {
    autoChangeCameraTimer = 0;
    ChangeCamera();
  }
}

// --- target and modes ------------------------------------------------------------------------

void BikeCameraFallow::SetTarget(SceneObject& player) {
  // An object without a BikeControl leaves playerCar empty: GetTarget returns early and LateUpdate
  // stops moving the rig.
  playerCar = player.getComponent<BikeControl>();
  GetTarget();
}

void BikeCameraFallow::GetTarget() {
  if (!playerCar) return;
  playerRigid = playerCar->getComponent<RigidBody>();
  // The roadside and cinematic cameras have no class yet, so no scene offers one.
  fixedCam.reset();
  // With both companions empty, ChangeCamera can land on TPS alone.
  cinematicCam.reset();
  // The bike's contacts reach Collision through a relay on the bike.
  SceneObject& bike = playerCar->object();
  // An existing relay is reused, so choosing the same bike again does not add a second one.
  auto* relay = bike.getComponent<CameraHitRelay>();
  if (!relay) relay = &bike.addComponent<CameraHitRelay>();
  relay->camera = this;
  // The rig is placed every frame from the bike's physics pose; it is drawn moved as the bike is.
  DrawnPoses::of(scene()).follow(transform(), &bike.transform());
  ResetCamera();
}

void BikeCameraFallow::RemoveTarget() {
  if (DrawnPoses* poses = scene().findSystem<DrawnPoses>()) poses->untrack(transform());
  transform().setParent(nullptr, true);
  // With the handles empty, LateUpdate returns at once and the rig stays put until a new target is
  // set.
  playerCar.reset();
  playerRigid.reset();
}

// Clears tilt, hit offsets and orbit, then sets the parent and the field of view goal for the
// current mode. The view angle itself is not set here: Update eases it toward the goal.
// currentRotation is kept, so the chase goes on turning from its last heading.
void BikeCameraFallow::ResetCamera() {
  // The roadside camera stops tracking (it has no class yet: nothing to switch).
  TPSTiltAngle = 0;
  collisionPos = Vec3(0);
  collisionRot = identityQuat();
  thisCam->transform().setLocalPosition(Vec3(0));
  thisCam->transform().setLocalRotation(identityQuat());
  pivot->transform().setLocalPosition(collisionPos);
  pivot->transform().setLocalRotation(collisionRot);
  lastFollowerPosition = transform().position();
  lastTargetPosition = targetPosition;
  orbitX = 0;
  orbitY = 0;
  thisCam->orthographic = false;

  switch (cameraMode) {
    case CameraMode::CINEMATIC:
      // Rides under the cinematic rig's pivot once that rig exists.
      if (cinematicCam) {
        transform().setParent(&cinematicCam->transform(), false);
        transform().setLocalPosition(Vec3(0));
        transform().setLocalRotation(identityQuat());
      }
      targetFieldOfView = kCinematicFov;
      break;
    case CameraMode::FIXED:
      if (fixedCam) {
        transform().setParent(&fixedCam->transform(), false);
        transform().setLocalPosition(Vec3(0));
        transform().setLocalRotation(identityQuat());
      }
      targetFieldOfView = kFixedFov;
      break;
    case CameraMode::TPS:
      // Takes the rig out from under a companion camera, whose motion would otherwise carry it
      // along.
      transform().setParent(nullptr, true);
      // A starting goal; the next chaseStep replaces it with one that depends on speed.
      targetFieldOfView = TPSMaximumFOV;
      break;
  }
}

void BikeCameraFallow::ChangeCamera() {
  // A skipped mode never blocks the cycle: at most one full turn lands back on TPS.
  for (int tries = 0; tries < kModeCount; ++tries) {
    // With no companions and a count of 0, the tries give 1 (skipped), 2 (skipped) and 3, which
    // wraps to 0 and selects TPS.
    ++cameraSwitchCount;
    if (cameraSwitchCount >= kModeCount) cameraSwitchCount = 0;
    if (cameraSwitchCount == 0) {
      cameraMode = CameraMode::TPS;
      return;
    }
    if (cameraSwitchCount == 1) {
      if (useFixedCameraMode && fixedCam) {
        cameraMode = CameraMode::FIXED;
        return;
      }
      continue;
    }
    if (cameraSwitchCount == 2) {
      if (useCinematicCameraMode && cinematicCam) {
        cameraMode = CameraMode::CINEMATIC;
        return;
      }
      continue;
    }
    return;  // a negative count set from outside: nothing changes
  }
}

// Sets the mode alone. LateUpdate notices the change and resets the rig, while cameraSwitchCount
// keeps its value, so the next cycling step continues from there.
void BikeCameraFallow::ChangeCamera(CameraMode mode) { cameraMode = mode; }

void BikeCameraFallow::ToggleCamera(bool state) { isRendering = state; }

// --- chase and orbit -------------------------------------------------------------------------

void BikeCameraFallow::chaseStep() {
  const float dt = Time::deltaTime();
  BikeControl& bike = *playerCar;
  Transform& bikeT = bike.transform();
  Transform& rig = transform();

  if (bike.Backward && bike.speed > kReverseOrbitSpeed) {
    orbitX = 0;
    orbitY = 0;
  }

  // Yaw 0 puts the camera behind the bike, since the position below is taken backward along the
  // rotation's forward axis. A direction other than 1 puts it in front.
  const float yaw = (direction == 1 ? 0.0f : 180.0f) + (useOrbitInTPSCameraMode ? orbitX : 0.0f);
  const float pitch = useOrbitInTPSCameraMode ? orbitY : 0.0f;
  // Yaw turns about the bike's up axis, then pitch about the right axis as yaw left it. Swapping
  // the two would tilt the view sideways when both are set.
  wantedRotation = bikeT.rotation() * angleAxis(yaw, axis::up) * angleAxis(pitch, axis::right);
  if (Input::getKey(Key::B)) wantedRotation = wantedRotation * angleAxis(180, axis::up);

  // Snapping during the first second spares the view a swing from whatever currentRotation started
  // with. Later it covers a share of the gap each frame: damping 3 at dt 0.02 gives 0.06.
  if (Time::time() > kSnapSeconds)
    currentRotation = lerp(currentRotation, wantedRotation, TPSRotationDamping * dt);
  else
    currentRotation = wantedRotation;

  const float vx = playerVelocity.x;
  // Tilt opposes the sideways speed. As a share of multiplier times maximum, vx 25 gives -1 * 0.5
  // = -0.5, and 50 or more gives -1. Below 1 m/s both factors shrink, so vx 0.5 gives just -0.5 *
  // 0.01 = -0.005 and small slips barely show.
  TPSTiltAngle =
      TPSTiltMultiplier * TPSTiltMaximum * clampf(-vx, -1, 1) * std::min(std::fabs(vx) / kTiltFullSideSpeed, 1.0f);

  const float kmh = length(playerRigid->velocity()) * kMsToKmh;
  // 50 km/h gives 1 - 0.25 * 0.5 = 0.875, and 100 km/h or more gives 0.75, so a distance of 4 m
  // closes to 3 m.
  const float k = 1 - kShrinkAtFull * std::min(kmh / kShrinkFullKmh, 1.0f);

  // The position itself is not eased; the lag comes from currentRotation. Height is added along
  // the world's up axis, so it stays the same when the bike leans.
  targetPosition = bikeT.position() - (currentRotation * axis::forward) * TPSDistance * k + axis::up * TPSHeight * k;
  rig.setPosition(targetPosition);

  Transform& camT = thisCam->transform();
  // 10 degrees of tilt aim for a slide of 1 m.
  const Vec3 slide(TPSTiltAngle * kTiltSlidePerDegree, 0, 0);
  camT.setLocalPosition(camT.localPosition() + (slide - camT.localPosition()) * rateFactor(kTiltSlideRate, dt));

  // Only the yaw of this look-at survives: pitch comes from currentRotation and roll from the
  // tilt, both set just below. It has to follow setPosition, as the direction depends on where the
  // rig stands.
  rig.lookAt(bikeT.position());
  const float x = eulerAngles(currentRotation).x + TPSPitchAngle * k;
  const float y = rig.eulerAngles().y;
  // The clamp matters when the multiplier exceeds 1: with maximum 15 and multiplier 2 the tilt
  // reaches 30, the roll stops at 15, and the slide still aims for 3 m.
  const float z = TPSYawAngle - clampf(TPSTiltAngle, -TPSTiltMaximum, TPSTiltMaximum);
  rig.setEulerAngles(Vec3(x, y, z));

  lastFollowerPosition = rig.position();
  lastTargetPosition = targetPosition;

  hitRecovery();

  // With limits 50 and 60, speed 75 and index 0 this gives 50 + 10 * 0.5 + 5 * 1 = 60. The cosine
  // is near 1 once index has run down, so the wobble term then rests at about 5 degrees.
  targetFieldOfView = TPSMinimumFOV +
                      (TPSMaximumFOV - TPSMinimumFOV) * std::min(std::fabs(playerSpeed) / kFovFullSpeed, 1.0f) +
                      kWobbleAmplitude * std::cos(index);

  if (useOcclusion) OccludeRay(bikeT.position());
}

void BikeCameraFallow::hitRecovery() {
  const float dt = Time::deltaTime();
  // Eases on unscaled time, so the position offset fades even while game time stands still; the
  // rotation and the pivot ease on game time.
  collisionPos = collisionPos + (Vec3(0) - collisionPos) * rateFactor(kHitEaseRate, Time::unscaledDeltaTime());
  if (dt != 0) collisionRot = lerp(collisionRot, identityQuat(), kHitEaseRate * dt);
  Transform& p = pivot->transform();
  // The pivot chases an offset that is itself fading, so a hit swells and dies away instead of
  // making the view jump.
  p.setLocalPosition(p.localPosition() + (collisionPos - p.localPosition()) * rateFactor(kPivotFollowRate, dt));
  p.setLocalRotation(lerp(p.localRotation(), collisionRot, kPivotFollowRate * dt));
}

void BikeCameraFallow::orbitStep() {
  orbitY = clampf(orbitY, minOrbitY, maxOrbitY);
  // Time counts while the bike is fast and the view is turned away. Slowing down pauses the count
  // without clearing it; a drag restarts it from zero.
  if (playerSpeed > kOrbitResetSpeed && std::fabs(orbitX) > kOrbitTurnedAway) orbitResetTimer += Time::deltaTime();
  if (playerSpeed > kOrbitResetSpeed && orbitResetTimer >= kOrbitResetSeconds) {
    orbitX = 0;
    orbitY = 0;
    orbitResetTimer = 0;
  }
}

void BikeCameraFallow::OnDrag(Vec2 delta) {
  // A drag of 100 pixels at orbit speed 5 turns the view 100 * 5 * 0.02 = 10 degrees. Nothing is
  // limited here; orbitStep clamps orbitY later.
  orbitX += delta.x * orbitXSpeed * kDragScale;
  orbitY -= delta.y * orbitYSpeed * kDragScale;
  orbitResetTimer = 0;
}

// --- companion modes -------------------------------------------------------------------------

void BikeCameraFallow::fixedStep() {
  // Idle until the roadside camera exists: without it the mode cycle never selects this mode.
  if (!fixedCam) return;
  // ResetCamera makes the rig a child of this camera, so the camera itself is kept at the top
  // level.
  if (fixedCam->transform().parent()) fixedCam->transform().setParent(nullptr, true);
  if (useOcclusion && Occluding(playerCar->transform().position())) fixedCam->callOp("ChangePosition");
}

void BikeCameraFallow::cinematicStep() {
  // Idle until the cinematic rig exists: without it the mode cycle never selects this mode.
  if (!cinematicCam) return;
  if (cinematicCam->transform().parent()) cinematicCam->transform().setParent(nullptr, true);
  // Falls back to the chase view when the bike is hidden; LateUpdate sees the new mode right after
  // this step and resets the rig.
  if (useOcclusion && Occluding(playerCar->transform().position())) cameraMode = CameraMode::TPS;
}

// --- description -----------------------------------------------------------------------------

void BikeCameraFallow::describe(Describer<BikeCameraFallow>& d) {
  d.field("isRendering", &BikeCameraFallow::isRendering);
  d.field("playerCar", &BikeCameraFallow::playerCar);
  d.field("playerRigid", &BikeCameraFallow::playerRigid);
  d.field("playerSpeed", &BikeCameraFallow::playerSpeed);
  d.field("playerVelocity", &BikeCameraFallow::playerVelocity);
  d.field("thisCam", &BikeCameraFallow::thisCam);
  d.field("pivot", &BikeCameraFallow::pivot);
  d.field("cameraMode", &BikeCameraFallow::cameraMode);
  d.field("lastCameraMode", &BikeCameraFallow::lastCameraMode);
  d.field("useOrbitInTPSCameraMode", &BikeCameraFallow::useOrbitInTPSCameraMode);
  d.field("useFixedCameraMode", &BikeCameraFallow::useFixedCameraMode);
  d.field("useCinematicCameraMode", &BikeCameraFallow::useCinematicCameraMode);
  d.field("useOcclusion", &BikeCameraFallow::useOcclusion);
  d.field("occlusionLayerMask", &BikeCameraFallow::occlusionLayerMask);
  d.field("useAutoChangeCamera", &BikeCameraFallow::useAutoChangeCamera);
  d.field("autoChangeCameraTimer", &BikeCameraFallow::autoChangeCameraTimer);
  d.field("targetPosition", &BikeCameraFallow::targetPosition);
  d.field("lastFollowerPosition", &BikeCameraFallow::lastFollowerPosition);
  d.field("lastTargetPosition", &BikeCameraFallow::lastTargetPosition);
  d.field("direction", &BikeCameraFallow::direction);
  d.field("TPSDistance", &BikeCameraFallow::TPSDistance);
  d.field("TPSHeight", &BikeCameraFallow::TPSHeight);
  d.field("TPSRotationDamping", &BikeCameraFallow::TPSRotationDamping);
  d.field("TPSTiltMaximum", &BikeCameraFallow::TPSTiltMaximum);
  d.field("TPSTiltMultiplier", &BikeCameraFallow::TPSTiltMultiplier);
  d.field("TPSTiltAngle", &BikeCameraFallow::TPSTiltAngle);
  d.field("TPSYawAngle", &BikeCameraFallow::TPSYawAngle);
  d.field("TPSPitchAngle", &BikeCameraFallow::TPSPitchAngle);
  d.field("targetFieldOfView", &BikeCameraFallow::targetFieldOfView);
  d.field("TPSMinimumFOV", &BikeCameraFallow::TPSMinimumFOV);
  d.field("TPSMaximumFOV", &BikeCameraFallow::TPSMaximumFOV);
  d.field("cameraSwitchCount", &BikeCameraFallow::cameraSwitchCount);
  d.field("fixedCam", &BikeCameraFallow::fixedCam);
  d.field("cinematicCam", &BikeCameraFallow::cinematicCam);
  d.field("collisionPos", &BikeCameraFallow::collisionPos);
  d.field("collisionRot", &BikeCameraFallow::collisionRot);
  d.field("index", &BikeCameraFallow::index);
  d.field("orbitX", &BikeCameraFallow::orbitX);
  d.field("orbitY", &BikeCameraFallow::orbitY);
  d.field("minOrbitY", &BikeCameraFallow::minOrbitY);
  d.field("maxOrbitY", &BikeCameraFallow::maxOrbitY);
  d.field("orbitXSpeed", &BikeCameraFallow::orbitXSpeed);
  d.field("orbitYSpeed", &BikeCameraFallow::orbitYSpeed);
  d.field("orbitResetTimer", &BikeCameraFallow::orbitResetTimer);
  d.field("currentRotation", &BikeCameraFallow::currentRotation);
  d.field("wantedRotation", &BikeCameraFallow::wantedRotation);
  // The cast picks the overload without parameters, as the bare name would be ambiguous with the
  // one taking a CameraMode.
  d.op("ChangeCamera", static_cast<void (BikeCameraFallow::*)()>(&BikeCameraFallow::ChangeCamera));
  d.op("ResetCamera", &BikeCameraFallow::ResetCamera);
  d.op("RemoveTarget", &BikeCameraFallow::RemoveTarget);
  d.op("ToggleCamera", &BikeCameraFallow::ToggleCamera);
}

}  // namespace game
