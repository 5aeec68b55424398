#include "content/hub/Bouncer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace content {

using namespace engine;

void Bouncer::OnTriggerEnter(Collider& other) {
  // Only the walking character: a body already lying limp (its root follows the hips) or its
  // own bones coming down again are never thrown a second time.
  if (!other.object().compareTag("Player")) return;
  RigidBody* body = other.attachedRigidbody();
  if (!body || body->isKinematic) return;
  const Vec3 v = body->velocity();
  body->setVelocity(Vec3(v.x, std::max(v.y, launchSpeed), v.z));
}

}  // namespace content
