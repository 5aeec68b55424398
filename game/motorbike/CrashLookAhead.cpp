#include "game/motorbike/CrashLookAhead.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

using namespace engine;

namespace {
constexpr float kLookAheadLength = 1;             // m
constexpr Vec3 kAirborneLookAhead{0, -0.25f, 1};  // local direction while the bike flies
constexpr float kCrashSpeed = 50;                 // speed units, exclusive
constexpr float kSpeedUnitsPerMs = 2.7f;
// A move longer than this share over what the speed explains (plus a metre) is a teleport or a
// re-seat, not travel: only the plain look-ahead counts then.
constexpr float kTravelSlack = 2;
}  // namespace

bool CrashLookAhead::hits(const Transform& eventPoint, bool grounded, float speed, const Transform& ownRoot) {
  const Vec3 here = eventPoint.position();
  const Vec3 direction = grounded ? eventPoint.forward() : eventPoint.transformDirection(kAirborneLookAhead);
  const float fastest = primed_ ? std::max(speed, lastSpeed_) : speed;
  Vec3 from = here;
  if (primed_) {
    const float travelled = length(here - lastPoint_);
    const float explained = fastest / kSpeedUnitsPerMs * Time::deltaTime() * kTravelSlack + kLookAheadLength;
    if (travelled <= explained) from = lastPoint_;
  }
  lastPoint_ = here;
  lastSpeed_ = speed;
  primed_ = true;

  // From last frame's nose point to a look-ahead beyond this frame's.
  const Vec3 to = here + direction * kLookAheadLength;
  const Vec3 span = to - from;
  const float reach = length(span);
  if (reach <= 0) return false;
  if (fastest <= kCrashSpeed) return false;
  // Triggers are volumes to ride through, never something to crash into. The first thing the
  // look-ahead meets decides, unless it is the bike itself within the swept part (the body the
  // nose point travelled through since the last frame).
  const float swept = length(here - from);
  for (const RaycastHit& hit :
       Physics::raycastAll(from, span / reach, reach, kDefaultRaycastLayers, QueryTriggers::Ignore)) {
    if (&hit.collider->transform().root() != &ownRoot.root()) return true;
    if (hit.distance >= swept) return false;
  }
  return false;
}

}  // namespace game
