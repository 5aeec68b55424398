// The follow camera keeping the motorbike in view past obstacles, and its response to impacts.

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {

constexpr float kObstacleGap = 0.2f;          // m the rig stays off an obstacle, on the bike's side
constexpr float kMinImpact = 5;               // impacts below this leave the view alone
constexpr float kImpactScale = 1.0f / 30;     // local hit velocity to jolt units
constexpr float kJoltDistance = 5;            // m of pivot offset per jolt unit
constexpr float kJoltDegrees = 10;            // degrees of pivot rotation per jolt unit
constexpr float kMaxFovDrop = 15;             // degrees
constexpr float kWobblePerImpact = 50;        // radians of wobble phase per unit of impact
constexpr float kMaxWobble = 10;              // radians
constexpr float kUnitLength = 0.00001f;       // below this a vector has no direction
constexpr float kApproachEpsilon = 0.00001f;  // keeps the approach time above zero
constexpr float kGroundProbe = 4;             // m above and below the rig the ground is looked for

// The first hit of the line hides the bike unless it is a trigger or part of the bike itself.
bool blocks(const RaycastHit& hit, const Transform& bike) {
  if (hit.collider->isTrigger) return false;
  const Transform& t = hit.collider->transform();
  return &t != &bike && !t.isChildOf(bike);
}

// The ground under the bike's wheels: riding up a slope, it lies between the bike and a camera
// behind and below, yet it hides nothing the rider needs to see.
bool underWheels(const BikeControl& bike, const Collider* c) {
  for (const BikeControl::WheelComponent& w : bike.wheels) {
    WheelHit ground;
    if (w.collider && w.collider->getGroundHit(ground) && ground.collider == c) return true;
  }
  return false;
}

// Hits along the segment from `from` to `to`, nearest first.
std::vector<RaycastHit> along(Vec3 from, Vec3 to, LayerMask mask, QueryTriggers triggers) {
  const Vec3 span = to - from;
  const float reach = length(span);
  if (reach <= kUnitLength) return {};
  return Physics::raycastAll(from, span / reach, reach, mask, triggers);
}

}  // namespace

void BikeCameraFallow::OccludeRay(Vec3 targetFollow) {
  for (const RaycastHit& hit :
       along(targetFollow, transform().position(), occlusionLayerMask, QueryTriggers::Collide)) {
    if (underWheels(*playerCar, hit.collider)) continue;
    if (blocks(hit, playerCar->transform())) transform().setPosition(hit.point + hit.normal * kObstacleGap);
    return;
  }
}

bool BikeCameraFallow::firstObstacle(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask) const {
  const Transform& bike = playerCar->transform().root();
  const SceneObject* rider = playerCar->PlayerOnMoto.get();
  for (const RaycastHit& h : along(from, to, mask, QueryTriggers::Ignore)) {
    const Transform& root = h.collider->transform().root();
    if (&root == &bike || (rider && &root == &rider->transform().root())) continue;
    if (underWheels(*playerCar, h.collider)) continue;
    hit = h;
    return true;
  }
  return false;
}

void BikeCameraFallow::keepAboveGround() {
  Transform& rig = transform();
  const Vec3 at = rig.position();
  RaycastHit ground;
  const Vec3 top = at + Vec3(0, kGroundProbe, 0);
  // Anything solid below, the ground the bike stands on included.
  for (const RaycastHit& h : along(top, at - Vec3(0, kGroundProbe, 0), occlusionLayerMask, QueryTriggers::Ignore)) {
    const Transform& root = h.collider->transform().root();
    if (&root == &playerCar->transform().root()) continue;
    if (playerCar->PlayerOnMoto && &root == &playerCar->PlayerOnMoto->transform().root()) continue;
    if (h.point.y > at.y - groundClearance) rig.setPosition(Vec3(at.x, h.point.y + groundClearance, at.z));
    return;
  }
}

bool BikeCameraFallow::Occluding(Vec3 targetFollow) const {
  const LayerMask everythingButDefault = kAllLayers & ~layerBit(nameToLayer("Default"));
  RaycastHit hit;
  if (!Physics::linecast(targetFollow, transform().position(), hit, everythingButDefault, QueryTriggers::Collide))
    return false;
  return blocks(hit, playerCar->transform());
}

void BikeCameraFallow::Collision(const engine::Collision& collision) {
  if (!isActiveAndEnabled() || !isRendering || cameraMode != CameraMode::TPS) return;
  if (collision.contacts.empty()) return;

  // Only the part of the impact across the view counts: a wall beside the camera, not the ground.
  const Vec3 r = collision.relativeVelocity;
  const Vec3 u = transform().up();
  const Vec3 n = collision.contacts.front().normal;
  const float s = 1 - std::fabs(dot(u, n));
  const Vec3 v = r * s;
  const float m = length(v);
  const Vec3 w = m > kUnitLength ? v / m : Vec3(0);
  const float e = m * std::fabs(dot(n, w));
  if (e < kMinImpact) return;

  const Vec3 c = transform().inverseTransformDirection(v) * kImpactScale;
  collisionPos -= c * kJoltDistance;
  collisionRot = euler(-kJoltDegrees * c.z, -kJoltDegrees * c.y, -kJoltDegrees * c.x);
  targetFieldOfView = thisCam->fieldOfView - std::min(length(r), kMaxFovDrop);
  index = std::min(e * kWobblePerImpact, kMaxWobble);
}

Vec3 BikeCameraFallow::SmoothApproach(Vec3 pastPosition, Vec3 pastTargetPosition, Vec3 targetPosition,
                                      float delta) const {
  const Vec3 here = transform().position();
  if (Time::timeScale() == 0 || delta == 0 || !std::isfinite(delta)) return here;
  const Vec3 zero(0);
  if (approxEqual(pastPosition, zero) || approxEqual(pastTargetPosition, zero) || approxEqual(targetPosition, zero))
    return here;

  const float t = Time::deltaTime() * delta + kApproachEpsilon;
  const Vec3 v = (targetPosition - pastTargetPosition) / t;
  const Vec3 result = targetPosition - v + (pastPosition - pastTargetPosition + v) * std::exp(-t);

  const Vec3 minusInf(-INFINITY), plusInf(INFINITY);
  if (result == minusInf || result == plusInf || approxEqual(result, zero)) return here;
  // Any other non-finite result (a NaN from overflowing inputs) falls back the same way.
  if (!std::isfinite(result.x) || !std::isfinite(result.y) || !std::isfinite(result.z)) return here;
  return result;
}

}  // namespace game
