// Ray, line, sphere and box queries against a scene's world.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using detail::bt;
using detail::finite;
using detail::vec;

namespace {
// Casts never reach further than this (m): past it single precision has no useful resolution.
constexpr float kMaxQueryDistance = 1e5f;

// Judges one hit on one collider. A body can carry several colliders on different layers, so
// childIndex says which was struck; a hit that maps to none is refused. For a collider on layer 3,
// mask 0b1000 shifted right by 3 gives 1 and passes, while 0b0100 gives 0.
struct QueryFilter {
  const detail::WorldImpl& world;
  LayerMask mask;
  bool triggers;
  bool accepts(const btCollisionObject* o, int childIndex) const {
    Collider* c = world.colliderOf(o, childIndex);
    if (!c) return false;
    if (c->isTrigger && !triggers) return false;
    return (mask >> c->object().layer()) & 1u;
  }
};

// Bullet puts a compound's child index in m_triangleIndex; without shape info, -1 stands for no
// particular child.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }
}  // namespace

namespace detail {
// Slab test in the box's own space, where the segment is a + t * d with t from 0 to 1. With half
// extents of 1 and a segment from x = -5 to x = 5, it enters at (-1 + 5) / 10 = 0.4 and leaves at
// 0.6. fraction and normal are written only when it returns true.
bool exactBoxHit(const btCollisionObject* o, const btVector3& from, const btVector3& to, btScalar& fraction,
                 btVector3& normal) {
  const btCollisionShape* shape = o->getCollisionShape();
  if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const auto* box = static_cast<const btBoxShape*>(shape);
  btVector3 half = box->getHalfExtentsWithMargin();
  const btTransform& t = o->getWorldTransform();
  btVector3 a = t.invXform(from), b = t.invXform(to), d = b - a;
  float enter = 0, exit = 1;
  int axisHit = -1;
  float sign = 1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing by d[i] would blow up, so the start point alone
    // decides. Between the faces, the axis sets no limit.
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    // s is the side entered: -1 for the low face, +1 when d[i] is negative and the high face comes
    // first. From x = 5 to -5 with half 1, 0.6 and 0.4 are swapped and the normal points to +x.
    float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    float s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    // The last slab entered gives the face hit. enter begins at 0, so a start on or within all
    // three slabs leaves axisHit at -1.
    if (t0 > enter) {
      enter = t0;
      axisHit = i;
      sign = s;
    }
    exit = std::min(exit, t1);
    // Leaving one slab before entering another is a miss. The starting values also drop boxes
    // behind the start (exit below 0) and past the end (enter above 1).
    if (enter > exit) return false;
  }
  if (axisHit < 0) return false;  // starts inside: keep Bullet's answer
  btVector3 n(0, 0, 0);
  n[axisHit] = sign;
  fraction = enter;
  normal = t.getBasis() * n;
  return true;
}

namespace {
// Walks the broadphase along the ray like Bullet's own ray test does, but answers boxes itself.
struct RayVisitor : btBroadphaseRayCallback {
  // The same segment in two forms, points for exactBoxHit and transforms for rayTestSingle, so
  // fractions from both can be compared.
  btVector3 from, to;
  btTransform fromT, toT;
  btCollisionWorld::RayResultCallback& cb;
  RayVisitor(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& c)
      : from(a), to(b), fromT(btQuaternion::getIdentity(), a), toT(btQuaternion::getIdentity(), b), cb(c) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A huge value replaces the division by zero on an axis the ray does not move along.
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (cb.m_closestHitFraction == 0) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
    btScalar fraction = 1;
    btVector3 normal;
    if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // In closest mode each accepted hit lowers m_closestHitFraction, and a farther box must not
      // replace it. When all hits are wanted it stays at 1, so each box struck passes. A ray that
      // starts inside a box gets no hit from it.
      if (exactBoxHit(o, from, to, fraction, normal) && fraction <= cb.m_closestHitFraction) {
        btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
        cb.addSingleResult(r, true);
      }
      return true;
    }
    btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    return true;
  }
};
}  // namespace

void WorldImpl::rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  RayVisitor visitor(from, to, cb);
  broadphase.rayTest(from, to, visitor, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

}  // namespace detail

namespace {

// maxDistance may be infinite, since callers clamp it, but not NaN or negative. A direction no
// longer than 1e-6 is refused without a warning, as it gives no usable heading. The warning's key
// includes what, so each kind of query warns separately.
bool validRay(Vec3 origin, Vec3 dir, float maxDistance, const char* what) {
  if (!finite(origin) || !finite(dir) || std::isnan(maxDistance)) {
    Log::warningOnce(std::string("query-nan:") + what,
                     std::string("Physics.") + what + ": a value that is not finite was given; no hit");
    return false;
  }
  return maxDistance >= 0 && sqrLength(dir) > 1e-12f;
}

// With all set, hits gathers each accepted hit; otherwise it holds at most the nearest so far.
// from and to must be the segment being cast, as points and distances are computed along it.
struct RayCollector : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  bool all;
  btVector3 from, to;
  std::vector<RaycastHit> hits;
  RayCollector(QueryFilter f, bool all_, btVector3 a, btVector3 b) : filter(f), all(all_), from(a), to(b) {}
  // Replaces Bullet's group and mask test, so the collision matrix does not limit queries; the
  // filter judges layers later, per collider.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o && o->getUserIndex() != detail::kKindNone;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = childIndexOf(r.m_localShapeInfo);
    // Returning the fraction unchanged lets the ray pass through a refused hit: an ignored trigger
    // at 0.2 does not hide a wall at 0.6.
    if (!filter.accepts(r.m_collisionObject, child)) return m_closestHitFraction;
    btScalar fraction = r.m_hitFraction;
    btVector3 exactNormal;
    // Looks at the object's whole shape, so a box that is a child of a compound keeps Bullet's
    // fraction and normal.
    if (detail::exactBoxHit(r.m_collisionObject, from, to, fraction, exactNormal)) {
      r.m_hitFraction = fraction;
      r.m_hitNormalLocal = exactNormal;
      normalInWorldSpace = true;
    }
    RaycastHit h;
    h.collider = filter.world.colliderOf(r.m_collisionObject, child);
    h.rigidbody = filter.world.bodyOf(r.m_collisionObject);
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    h.normal = engine::normalized(vec(n));
    h.point = vec(from.lerp(to, r.m_hitFraction));
    h.distance = r.m_hitFraction * (to - from).length();
    m_collisionObject = r.m_collisionObject;
    // The fraction is not lowered, so things behind this hit are still reported. Repeats of one
    // collider are not removed.
    if (all) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    hits.assign(1, h);
    // Shortens the rest of the search: after a hit at 0.25 of a 40 m ray, only the first 10 m
    // matter.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  float length;
  bool found = false;
  RaycastHit hit;
  SweepCollector(QueryFilter f, float len) : filter(f), length(len) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o && o->getUserIndex() != detail::kKindNone;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = childIndexOf(r.m_localShapeInfo);
    if (!filter.accepts(r.m_hitCollisionObject, child)) return m_closestHitFraction;
    // Hits need not arrive in order of distance, so a farther one must not overwrite a nearer one.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit.collider = filter.world.colliderOf(r.m_hitCollisionObject, child);
    hit.rigidbody = filter.world.bodyOf(r.m_hitCollisionObject);
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.normal = engine::normalized(vec(n));
    hit.point = vec(r.m_hitPointLocal);
    // This is how far the centre travelled, not the distance to the point. A 0.5 m sphere cast 20
    // m straight at a wall 10 m ahead stops at fraction 0.475, which is 9.5 m.
    hit.distance = r.m_hitFraction * length;
    found = true;
    return r.m_hitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<Collider*> found;
  OverlapCollector(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o && o != probe && o->getUserIndex() != detail::kKindNone;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Contact tests can also report points that are close but still apart; a positive distance is
    // a gap. Exact touch counts.
    if (cp.getDistance() > 0) return 0;
    // The probe can be on either side of the pair, so the other object and its child index are
    // picked together.
    bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    int child = firstIsProbe ? index1 : index0;
    if (!filter.accepts(other, child)) return 0;
    Collider* c = filter.world.colliderOf(other, child);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

// The probe is a local that is not added to the world, so shape is only needed during this call.
// Bullet's transform expects a unit quaternion, hence the normalizing.
std::vector<Collider*> overlapShape(detail::WorldImpl& w, btCollisionShape& shape, Vec3 center, Quat rotation,
                                    LayerMask mask, bool triggers) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(detail::bt(normalized(rotation)), bt(center)));
  OverlapCollector cb({w, mask, triggers}, &probe);
  w.world.contactTest(&probe, cb);
  // Results follow creation order, so callers see a stable answer.
  std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
  return cb.found;
}
}  // namespace

static bool hitsTriggers(const PhysicsWorld& w, QueryTriggers q) {
  return q == QueryTriggers::Collide || (q == QueryTriggers::UseGlobal && w.queriesHitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
  if (!validRay(origin, direction, maxDistance, "raycast")) return {};
  float len = std::min(maxDistance, kMaxQueryDistance);
  // Normalizing makes maxDistance a length in metres whatever the direction's size: direction (0,
  // 0, 2) with distance 10 ends 10 m away, not 20.
  btVector3 from = bt(origin), to = bt(origin + engine::normalized(direction) * len);
  RayCollector cb({*impl_, mask, hitsTriggers(*this, triggers)}, true, from, to);
  impl_->rayTest(from, to, cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
  return cb.hits;
}

// Leaves hit untouched when it returns false, so callers must check the result before reading it.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
  if (!validRay(origin, direction, maxDistance, "raycast")) return false;
  float len = std::min(maxDistance, kMaxQueryDistance);
  btVector3 from = bt(origin), to = bt(origin + engine::normalized(direction) * len);
  RayCollector cb({*impl_, mask, hitsTriggers(*this, triggers)}, false, from, to);
  impl_->rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  hit = cb.hits.front();
  return true;
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              LayerMask mask, QueryTriggers triggers) {
  // Written as !(radius > 0) so that NaN is refused too.
  if (!validRay(origin, direction, maxDistance, "sphereCast") || !(radius > 0) || !std::isfinite(radius)) return false;
  float len = std::min(maxDistance, kMaxQueryDistance);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), bt(origin));
  btTransform to(btQuaternion::getIdentity(), bt(origin + engine::normalized(direction) * len));
  SweepCollector cb({*impl_, mask, hitsTriggers(*this, triggers)}, len);
  impl_->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.found) return false;
  hit = cb.hit;
  return true;
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                                QueryTriggers triggers) {
  if (!finite(center) || !finite(halfExtents) || !finite(rotation)) {
    Log::warningOnce("query-nan:overlapBox", "Physics.overlapBox: a value that is not finite was given; nothing found");
    return {};
  }
  // Signs are dropped and flat boxes get a little thickness: (-1, 0, 2) becomes (1, 0.0001, 2).
  btBoxShape box(bt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  return overlapShape(*impl_, box, center, rotation, mask, hitsTriggers(*this, triggers));
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  if (!finite(center) || !std::isfinite(radius)) {
    Log::warningOnce("query-nan:overlapSphere",
                     "Physics.overlapSphere: a value that is not finite was given; nothing found");
    return {};
  }
  if (radius <= 0) return {};
  btSphereShape sphere(radius);
  return overlapShape(*impl_, sphere, center, Quat(1, 0, 0, 0), mask, hitsTriggers(*this, triggers));
}

namespace Physics {
// Looked up on each call, so these functions follow a change of active scene.
PhysicsWorld& world() { return activeScene().system<PhysicsWorld>(); }
bool raycast(Vec3 o, Vec3 d, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggers t) {
  return world().raycast(o, d, hit, maxDistance, mask, t);
}
bool raycast(Vec3 o, Vec3 d, float maxDistance, LayerMask mask, QueryTriggers t) {
  RaycastHit hit;
  return world().raycast(o, d, hit, maxDistance, mask, t);
}
std::vector<RaycastHit> raycastAll(Vec3 o, Vec3 d, float maxDistance, LayerMask mask, QueryTriggers t) {
  return world().raycastAll(o, d, maxDistance, mask, t);
}
bool linecast(Vec3 start, Vec3 end, RaycastHit& hit, LayerMask mask, QueryTriggers t) {
  // Passed on only to get raycast's warning and its false result; this comes before the length is
  // computed, which would not be finite either.
  if (!finite(start) || !finite(end)) return world().raycast(start, end, hit, 0, mask, t);
  Vec3 d = end - start;
  float len = length(d);
  if (len <= 0) return false;
  // raycast normalizes d, and len brings the ray back to end. The limits of raycast still apply:
  // points 1e-6 or less apart give no hit, and a line longer than kMaxQueryDistance is cut there.
  return world().raycast(start, d, hit, len, mask, t);
}
bool linecast(Vec3 start, Vec3 end, LayerMask mask, QueryTriggers t) {
  RaycastHit hit;
  return linecast(start, end, hit, mask, t);
}
bool sphereCast(Vec3 o, float r, Vec3 d, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggers t) {
  return world().sphereCast(o, r, d, hit, maxDistance, mask, t);
}
std::vector<Collider*> overlapBox(Vec3 c, Vec3 h, Quat q, LayerMask mask, QueryTriggers t) {
  return world().overlapBox(c, h, q, mask, t);
}
bool checkBox(Vec3 c, Vec3 h, Quat q, LayerMask mask, QueryTriggers t) {
  return !world().overlapBox(c, h, q, mask, t).empty();
}
std::vector<Collider*> overlapSphere(Vec3 c, float r, LayerMask mask, QueryTriggers t) {
  return world().overlapSphere(c, r, mask, t);
}
}  // namespace Physics

}  // namespace engine
