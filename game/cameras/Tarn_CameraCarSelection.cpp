/*
 * Turns the yaw `x` and the pitch `y` into a camera pose on a sphere around the target. The late
 * update and the drag handler work on the same two angles, clamp the pitch and then call place(),
 * so a drag moves the view at once. A drag also stops the idle turn and zeroes its timer, which
 * the late update counts up again.
 */
#include "game/cameras/Tarn_CameraCarSelection.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

using namespace engine;

namespace {
constexpr float kIdleTurnShare = 0.5f;  // idle yaw per second, as a share of xSpeed
// At an xSpeed of 250, a drag of 10 pixels turns the view by 10 x 250 x 0.02 = 50 degrees.
constexpr float kDragScale = 0.02f;     // degrees per pixel per unit of speed
constexpr float kIdleResume = 1;        // seconds after the last drag
constexpr float kFullTurn = 360;        // degrees
}  // namespace

void Tarn_CameraCarSelection::Start() {
  Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
}

void Tarn_CameraCarSelection::LateUpdate() {
  if (!target) return;
  if (selfTurn) x += xSpeed * kIdleTurnShare * Time::deltaTime();
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  place();
  if (selfTurnTime <= kIdleResume) selfTurnTime += Time::deltaTime();
  if (selfTurnTime >= kIdleResume) selfTurn = true;
}

void Tarn_CameraCarSelection::OnDrag(const PointerEventData& e) {
  // Without a target there is nothing to circle, as in the late update.
  if (!target) return;
  x += e.delta.x * xSpeed * kDragScale;
  y -= e.delta.y * ySpeed * kDragScale;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  place();
  selfTurn = false;
  selfTurnTime = 0;
}

float Tarn_CameraCarSelection::ClampAngle(float angle, float min, float max) {
  // One turn at most is added or removed: with a max of 80, 730 becomes 370 and ends at 80.
  if (angle < -kFullTurn) angle += kFullTurn;
  if (angle > kFullTurn) angle -= kFullTurn;
  return clampf(angle, min, max);
}

void Tarn_CameraCarSelection::place() {
  Quat rotation = euler(y, x, 0);
  // The offset is turned by the same rotation the camera gets, so the target keeps its place in
  // the view at any angle.
  transform().setPositionAndRotation(rotation * Vec3(0, 0, -distance) + target->position(), rotation);
}

void Tarn_CameraCarSelection::describe(Describer<Tarn_CameraCarSelection>& d) {
  d.field("target", &Tarn_CameraCarSelection::target);
  d.field("distance", &Tarn_CameraCarSelection::distance);
  d.field("xSpeed", &Tarn_CameraCarSelection::xSpeed);
  d.field("ySpeed", &Tarn_CameraCarSelection::ySpeed);
  d.field("yMinLimit", &Tarn_CameraCarSelection::yMinLimit);
  d.field("yMaxLimit", &Tarn_CameraCarSelection::yMaxLimit);
  d.field("x", &Tarn_CameraCarSelection::x);
  d.field("y", &Tarn_CameraCarSelection::y);
  d.field("selfTurn", &Tarn_CameraCarSelection::selfTurn);
  d.field("selfTurnTime", &Tarn_CameraCarSelection::selfTurnTime);
}

}  // namespace game
