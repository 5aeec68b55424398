#pragma once
// A rigid body: the object it sits on moves under physics. Its colliders (on the object and its
// descendants) form one compound shape. Designer fields may be changed at any time and are pushed
// into the simulation before the next step; velocities, forces and moves act through methods.
// Game code may also move the object through its Transform: that is a teleport (velocity kept).
// Kinematic bodies follow their transforms and movePosition/moveRotation, pushing others aside.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace detail {
struct BodyRec;
}

class RigidBody : public Component {
 public:
  float mass = 1;             // kg
  float drag = 0;             // linear damping, 1/s
  float angularDrag = 0.05f;  // angular damping, 1/s
  bool useGravity = true;
  bool isKinematic = false;
  uint32_t constraints = kFreezeNone;  // RigidBodyConstraints bits
  CollisionDetection collisionDetectionMode = CollisionDetection::Discrete;
  // Below this linear and angular speed (m/s, rad/s) for two seconds a body falls asleep.
  float sleepThreshold = 0.05f;
  // Bodies sharing a non-zero group never touch each other (a seated rider's ragdoll and its
  // bike); set before the bodies meet, as pairs are filtered when they form.
  int noCollisionGroup = 0;

  RigidBody() = default;
  RigidBody(const RigidBody& o);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  // rad/s in world axes.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  // Velocity of a world point carried by the body.
  Vec3 pointVelocity(Vec3 worldPoint) const;

  // Centre of mass in the object's local space; computed from the colliders until set.
  Vec3 centerOfMass() const { return com_; }
  void setCenterOfMass(Vec3 local);
  void resetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  // Principal moments (kg m^2) about the object's axes; computed from the colliders until set.
  Vec3 inertiaTensor() const { return inertia_; }
  void setInertiaTensor(Vec3 moments);
  void resetInertiaTensor();

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

  // The body's pose in the simulation (the object's pose after the last step).
  Vec3 position() const;
  Quat rotation() const;
  // Teleports at once (velocity kept).
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  // Moves to the pose over the next step: kinematic bodies sweep and push, dynamic ones teleport.
  void movePosition(Vec3 p);
  void moveRotation(Quat q);

  // Sleeping bodies rest (velocities zero) until a force, contact or wake-up moves them.
  void sleep();
  void wakeUp();
  bool isSleeping() const;

  // The body left the world's bounds or went non-finite and was frozen in place.
  bool outOfBounds() const { return outOfBounds_; }

  void OnEnable() override;
  void OnDisable() override;
  static void describe(Describer<RigidBody>& d);

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  friend struct WheelSolver;
  friend void detail::solveWheels(detail::WorldImpl&, float);
  bool validVec(Vec3 v, const char* what) const;

  detail::BodyRec* rec_ = nullptr;  // set while the body is in a world
  // Mirrors of the simulation for reports; the truth lives in the world while registered.
  Vec3 velocity_{0}, angularVelocity_{0};
  Vec3 com_{0};
  bool comSet_ = false;
  Vec3 inertia_{1, 1, 1};
  bool inertiaSet_ = false;
  bool outOfBounds_ = false;
  bool sleeping_ = false;
};

}  // namespace engine
