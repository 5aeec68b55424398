/*
 * Keeps a Bullet dynamics world in step with a scene's colliders, rigid bodies and cone twist
 * joints. Adding a component creates a record that the world owns and the component points to
 * through rec_. physicsStep pushes changed settings and poses into Bullet, colliders before
 * bodies, then simulates, writes poses and velocities back, and collects events last. Transform
 * versions and last written poses separate moves made by the game from those made by the write
 * back. syncTransforms does only the push, so queries can see moves made since the last step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>

#include <algorithm>

#include "engine/core/DrawnPoses.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace detail {

namespace {
// Moving a kinematic body further than this in one step by its transform is a teleport, not a sweep.
constexpr float kKinematicSweepLimit = 1.0f;

// The user pointer is untyped; the user index says which record it holds, so it must be checked
// before the cast.
const ColliderRec* colliderRecOf(const btCollisionObject* o) {
  return o->getUserIndex() == kKindCollider ? static_cast<const ColliderRec*>(o->getUserPointer()) : nullptr;
}
// A collider with an object of its own can still ride a body. Resolving it to that body lets
// PairFilter treat the two as one thing.
const BodyRec* bodyRecOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kKindBody) return static_cast<const BodyRec*>(o->getUserPointer());
  if (const ColliderRec* c = colliderRecOf(o)) return c->body;
  return nullptr;
}
bool isTriggerObject(const btCollisionObject* o) {
  const ColliderRec* c = colliderRecOf(o);
  return c && c->trigger;
}
}  // namespace

// Decides whether two objects may form a pair at all. Groups and masks must agree in both
// directions, and parts of one body do not meet each other.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  if (!oa || !ob) return true;
  const BodyRec* ba = bodyRecOf(oa);
  const BodyRec* bb = bodyRecOf(ob);
  if (ba && ba == bb) return false;
  bool ta = isTriggerObject(oa), tb = isTriggerObject(ob);
  // Group 0 means no group, so two bodies at 0 still collide. Triggers ignore this setting.
  if (ba && bb && !ta && !tb && ba->body->noCollisionGroup != 0 &&
      ba->body->noCollisionGroup == bb->body->noCollisionGroup)
    return false;
  // Nothing happens between two things that never move by themselves, unless a trigger rides a body.
  bool movesA = (ba != nullptr) && (ta || !oa->isStaticObject());
  // A trigger's object may be static in Bullet's eyes yet carried along by its body, so it counts
  // as moving. A trigger on a body therefore pairs with a static wall, while a trigger without a
  // body does not.
  bool movesB = (bb != nullptr) && (tb || !ob->isStaticObject());
  if (!movesA && !movesB) return false;
  if (!ta && !tb && oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject()) return false;
  return true;
}

// --- WorldImpl: lifetime, registration, step ------------------------------------------------------------------

WorldImpl::WorldImpl(Scene& s) : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  world.setGravity(bt(gravity));
  // Only what is awake has its bounds recomputed each step; whatever we move we update ourselves.
  world.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  btGImpactCollisionAlgorithm::registerAlgorithm(&dispatcher);
  layersVersion = Layers::instance().version();
}

// Constraints leave the world before the bodies they refer to. Clearing rec_ on bodies and
// colliders keeps those that outlive this world from pointing at freed records.
WorldImpl::~WorldImpl() {
  for (auto& j : joints)
    if (j->inWorld) world.removeConstraint(j->constraint.get());
  for (auto& b : bodies) {
    if (b->lockInWorld) world.removeConstraint(b->lock.get());
    if (b->inWorld) world.removeRigidBody(b->rb.get());
    b->body->rec_ = nullptr;
  }
  for (auto& c : colliders) {
    if (c->inWorld) world.removeCollisionObject(c->object.get());
    unwatch(*c);
    c->collider->rec_ = nullptr;
  }
}

// Called when the watched transform changes. The moved flag keeps a record from being queued
// twice; syncColliders and unwatch clear it.
void ColliderRec::transformChanged(Transform&) {
  if (moved) return;
  moved = true;
  world->movedColliders.push_back(this);
}

void WorldImpl::watch(ColliderRec& r) {
  if (r.watching || r.isWheel) return;
  r.collider->transform().watch(r);
  r.watching = true;
  // Looked at in the next sync: it may have moved before it was watched.
  r.transformChanged(r.collider->transform());
}

void WorldImpl::unwatch(ColliderRec& r) {
  if (r.watching) r.collider->transform().unwatch(r);
  r.watching = false;
  // The list holds raw pointers, so a record still queued when it is freed would be read by the
  // next sync.
  if (r.moved)
    movedColliders.erase(std::remove(movedColliders.begin(), movedColliders.end(), &r), movedColliders.end());
  r.moved = false;
}

// Null when there is no body above the collider or when that body is not registered yet;
// add(RigidBody&) picks up such colliders later.
BodyRec* WorldImpl::bodyFor(Collider& c) {
  RigidBody* rb = c.getComponentInParent<RigidBody>();
  return rb ? rb->rec_ : nullptr;
}

// Bullet places a body at its centre of mass, not at the object's origin. With the object at (0,
// 1, 0), unrotated, and a centre of mass at (0, 0.5, 0), the pose is at (0, 1.5, 0). writeBack
// does the reverse.
btTransform WorldImpl::bodyPoseFor(const BodyRec& b) const {
  Transform& t = b.body->transform();
  Quat q = t.rotation();
  return makeTransform(t.position() + q * b.appliedCom, q);
}

void WorldImpl::forgetPairs(const Collider& c) {
  // Marked, not erased: a dispatch in progress walks this list.
  for (auto& p : pairs)
    if (p.a.get() == &c || p.b.get() == &c) p.alive = false;
  if (exiting)
    for (auto& p : *exiting)
      if (p.a.get() == &c || p.b.get() == &c) p.alive = false;
}

// --- step --------------------------------------------------------------------------

void WorldImpl::syncColliders() {
  // Designer fields can change without telling anyone: a flat compare of each collider's.
  for (auto& up : colliders) {
    ColliderRec& r = *up;
    if (r.isWheel || !settingsChanged(r)) continue;
    detachCollider(r);
    attachCollider(r);
  }
  // Poses, parents and scales only of the colliders whose transforms changed.
  // What changes from here on waits for the next sync (the two lists take turns).
  std::vector<ColliderRec*>& due = movingColliders;
  // Swapping means the loop does not walk the vector that transformChanged appends to, and both
  // buffers keep their storage.
  due.clear();
  due.swap(movedColliders);
  for (ColliderRec* rp : due) {
    ColliderRec& r = *rp;
    r.moved = false;
    bool reparented = r.collider->transform().parent() != r.parentSeen;
    if (reparented && bodyFor(*r.collider) == r.body) {
      r.parentSeen = r.collider->transform().parent();
      reparented = false;
      // Still the same body, so no new shape is needed. The impossible version makes syncBodies
      // treat each child as moved and work out its place in the body again.
      if (r.body) r.body->childVersions.assign(r.body->children.size(), ~0ull);
    }
    if (reparented || scaleChanged(r)) {
      detachCollider(r);
      attachCollider(r);
      continue;
    }
    // Only colliders with a collision object of their own are posed here; the others are part of a
    // body's shape and are handled in syncBodies.
    if (r.object) {
      uint64_t v = r.collider->transform().version();
      if (v != r.version) {
        r.object->setWorldTransform(colliderPose(r));
        if (r.inWorld) world.updateSingleAabb(r.object.get());
        r.version = v;
      }
    }
  }
}

// Brings each body up to date in a fixed order: shape, settings, child poses, the body's own
// transform, then requested moves. Rebuilding comes first because the rest needs b.rb to exist.
void WorldImpl::syncBodies(float dt) {
  for (auto& up : bodies) {
    BodyRec& b = *up;
    RigidBody& body = *b.body;
    if (b.shapeDirty || !b.rb) rebuildBody(b);
    pushBodySettings(b, dt);
    if (body.outOfBounds_) continue;
    btRigidBody& rb = *b.rb;
    Transform& t = body.transform();
    bool moved = bodyMoved(b);
    bool childMoved = false;
    for (size_t i = 0; i < b.children.size(); ++i) {
      Transform& ct = b.children[i]->collider->transform();
      // childVersions runs parallel to children. A collider on the body's own object moves with it
      // and is skipped.
      if (&ct != &t && ct.version() != b.childVersions[i]) childMoved = true;
    }
    if (childMoved && !b.compound && !b.children.empty()) {
      // A lone collider that moved off the centre of mass needs a compound: build again.
      ColliderRec& r = *b.children[0];
      Transform& ct = r.collider->transform();
      Quat inv = engine::inverse(t.rotation());
      // Offset of the collider's centre from the centre of mass, in body space. For a body at (0,
      // 2, 0), unrotated, with no offset, a collider centred at (0, 2.5, 0) gives (0, 0.5, 0),
      // which a bare shape cannot express.
      Vec3 rel = inv * (ct.transformPoint(r.center) - t.position()) - b.appliedCom;
      if (length(rel) > kPoseEpsilon || engine::angle(normalized(inv * ct.rotation()), Quat(1, 0, 0, 0)) > 0.01f) {
        rebuildBody(b);
      } else {
        b.childVersions[0] = ct.version();
      }
    } else if (childMoved && b.compound) {
      // Children may have moved relative to the body: refresh their poses in the compound.
      Quat inv = engine::inverse(t.rotation());
      bool changed = false;
      for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderRec& r = *b.children[i];
        Transform& ct = r.collider->transform();
        Vec3 rel = inv * (ct.transformPoint(r.center) - t.position()) - b.appliedCom;
        Quat relRot = normalized(inv * ct.rotation());
        const btTransform& cur = b.compound->getChildTransform(static_cast<int>(i));
        if (glm::length(vec(cur.getOrigin()) - rel) > kPoseEpsilon ||
            engine::angle(quat(cur.getRotation()), relRot) > 0.01f) {
          // The false puts off the compound's bounds, which are computed once after the loop.
          b.compound->updateChildTransform(static_cast<int>(i), makeTransform(rel, relRot), false);
          changed = true;
        }
        b.childVersions[i] = ct.version();
      }
      if (changed) {
        b.compound->recalculateLocalAabb();
        if (b.inWorld) world.updateSingleAabb(&rb);
      }
    }
    if (moved) {
      uint64_t v = t.version();
      btTransform pose = bodyPoseFor(b);
      if (!finite(vec(pose.getOrigin())) || !finite(quat(pose.getRotation()))) {
        Log::warningOnce("rb-nan-pose:" + std::to_string(body.id()),
                         "RigidBody on '" + body.name() + "': its transform is not finite; the move is ignored");
      } else {
        float jump = (pose.getOrigin() - rb.getWorldTransform().getOrigin()).length();
        rb.setWorldTransform(pose);
        // Bullet derives a kinematic body's velocity from the gap between its interpolation pose
        // and its world pose. A 0.3 m move keeps the gap and so pushes things at 15 m/s when dt is
        // 0.02; a 5 m jump closes it and gives no velocity.
        if (!body.isKinematic || jump > kKinematicSweepLimit) rb.setInterpolationWorldTransform(pose);
        // A sleeping body whose transform is still at the version in sleptAtVersion stays asleep
        // and only gets new bounds; another move wakes it.
        if (b.sleptAtVersion == v && rb.getActivationState() == ISLAND_SLEEPING) {
          if (b.inWorld) world.updateSingleAabb(&rb);
        } else {
          rb.activate(true);
        }
      }
      // Recorded even when the pose was refused, so the same bad transform is not handled again
      // until it changes.
      recordPose(b);
    }
    if (b.hasMovePosition || b.hasMoveRotation) {
      btTransform cur = rb.getWorldTransform();
      Quat q = b.hasMoveRotation ? b.moveRotation : quat(cur.getRotation());
      // Runs after the transform's own move and so overrides it. movePosition is the object's
      // origin, hence the centre of mass offset, turned by the new rotation.
      Vec3 p = b.hasMovePosition ? b.movePosition + q * b.appliedCom : vec(cur.getOrigin());
      btTransform target = makeTransform(p, q);
      rb.setWorldTransform(target);
      if (!body.isKinematic) rb.setInterpolationWorldTransform(target);
      b.movedKinematic = body.isKinematic;
      rb.activate(true);
      b.hasMovePosition = b.hasMoveRotation = false;
    }
    // Kept because the solver is about to change them, and contact events report velocities from
    // before the step.
    b.preVelocity = vec(rb.getLinearVelocity());
    b.preAngular = vec(rb.getAngularVelocity());
  }
}

void WorldImpl::writeBack() {
  // Parents first: a body under another body's object is placed after its parent moved.
  std::vector<std::pair<int, BodyRec*>> order;
  order.reserve(bodies.size());
  bool nested = false;
  for (auto& up : bodies) {
    int depth = 0;
    for (Transform* t = up->body->transform().parent(); t; t = t->parent()) ++depth;
    nested |= depth > 0;
    order.emplace_back(depth, up.get());
  }
  // Fewer ancestors first. Writing a child before its parent would let the parent's move drag the
  // child off its simulated pose.
  if (nested) std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [depth, bp] : order) {
    BodyRec& b = *bp;
    RigidBody& body = *b.body;
    btRigidBody& rb = *b.rb;
    if (body.outOfBounds_) continue;
    const btTransform& pose = rb.getWorldTransform();
    Vec3 p = vec(pose.getOrigin());
    Quat q = quat(pose.getRotation());
    Vec3 v = vec(rb.getLinearVelocity());
    Vec3 w = vec(rb.getAngularVelocity());
    bool dropped = rb.getActivationState() == DISABLE_SIMULATION;
    // Bullet itself sets DISABLE_SIMULATION on a body whose bounds overflow. The distance test
    // looks one step ahead: at 50 m/s and a 0.02 s step it adds 1 m in the direction of travel.
    if (dropped || !finite(p) || !finite(q) || !finite(v) || !finite(w) ||
        glm::length(p + v * lastDt) > PhysicsWorld::kWorldBound) {
      // Freeze where it was last good rather than let it poison the world.
      body.outOfBounds_ = true;
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      rb.clearForces();
      rb.forceActivationState(DISABLE_SIMULATION);
      // The transform has not been written this step, so it still holds the pose from before the
      // failure.
      btTransform last = bodyPoseFor(b);
      if (finite(vec(last.getOrigin()))) {
        rb.setWorldTransform(last);
        rb.setInterpolationWorldTransform(last);
      }
      body.velocity_ = body.angularVelocity_ = Vec3(0);
      Log::warning("RigidBody on '" + body.name() + "' left the world bounds and was frozen");
      continue;
    }
    body.velocity_ = v;
    body.angularVelocity_ = w;
    body.sleeping_ = rb.getActivationState() == ISLAND_SLEEPING;
    // Sleeping bodies are not rewritten, which leaves their transform versions alone. A kinematic
    // body is written only after a requested move, as otherwise its transform is the source of the
    // pose.
    if ((!body.isKinematic && !body.sleeping_) || b.movedKinematic) {
      b.movedKinematic = false;
      Transform& t = body.transform();
      t.setPositionAndRotation(p - q * b.appliedCom, q);
    }
  }
  // Versions after every write: moving a parent also moves (re-versions) its children.
  for (auto& up : bodies) {
    BodyRec& b = *up;
    recordPose(b);
    Transform& t = b.body->transform();
    for (size_t i = 0; i < b.children.size(); ++i) {
      Transform& ct = b.children[i]->collider->transform();
      if (&ct != &t) b.childVersions[i] = ct.version();
    }
  }
}

// A root body is compared by value, so a change of scale or a move undone before the sync does not
// count. Under a parent the version is used, which also changes when an ancestor moves.
bool WorldImpl::bodyMoved(BodyRec& b) const {
  const Transform& t = b.body->transform();
  if (b.rootPose && !t.parent())
    return t.localPosition() != b.writtenPosition || t.localRotation() != b.writtenRotation;
  return t.version() != b.version;
}

// Must follow each pose write made by physics; otherwise bodyMoved takes the simulation's own
// result for a move by the game.
void WorldImpl::recordPose(BodyRec& b) {
  Transform& t = b.body->transform();
  b.rootPose = !t.parent();
  if (b.rootPose) {
    b.writtenPosition = t.localPosition();
    b.writtenRotation = t.localRotation();
  } else {
    b.version = t.version();
  }
}

}  // namespace detail

// --- PhysicsWorld ------------------------------------------------------------------

using detail::BodyRec;
using detail::ColliderRec;
using detail::JointRec;

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<detail::WorldImpl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(Vec3 g) {
  if (!detail::finite(g)) {
    Log::warningOnce("gravity-nan", "PhysicsWorld: gravity must be finite; ignored");
    return;
  }
  impl_->gravity = g;
  impl_->world.setGravity(detail::bt(g));
  for (auto& b : impl_->bodies) b->gravity = -1;
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

// Returns either solid colliders or triggers, not both, and skips those on a body. Bounds are
// aligned to world axes: a 2 m cube turned 45 degrees about y comes out about 2.83 m wide.
std::vector<PhysicsWorld::StaticBox> PhysicsWorld::staticBoxes(bool triggers) const {
  std::vector<StaticBox> out;
  for (auto& r : impl_->colliders) {
    if (r->body || r->trigger != triggers || !r->inWorld || !r->object) continue;
    btVector3 lo, hi;
    r->object->getCollisionShape()->getAabb(r->object->getWorldTransform(), lo, hi);
    out.push_back({detail::vec(lo), detail::vec(hi)});
  }
  return out;
}

// A second add of the same collider does nothing. The record's address stays valid when the vector
// grows, because the vector holds owning pointers.
void PhysicsWorld::add(Collider& c) {
  if (c.rec_) return;
  auto r = std::make_unique<ColliderRec>();
  r->collider = &c;
  r->world = impl_.get();
  c.rec_ = r.get();
  impl_->attachCollider(*r);
  impl_->watch(*r);
  impl_->colliders.push_back(std::move(r));
}

void PhysicsWorld::remove(Collider& c) {
  if (!c.rec_) return;
  ColliderRec* r = c.rec_;
  BodyRec* body = r->body;
  impl_->detachCollider(*r);
  impl_->unwatch(*r);
  // The body's shape still points at this collider's shape, which goes with its record: build
  // it again now, so no query before the next step meets the freed shape.
  if (body && body->shapeDirty && body->rb) impl_->rebuildBody(*body);
  impl_->forgetPairs(c);
  c.rec_ = nullptr;
  auto& v = impl_->colliders;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == r; }), v.end());
}

void PhysicsWorld::add(RigidBody& body) {
  if (body.rec_) return;
  auto rec = std::make_unique<BodyRec>();
  rec->body = &body;
  body.rec_ = rec.get();
  BodyRec& b = *rec;
  impl_->bodies.push_back(std::move(rec));
  // Colliders already in the world below this body now belong to it.
  for (auto& c : impl_->colliders)
    if (impl_->bodyFor(*c->collider) == &b && c->body != &b) {
      // Detached first because the collider may be in the world on its own or be part of another
      // body's shape.
      impl_->detachCollider(*c);
      impl_->attachCollider(*c);
    }
  impl_->rebuildBody(b);
  impl_->recordPose(b);
}

// Constraints go before the Bullet body they refer to. The last velocities are copied out so the
// component still has them once its record is gone.
void PhysicsWorld::remove(RigidBody& body) {
  if (!body.rec_) return;
  BodyRec* b = body.rec_;
  impl_->dropJointsOf(*b);
  if (b->lockInWorld) impl_->world.removeConstraint(b->lock.get());
  b->lockInWorld = false;
  impl_->removeBodyFromWorld(*b);
  body.velocity_ = detail::vec(b->rb->getLinearVelocity());
  body.angularVelocity_ = detail::vec(b->rb->getAngularVelocity());
  body.rec_ = nullptr;
  // Its colliders become static or join a body further up.
  std::vector<ColliderRec*> orphans;
  for (auto& c : impl_->colliders)
    if (c->body == b) orphans.push_back(c.get());
  // The orphans are detached while the record still exists and attached only after it is freed;
  // rec_ is already null, so bodyFor cannot hand it out again.
  for (ColliderRec* c : orphans) impl_->detachCollider(*c);
  auto& v = impl_->bodies;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == b; }), v.end());
  for (ColliderRec* c : orphans) impl_->attachCollider(*c);
}

void PhysicsWorld::add(ConeTwistJoint& j) {
  if (j.rec_) return;
  auto rec = std::make_unique<JointRec>();
  rec->joint = &j;
  j.rec_ = rec.get();
  // Built at the next step, so builders can set the joint's fields after adding it.
  impl_->joints.push_back(std::move(rec));
}

void PhysicsWorld::remove(ConeTwistJoint& j) {
  if (!j.rec_) return;
  JointRec* r = j.rec_;
  if (r->inWorld) impl_->world.removeConstraint(r->constraint.get());
  j.rec_ = nullptr;
  auto& v = impl_->joints;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == r; }), v.end());
}

// Colliders come first, since syncing them can mark child poses that syncBodies then refreshes.
// Nothing is simulated, so the step length used is the last one.
void PhysicsWorld::syncTransforms() {
  impl_->syncColliders();
  impl_->syncBodies(impl_->lastDt);
}

void PhysicsWorld::physicsStep(float dt) {
  detail::WorldImpl& w = *impl_;
  // The negated test also refuses NaN.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (Layers::instance().version() != w.layersVersion) {
    // The matrix changed: every object is filtered again.
    w.layersVersion = Layers::instance().version();
    for (auto& b : w.bodies)
      if (b->inWorld) {
        // Bullet fixes an object's group and mask when it is added, so new ones need a removal and
        // another add.
        w.removeBodyFromWorld(*b);
        w.addBodyToWorld(*b);
      }
    for (auto& c : w.colliders)
      if (c->inWorld) {
        w.world.removeCollisionObject(c->object.get());
        w.world.addCollisionObject(c->object.get(), detail::groupOf(c->layer), detail::maskOf(c->layer));
      }
  }
  w.syncColliders();
  w.syncBodies(dt);
  w.lastDt = dt;
  // Runs after syncBodies, which has built the Bullet bodies that constraints attach to.
  w.refreshJoints();
  detail::solveWheels(w, dt);
  // With 0 substeps Bullet takes a single step of exactly dt, with no leftover time carried to the
  // next call.
  w.world.stepSimulation(dt, 0, dt);
  w.writeBack();
  // Poses as the step left them, before contact handlers may teleport anything.
  if (DrawnPoses* poses = w.scene.findSystem<DrawnPoses>()) poses->recordStep();
  w.collectEvents();
}

}  // namespace engine
