#pragma once
// The physics world of one scene (made with scene.system<PhysicsWorld>(); colliders and bodies
// make it on demand). Each fixed step it pushes game-side changes (moved transforms, changed
// settings) into the simulation, runs the wheels, steps once by the fixed step time, writes
// dynamic bodies' poses back to their transforms and then delivers trigger and contact callbacks
// that compare this step's overlaps and contacts with the previous step's. Callbacks go to every
// behaviour (enabled or not, so a handler can enable itself) of the collider's object and of its
// body's object; a collider that leaves the world (disabled, deactivated, destroyed) reports no exit.

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class RigidBody;
class WheelCollider;
class ConeTwistJoint;

namespace detail {
struct WorldImpl;
}

class PhysicsWorld : public FrameSystem {
 public:
  // A body beyond this distance from the origin (m) is frozen and reported.
  static constexpr float kWorldBound = 1e6f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void physicsStep(float dt) override;

  Vec3 gravity() const;
  void setGravity(Vec3 g);
  // Whether queries report triggers when they do not say.
  bool queriesHitTriggers = true;

  // Queries. A zero direction, a negative distance or a non-finite input finds nothing.
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
               LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                     LayerMask mask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                  LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0),
                                    LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);

  // Pushes transform changes made since the last step into the simulation now (queries after teleports).
  void syncTransforms();

  int bodyCount() const;
  int colliderCount() const;
  // World-space boxes of the colliders no body carries, as the last step placed them: the solid
  // ones (ground, walls, buildings) or the triggers (zones, fall catchers).
  struct StaticBox {
    Vec3 min{0}, max{0};
  };
  std::vector<StaticBox> staticBoxes(bool triggers) const;

  // Registration, called by the components themselves.
  void add(Collider& c);
  void remove(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void add(ConeTwistJoint& j);
  void remove(ConeTwistJoint& j);

  detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::WorldImpl> impl_;
};

// Queries on the active scene's world (made on demand).
namespace Physics {
PhysicsWorld& world();
bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
             LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
bool raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY, LayerMask mask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::UseGlobal);
std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                   LayerMask mask = kDefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::UseGlobal);
bool linecast(Vec3 start, Vec3 end, RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers,
              QueryTriggers triggers = QueryTriggers::UseGlobal);
bool linecast(Vec3 start, Vec3 end, LayerMask mask = kDefaultRaycastLayers,
              QueryTriggers triggers = QueryTriggers::UseGlobal);
bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0),
                                  LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
bool checkBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0), LayerMask mask = kAllLayers,
              QueryTriggers triggers = QueryTriggers::UseGlobal);
std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
}  // namespace Physics

}  // namespace engine
