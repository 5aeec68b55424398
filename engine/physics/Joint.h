#pragma once
// Joints between a body and a connected body (or the world), for ragdolls.
// The anchor and axes are in the joint object's local space; limits are in degrees.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class RigidBody;
namespace detail {
struct JointRec;
}

// A ball joint whose twist about `axis` and swing away from it are limited: shoulders, hips, neck.
class ConeTwistJoint : public Component {
 public:
  Handle<RigidBody> connectedBody;  // empty: fixed to the world
  Vec3 anchor{0};
  Vec3 axis{1, 0, 0};       // twist axis
  Vec3 swingAxis{0, 1, 0};  // first swing axis, normal to axis
  float twistLimit = 20;    // +- degrees about axis
  float swingLimit1 = 30;   // degrees about swingAxis
  float swingLimit2 = 30;   // degrees about axis x swingAxis
  bool enableCollision = false;

  ConeTwistJoint() = default;
  ConeTwistJoint(const ConeTwistJoint& o);
  void OnEnable() override;
  void OnDisable() override;
  static void describe(Describer<ConeTwistJoint>& d);

 private:
  friend class PhysicsWorld;
  detail::JointRec* rec_ = nullptr;
};

}  // namespace engine
