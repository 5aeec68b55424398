#pragma once
// Value types shared by bodies, colliders, queries and events.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;
struct WheelSolver;
namespace detail {
struct WorldImpl;
void solveWheels(WorldImpl& world, float dt);
}  // namespace detail

enum class ForceMode {
  Force,           // newtons, spread over the step
  Acceleration,    // m/s^2 whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s at once, whatever the mass
};

enum class CollisionDetection {
  Discrete,
  Continuous,             // swept against static geometry
  ContinuousDynamic,      // swept against everything
  ContinuousSpeculative,  // swept with speculative contacts
};

// Whether a query reports trigger colliders.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// Bits of RigidBody::constraints. Position freezes are in world axes; rotation freezes are about
// the body's own axes (freezing z keeps a yawed body from rolling about its own forward axis).
enum RigidBodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// One query hit. Pointers stay valid until the end of the frame (destruction is deferred).
struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;
  Transform* transform() const;
};

struct ContactPoint {
  Vec3 point{0};
  // Points from the other collider into this one.
  Vec3 normal{0};
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a contact callback receives. Pointers are valid during the callback.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  RigidBody* rigidbody = nullptr;  // the other collider's body, if any
  Collider* thisCollider = nullptr;
  // Velocity of this side minus the other side at the first contact point, taken before the step.
  Vec3 relativeVelocity{0};
  // Total impulse the solver applied this step, along the normals, on this side.
  Vec3 impulse{0};
  std::vector<ContactPoint> contacts;
  Transform* transform() const;
};

}  // namespace engine
