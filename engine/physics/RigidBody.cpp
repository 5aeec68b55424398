/*
 * Passes game-side requests to the Bullet body held in rec_, and falls back on mirror fields or
 * the transform while no record or Bullet body exists. Velocities, forces and torques reach Bullet
 * at once, whereas centre of mass and inertia only raise a dirty flag and movePosition and
 * moveRotation leave a request in the record. setPosition and setRotation write the Transform
 * alone. Setters and force calls drop non-finite vectors through validVec before any state
 * changes.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/DrawnPoses.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using detail::bt;
using detail::finite;
using detail::vec;

// rec_ stays null in the copy, so two components never share one simulation record. Velocities,
// sleep and out-of-bounds state start from their defaults too.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      constraints(o.constraints),
      collisionDetectionMode(o.collisionDetectionMode),
      sleepThreshold(o.sleepThreshold),
      com_(o.com_),
      comSet_(o.comSet_),
      inertia_(o.inertia_),
      inertiaSet_(o.inertiaSet_) {}

void RigidBody::OnEnable() {
  scene().system<PhysicsWorld>().add(*this);
  // Drawn between its steps; a body enabled again starts with no motion behind it.
  DrawnPoses::of(scene()).track(transform());
}

void RigidBody::OnDisable() {
  // Looked up without creating: if the scene has no world, there is nothing to leave.
  if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>()) w->remove(*this);
  if (DrawnPoses* poses = scene().findSystem<DrawnPoses>()) poses->untrack(transform());
}

bool RigidBody::validVec(Vec3 v, const char* what) const {
  // The warning key joins the method's name with this component's id, so one body's bad input does
  // not silence the warning for another body or another method.
  if (finite(v)) return true;
  Log::warningOnce(std::string("rb-nan:") + what + ":" + std::to_string(id()),
                   std::string("RigidBody on '") + name() + "': " + what + " got a value that is not finite; ignored");
  return false;
}

namespace {
// Frozen rotation axes of the body (in its own axes) take no angular velocity.
Vec3 withoutFrozenSpin(const RigidBody& b, Vec3 w, Quat rot) {
  uint32_t c = b.constraints;
  if ((c & kFreezeRotation) == kFreezeRotation) return Vec3(0);
  // The spin is turned into body axes, cleared there and turned back. With the body turned 90
  // degrees about y and X frozen, a world spin of (0, 0, 3) is (-3, 0, 0) locally and comes out as
  // zero.
  Vec3 local = inverse(rot) * w;
  if (c & kFreezeRotationX) local.x = 0;
  if (c & kFreezeRotationY) local.y = 0;
  if (c & kFreezeRotationZ) local.z = 0;
  return rot * local;
}
// Unlike spin, frozen positions are filtered along world axes, so no rotation is needed.
Vec3 withoutFrozenMotion(const RigidBody& b, Vec3 v) {
  uint32_t c = b.constraints;
  return Vec3(c & kFreezePositionX ? 0 : v.x, c & kFreezePositionY ? 0 : v.y, c & kFreezePositionZ ? 0 : v.z);
}
}  // namespace

Vec3 RigidBody::velocity() const { return rec_ && rec_->rb ? vec(rec_->rb->getLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(Vec3 v) {
  if (!validVec(v, "setVelocity")) return;
  // Filtered before it is stored, so the mirror and Bullet receive the same value.
  v = withoutFrozenMotion(*this, v);
  velocity_ = v;
  if (rec_ && rec_->rb && !isKinematic) {
    rec_->rb->setLinearVelocity(bt(v));
    // Setting zero does not wake the body, so a sleeper told to stand still stays asleep.
    if (sqrLength(v) > 0) rec_->rb->activate(true);
  }
}

Vec3 RigidBody::angularVelocity() const {
  return rec_ && rec_->rb ? vec(rec_->rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (!validVec(w, "setAngularVelocity")) return;
  w = withoutFrozenSpin(*this, w, rotation());
  angularVelocity_ = w;
  if (rec_ && rec_->rb && !isKinematic) {
    rec_->rb->setAngularVelocity(bt(w));
    if (sqrLength(w) > 0) rec_->rb->activate(true);
  }
}

Vec3 RigidBody::pointVelocity(Vec3 p) const {
  if (!finite(p)) return Vec3(0);
  // Spin adds w x r about the centre of mass: a spin of (0, 2, 0) and a point 3 m along +x from
  // the centre add (0, 0, -6).
  return velocity() + cross(angularVelocity(), p - worldCenterOfMass());
}

void RigidBody::setCenterOfMass(Vec3 local) {
  if (!validVec(local, "setCenterOfMass")) return;
  // comSet_ is tested as well because com_ may already equal the value without being pinned; the
  // first explicit set must still go through.
  if (comSet_ && local == com_) return;
  com_ = local;
  comSet_ = true;
  if (rec_) rec_->shapeDirty = true;
}

void RigidBody::resetCenterOfMass() {
  comSet_ = false;
  if (rec_) rec_->shapeDirty = true;
}

Vec3 RigidBody::worldCenterOfMass() const {
  if (rec_ && rec_->rb) return vec(rec_->rb->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * com_;
}

void RigidBody::setInertiaTensor(Vec3 moments) {
  if (!validVec(moments, "setInertiaTensor")) return;
  // Zero and negative moments are raised to a tiny positive one, as Bullet takes a zero moment for
  // an axis that cannot turn: (0, 2, -1) becomes (1e-6, 2, 1e-6).
  inertia_ = glm::max(moments, Vec3(1e-6f));
  inertiaSet_ = true;
  if (rec_) rec_->massDirty = true;
}

void RigidBody::resetInertiaTensor() {
  inertiaSet_ = false;
  if (rec_) rec_->massDirty = true;
}

void RigidBody::addForce(Vec3 f, ForceMode mode) {
  if (!validVec(f, "addForce") || !rec_ || !rec_->rb || isKinematic || outOfBounds_) return;
  btRigidBody& rb = *rec_->rb;
  float m = std::max(mass, 1e-7f);
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(bt(f));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying first cancels it: at 80 kg an acceleration of 5 is
      // applied as 400 N. Forces gather until the step, while the impulse cases change velocity
      // immediately.
      rb.applyCentralForce(bt(f * m));
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(bt(f));
      break;
    case ForceMode::VelocityChange:
      rb.applyCentralImpulse(bt(f * m));
      break;
  }
  // Applying a force does not wake a Bullet body by itself, and a sleeping one would not be moved
  // by it. A zero force leaves it asleep.
  if (sqrLength(f) > 0) rb.activate(true);
}

void RigidBody::addRelativeForce(Vec3 f, ForceMode mode) {
  if (!validVec(f, "addRelativeForce")) return;
  addForce(rotation() * f, mode);
}

void RigidBody::addForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  if (!validVec(f, "addForceAtPosition") || !validVec(p, "addForceAtPosition") || !rec_ || !rec_->rb || isKinematic ||
      outOfBounds_)
    return;
  btRigidBody& rb = *rec_->rb;
  // Bullet wants the offset from the centre of mass in world axes, not the point itself.
  btVector3 rel = bt(p) - rb.getCenterOfMassPosition();
  float m = std::max(mass, 1e-7f);
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(bt(f), rel);
      break;
    case ForceMode::Acceleration:
      rb.applyForce(bt(f * m), rel);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(bt(f), rel);
      break;
    case ForceMode::VelocityChange:
      // Only mass is cancelled here; the spin gained from an off-centre push still depends on the
      // body's inertia.
      rb.applyImpulse(bt(f * m), rel);
      break;
  }
  if (sqrLength(f) > 0) rb.activate(true);
}

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
  if (!validVec(t, "addTorque") || !rec_ || !rec_->rb || isKinematic || outOfBounds_) return;
  btRigidBody& rb = *rec_->rb;
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(bt(t));
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(bt(t));
      break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Whatever the inertia: scale by the world inertia tensor.
      btMatrix3x3 inertia = rb.getInvInertiaTensorWorld().inverse();
      // Bullet multiplies by the inverse tensor again, so the inertia cancels out: a moment of 4
      // about y turns a request of 3 into a torque of 12, which yields 3.
      btVector3 scaled = inertia * bt(t);
      if (mode == ForceMode::Acceleration)
        rb.applyTorque(scaled);
      else
        rb.applyTorqueImpulse(scaled);
      break;
    }
  }
  if (sqrLength(t) > 0) rb.activate(true);
}

void RigidBody::addRelativeTorque(Vec3 t, ForceMode mode) {
  if (!validVec(t, "addRelativeTorque")) return;
  addTorque(rotation() * t, mode);
}

Vec3 RigidBody::position() const { return transform().position(); }
Quat RigidBody::rotation() const { return transform().rotation(); }

void RigidBody::setPosition(Vec3 p) {
  if (!validVec(p, "setPosition")) return;
  transform().setPosition(p);
}

void RigidBody::setRotation(Quat q) {
  if (!finite(q)) {
    // A NaN vector is certain to fail the check, which reuses its warning for a quaternion.
    validVec(Vec3(NAN), "setRotation");
    return;
  }
  transform().setRotation(normalized(q));
}

void RigidBody::movePosition(Vec3 p) {
  if (!validVec(p, "movePosition")) return;
  // Without a record no step will carry out the move, so the transform jumps at once.
  if (!rec_) {
    transform().setPosition(p);
    return;
  }
  rec_->movePosition = p;
  rec_->hasMovePosition = true;
}

void RigidBody::moveRotation(Quat q) {
  if (!finite(q)) {
    validVec(Vec3(NAN), "moveRotation");
    return;
  }
  if (!rec_) {
    transform().setRotation(normalized(q));
    return;
  }
  rec_->moveRotation = normalized(q);
  // Position and rotation have separate flags, so either can be requested alone; a second call
  // before the request is used replaces the first.
  rec_->hasMoveRotation = true;
}

void RigidBody::sleep() {
  velocity_ = angularVelocity_ = Vec3(0);
  sleeping_ = true;
  // At rest means the wheels too: their spin would drive the body on when it wakes.
  if (rec_)
    for (WheelCollider* w : rec_->wheels) w->stopSpin();
  // The mirrors and wheels above are reset even when there is no Bullet body or the body is
  // kinematic.
  if (!rec_ || !rec_->rb || isKinematic) return;
  btRigidBody& rb = *rec_->rb;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  // Forces gathered since the last step would otherwise remain stored on the sleeping body.
  rb.clearForces();
  rb.setActivationState(ISLAND_SLEEPING);
  // Records the transform version the body slept at, so that a later move can be told apart from
  // it.
  rec_->sleptAtVersion = transform().version();
}

void RigidBody::wakeUp() {
  sleeping_ = false;
  if (rec_ && rec_->rb) rec_->rb->activate(true);
}

bool RigidBody::isSleeping() const {
  // A body that is merely slowing towards sleep still counts as awake.
  if (rec_ && rec_->rb) return rec_->rb->getActivationState() == ISLAND_SLEEPING;
  return sleeping_;
}

void RigidBody::describe(Describer<RigidBody>& d) {
  d.field("mass", &RigidBody::mass);
  d.field("drag", &RigidBody::drag);
  d.field("angularDrag", &RigidBody::angularDrag);
  d.field("useGravity", &RigidBody::useGravity);
  d.field("isKinematic", &RigidBody::isKinematic);
  d.field("constraints", &RigidBody::constraints);
  d.field("collisionDetectionMode", &RigidBody::collisionDetectionMode);
  // Velocities are described through the mirror fields, not the accessors, so a report shows what
  // was last written there.
  d.field("velocity", &RigidBody::velocity_);
  d.field("angularVelocity", &RigidBody::angularVelocity_);
  d.field("centerOfMass", &RigidBody::com_);
  d.field("inertiaTensor", &RigidBody::inertia_);
  d.field("sleeping", &RigidBody::sleeping_);
  d.field("outOfBounds", &RigidBody::outOfBounds_);
  d.op("Sleep", &RigidBody::sleep);
  d.op("WakeUp", &RigidBody::wakeUp);
}

}  // namespace engine
