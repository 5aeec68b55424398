#pragma once
// Colliders: the shapes a scene object takes part in physics with. A collider under a rigid body
// (on its object or a descendant) is part of that body's compound shape; a collider without a
// body is static. Triggers report overlaps and never push. Colliders join the scene's physics
// world in OnEnable and leave it in OnDisable (deactivation, disabling, destruction) without
// reporting exits. Their settings may change at any time; the world picks changes up at the next step.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct TriangleMesh;
class PhysicsWorld;
namespace detail {
struct ColliderRec;
}

// The geometry a collider asks the world for, in the collider's own unscaled units.
struct ShapeDesc {
  enum class Kind { None, Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::None;
  Vec3 size{0};       // box: full extents
  float radius = 0;   // sphere, capsule
  float height = 0;   // capsule: full height including the caps
  int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const TriangleMesh> mesh;
  bool convex = false;
  bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  // Offset of the shape in the object's local space.
  Vec3 center{0};
  // Surface: sliding friction and restitution (0 dead, 1 fully elastic).
  float friction = 0.6f;
  float bounciness = 0;

  // The body this collider is part of, or nullptr for a static collider.
  RigidBody* attachedRigidbody() const;
  virtual ShapeDesc shapeDesc() const = 0;
  // Whether shapeDesc() would equal `d`, without building one (the world asks every step).
  virtual bool hasShape(const ShapeDesc& d) const { return shapeDesc() == d; }

  void OnEnable() override;
  void OnDisable() override;
  static void describe(Describer<Collider>& d);

 protected:
  Collider() = default;
  Collider(const Collider& o)
      : Behaviour(o), isTrigger(o.isTrigger), center(o.center), friction(o.friction), bounciness(o.bounciness) {}

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  friend struct WheelSolver;
  friend void detail::solveWheels(detail::WorldImpl&, float);
  detail::ColliderRec* rec_ = nullptr;  // set while the collider is in a world
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  ShapeDesc shapeDesc() const override;
  bool hasShape(const ShapeDesc& d) const override;
  static void describe(Describer<BoxCollider>& d);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeDesc shapeDesc() const override;
  bool hasShape(const ShapeDesc& d) const override;
  static void describe(Describer<SphereCollider>& d);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // 0 x, 1 y, 2 z
  ShapeDesc shapeDesc() const override;
  static void describe(Describer<CapsuleCollider>& d);
};

}  // namespace engine
