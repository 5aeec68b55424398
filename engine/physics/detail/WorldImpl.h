#pragma once
// Inside of the physics world: Bullet objects and the records that tie them to components.
// Only the physics module's sources include this header.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace engine::detail {

inline btVector3 bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 vec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline bool finite(float f) { return std::isfinite(f); }
inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Child poses closer than this (m, or quaternion component) count as unchanged.
inline constexpr float kPoseEpsilon = 1e-5f;

inline int groupOf(int layer) { return static_cast<int>(1u << layer); }
int maskOf(int layer);
inline btTransform makeTransform(Vec3 p, Quat q) { return btTransform(bt(q), bt(p)); }

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { kKindNone = 0, kKindBody = 1, kKindCollider = 2 };

struct BodyRec;
struct WorldImpl;

// Holds rotation about chosen body axes still: one solver row per frozen axis, so contacts and
// the lock are solved together.
class AxisLock : public btTypedConstraint {
 public:
  explicit AxisLock(btRigidBody& body);
  bool axes[3] = {false, false, false};
  int count() const { return axes[0] + axes[1] + axes[2]; }
  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }
};

// Hears its collider's transform change, so each step looks only at colliders that moved.
struct ColliderRec final : TransformWatcher {
  Collider* collider = nullptr;
  WorldImpl* world = nullptr;
  BodyRec* body = nullptr;  // the body whose compound holds it, or which carries the trigger
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> meshData;
  std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
  bool inWorld = false;
  // Settings the shape was built from; a difference means a rebuild.
  ShapeDesc desc;
  Vec3 center{0}, scale{1};
  bool trigger = false;
  int layer = 0;
  float friction = 0, bounciness = 0;
  uint64_t version = ~0ull;
  bool isWheel = false;
  Transform* parentSeen = nullptr;  // a different parent means the body may have changed
  // Behaviours that hear this collider's events (its object's and its body object's), kept
  // until either object's component list changes.
  std::vector<Handle<Behaviour>> listeners;
  size_t listenerStamp = ~size_t(0);
  bool watching = false;  // registered with its transform
  bool moved = false;     // queued in the world's list of moved colliders

  void transformChanged(Transform&) override;
};

// World scale without computing the world matrix when the object is a root.
inline Vec3 worldScaleOf(const Transform& t) { return t.parent() ? t.lossyScale() : t.localScale(); }

// The collider's settings as the world last built them. Its fields are compared each step; its
// world scale only when its transform changed.
void captureSettings(ColliderRec& r);
bool settingsChanged(const ColliderRec& r);
bool scaleChanged(const ColliderRec& r);
btTransform colliderPose(const ColliderRec& r);

struct BodyRec {
  RigidBody* body = nullptr;
  // Shapes of colliders that left the body: the body's shape still points at them until its
  // next rebuild, so queries before that step must find them alive.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::vector<std::unique_ptr<btStridingMeshInterface>> retiredMeshes;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRec*> children;  // in compound child order
  std::vector<ColliderRec*> triggers;  // triggers riding on the body
  std::vector<WheelCollider*> wheels;
  std::unique_ptr<AxisLock> lock;
  bool lockInWorld = false;
  bool inWorld = false;
  bool shapeDirty = true;
  bool massDirty = true;
  Vec3 appliedCom{0};  // centre of mass the Bullet body is built around (object local, scaled)
  Vec3 autoCom{0};     // centre of mass computed from the colliders
  Vec3 autoInertia{1, 1, 1};
  // Settings last pushed into Bullet.
  float mass = -1, drag = -1, angularDrag = -1, sleepThreshold = -1;
  int gravity = -1, kinematic = -1, layer = -1;
  uint32_t constraints = ~0u;
  CollisionDetection ccd = CollisionDetection::Discrete;
  bool ccdSet = false;
  // How we know game code moved the object: for a root object the local pose we last wrote
  // (cheap to compare), otherwise the transform's version after our last write.
  bool rootPose = false;
  Vec3 writtenPosition{0};
  Quat writtenRotation{1, 0, 0, 0};
  uint64_t version = ~0ull;
  std::vector<uint64_t> childVersions;
  bool hasMovePosition = false, hasMoveRotation = false, movedKinematic = false;
  Vec3 movePosition{0};
  Quat moveRotation{1, 0, 0, 0};
  Vec3 preVelocity{0}, preAngular{0};
  uint64_t sleptAtVersion = ~0ull;  // sleep() after a move: the teleport keeps it asleep
};

struct JointRec {
  ConeTwistJoint* joint = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;
  bool inWorld = false;
};

// Which pairs may meet: the layer matrix, no two static objects, no body with its own triggers.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// One overlapping or touching pair of colliders in a step.
struct PairKey {
  uint64_t a, b;  // collider ids, a < b
  auto operator<=>(const PairKey&) const = default;
};
// Pair key -> index, open addressing without per-entry allocation (rebuilt every step).
class PairIndex {
 public:
  static constexpr uint32_t kNone = ~0u;
  void reset(size_t expected);
  // The index stored for the key, inserting `value` when the key is new.
  uint32_t insert(PairKey key, uint32_t value);
  uint32_t find(PairKey key) const;

 private:
  struct Slot {
    PairKey key;
    uint32_t value;
  };
  size_t slotOf(PairKey key) const {
    uint64_t h = (key.a * 0x9E3779B97F4A7C15ull) ^ (key.b + 0x632BE59BD9B4E019ull + (key.a << 6));
    return static_cast<size_t>(h ^ (h >> 29)) & (slots_.size() - 1);
  }
  void grow();
  std::vector<Slot> slots_;
  size_t used_ = 0;
};
struct PairState {
  PairKey key{0, 0};
  Handle<Collider> a, b;
  bool trigger = false;
  bool alive = true;   // false once a collider left the world during dispatch
  uint32_t first = 0;  // contact points (on a's side) in the step's point list
  uint32_t count = 0;
  Vec3 impulse{0};
};

struct WorldImpl {
  explicit WorldImpl(Scene& s);
  ~WorldImpl();

  Scene& scene;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter filter;
  Vec3 gravity{0, -9.81f, 0};
  float lastDt = 0.02f;
  uint64_t layersVersion = 0;

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<ColliderRec*> movedColliders;   // transforms changed since the last sync
  std::vector<ColliderRec*> movingColliders;  // the ones the sync in progress looks at
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<WheelCollider*> wheels;
  std::vector<std::unique_ptr<JointRec>> joints;
  std::vector<PairState> pairs;  // this (then the previous) step's overlaps and contacts
  std::vector<PairState> spare;  // last-but-one step's list, kept for its capacity
  std::vector<ContactPoint> points;
  PairIndex index, prevIndex;
  Collision scratch;                          // reused for every contact callback
  std::vector<PairState>* exiting = nullptr;  // last step's pairs while their exits are sent

  // Registration helpers.
  BodyRec* bodyFor(Collider& c);
  void attachCollider(ColliderRec& r);
  void detachCollider(ColliderRec& r);
  void removeObject(ColliderRec& r);
  void addObject(ColliderRec& r);
  void rebuildBody(BodyRec& b);
  void removeBodyFromWorld(BodyRec& b);
  void addBodyToWorld(BodyRec& b);
  void refreshJoints();
  void dropJointsOf(BodyRec& b);
  void forgetPairs(const Collider& c);

  bool bodyMoved(BodyRec& b) const;
  void recordPose(BodyRec& b);

  void watch(ColliderRec& r);
  void unwatch(ColliderRec& r);

  // Step parts.
  void syncColliders();
  void syncBodies(float dt);
  void pushBodySettings(BodyRec& b, float dt);
  void writeBack();
  void collectEvents();
  void dispatchEvents(std::vector<PairState>& prev);
  const std::vector<Handle<Behaviour>>& listenersOf(ColliderRec& r);

  // Lookups.
  Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
  RigidBody* bodyOf(const btCollisionObject* o) const;
  int layerOf(const btCollisionObject* o, int childIndex) const;

  btTransform bodyPoseFor(const BodyRec& b) const;  // Bullet pose from the object's transform
  // Bullet's ray test, with boxes hit exactly (and faster) by a slab test.
  void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);
  std::unique_ptr<btCollisionShape> makeShape(ColliderRec& r, bool dynamic);
};

inline Collider* WorldImpl::colliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kKindCollider) return static_cast<const ColliderRec*>(o->getUserPointer())->collider;
  if (o->getUserIndex() != kKindBody) return nullptr;
  auto* b = static_cast<const BodyRec*>(o->getUserPointer());
  if (b->children.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
  return b->children[static_cast<size_t>(childIndex)]->collider;
}

}  // namespace engine::detail

namespace engine::detail {
// Bullet's convex ray test is iterative and drifts by centimetres on large boxes; a box hit is
// recomputed exactly (slab test). Returns false when the ray misses the box after all.
bool exactBoxHit(const btCollisionObject* o, const btVector3& from, const btVector3& to, btScalar& fraction,
                 btVector3& normal);
// Runs every wheel of every dynamic body for one step: casts, suspension, tyres, spin.
void solveWheels(WorldImpl& w, float dt);
// Bullet's per-step damping factor for a drag given per second.
float bulletDamping(float drag, float dt);
}  // namespace engine::detail
