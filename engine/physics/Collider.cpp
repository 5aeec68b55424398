/*
 * Connects collider components to the physics world and describes their shapes to it. Enabling
 * adds a collider and disabling removes it; in between, shapeDesc supplies the geometry and
 * hasShape tells whether a given description still fits. Signs are dropped from dimensions, so
 * negative sizes act as positive ones.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }

// Null while the collider is in no world, and also when its record has no body, as for a static
// collider.
RigidBody* Collider::attachedRigidbody() const { return rec_ && rec_->body ? rec_->body->body : nullptr; }

void Collider::OnEnable() { scene().system<PhysicsWorld>().add(*this); }

void Collider::OnDisable() {
  // The scene may have no physics world at this point, and then there is nothing to leave.
  if (PhysicsWorld* w = scene().findSystem<PhysicsWorld>()) w->remove(*this);
}

void Collider::describe(Describer<Collider>& d) {
  d.field("isTrigger", &Collider::isTrigger);
  d.field("center", &Collider::center);
  d.field("friction", &Collider::friction);
  d.field("bounciness", &Collider::bounciness);
}

ShapeDesc BoxCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.size = glm::abs(size);
  return d;
}
// Must apply the same abs as shapeDesc; comparing the raw size would make a negative one look
// changed at each check. Kind and size are enough, since shapeDesc leaves the other fields at
// their defaults.
bool BoxCollider::hasShape(const ShapeDesc& d) const {
  return d.kind == ShapeDesc::Kind::Box && d.size == glm::abs(size);
}
void BoxCollider::describe(Describer<BoxCollider>& d) {
  d.base<Collider>();
  d.field("size", &BoxCollider::size);
}

ShapeDesc SphereCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.radius = std::abs(radius);
  return d;
}
bool SphereCollider::hasShape(const ShapeDesc& d) const {
  return d.kind == ShapeDesc::Kind::Sphere && d.radius == std::abs(radius);
}
void SphereCollider::describe(Describer<SphereCollider>& d) {
  d.base<Collider>();
  d.field("radius", &SphereCollider::radius);
}

ShapeDesc CapsuleCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.radius = std::abs(radius);
  d.height = std::abs(height);
  // An axis outside 0 to 2 falls back to y, so 5 becomes 1. The direction field itself keeps the
  // value it was given.
  d.direction = direction < 0 || direction > 2 ? 1 : direction;
  return d;
}
void CapsuleCollider::describe(Describer<CapsuleCollider>& d) {
  d.base<Collider>();
  d.field("radius", &CapsuleCollider::radius);
  d.field("height", &CapsuleCollider::height);
  d.field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
