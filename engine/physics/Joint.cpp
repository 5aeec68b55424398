/*
 * Ties a joint component to its scene's physics world: enabling registers it there and disabling
 * takes it out again. Its public settings are listed for the Describer and copied by the copy
 * constructor.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Leaves rec_ out of the copy, so it starts at its default of null and two joints never share one
// record.
ConeTwistJoint::ConeTwistJoint(const ConeTwistJoint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      swingAxis(o.swingAxis),
      twistLimit(o.twistLimit),
      swingLimit1(o.swingLimit1),
      swingLimit2(o.swingLimit2),
      enableCollision(o.enableCollision) {}

void ConeTwistJoint::OnEnable() { scene().system<PhysicsWorld>().add(*this); }

void ConeTwistJoint::OnDisable() {
  // Looks the world up without requiring it: when there is none, nothing is left to unregister
  // from.
  if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>()) w->remove(*this);
}

void ConeTwistJoint::describe(Describer<ConeTwistJoint>& d) {
  d.field("connectedBody", &ConeTwistJoint::connectedBody);
  d.field("anchor", &ConeTwistJoint::anchor);
  d.field("axis", &ConeTwistJoint::axis);
  d.field("swingAxis", &ConeTwistJoint::swingAxis);
  d.field("twistLimit", &ConeTwistJoint::twistLimit);
  d.field("swingLimit1", &ConeTwistJoint::swingLimit1);
  d.field("swingLimit2", &ConeTwistJoint::swingLimit2);
  d.field("enableCollision", &ConeTwistJoint::enableCollision);
}

}  // namespace engine
