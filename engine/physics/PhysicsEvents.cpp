// Trigger and contact events: this step's overlaps and contacts, from the narrow phase's
// manifolds, compared with the previous step's.

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {
// A manifold point this close (m) counts as touching; triggers need real overlap.
constexpr float kTouchDistance = 0.01f;

enum EventKind { kEnter = 0, kStay = 1, kExit = 2 };

Vec3 pointVelocity(const BodyRec* b, Vec3 p) {
  if (!b || !b->rb) return Vec3(0);
  Vec3 com = vec(b->rb->getCenterOfMassPosition());
  return b->preVelocity + cross(b->preAngular, p - com);
}

// The objects whose behaviours hear about a collider: its own, and its body's when that differs.
std::vector<SceneObject*> listeners(Collider& c) {
  std::vector<SceneObject*> out{&c.object()};
  if (RigidBody* rb = c.attachedRigidbody())
    if (&rb->object() != &c.object()) out.push_back(&rb->object());
  return out;
}

// Calls f on every behaviour of the objects, re-checking each target after every call, since a
// handler may disable, deactivate or destroy anything.
template <class F>
void deliver(Scene& scene, const std::vector<SceneObject*>& objects, const char* name, F&& f) {
  std::vector<Handle<Behaviour>> targets;
  for (SceneObject* o : objects)
    for (auto& c : o->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
  for (auto& h : targets) {
    Behaviour* b = h.get();
    if (!b || b->object().destroying() || !b->object().activeInHierarchy()) continue;
    scene.guarded(*b, name, [&] { f(*b); });
  }
}
}  // namespace

Collider* WorldImpl::colliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kKindCollider) return static_cast<const ColliderRec*>(o->getUserPointer())->collider;
  if (o->getUserIndex() != kKindBody) return nullptr;
  auto* b = static_cast<const BodyRec*>(o->getUserPointer());
  if (b->children.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
  return b->children[static_cast<size_t>(childIndex)]->collider;
}

RigidBody* WorldImpl::bodyOf(const btCollisionObject* o) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kKindBody) return static_cast<const BodyRec*>(o->getUserPointer())->body;
  if (o->getUserIndex() == kKindCollider) {
    auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
    return r->body ? r->body->body : nullptr;
  }
  return nullptr;
}

int WorldImpl::layerOf(const btCollisionObject* o, int childIndex) const {
  Collider* c = colliderOf(o, childIndex);
  return c ? c->object().layer() : 0;
}

void WorldImpl::collectEvents() {
  std::map<PairKey, PairState> now;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = colliderOf(o0, pt.m_index0);
      Collider* c1 = colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->isTrigger || c1->isTrigger;
      if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      bool swap = c1->id() < c0->id();
      PairKey key{swap ? c1->id() : c0->id(), swap ? c0->id() : c1->id()};
      auto [it, fresh] = now.try_emplace(key);
      PairState& s = it->second;
      if (fresh) {
        s.a = swap ? c1 : c0;
        s.b = swap ? c0 : c1;
        s.trigger = trigger;
      }
      if (trigger) continue;
      // Bullet's normal points from body 1 to body 0; ours point into the side that receives it.
      Vec3 normal = vec(pt.m_normalWorldOnB);
      if (swap) normal = -normal;
      ContactPoint cp;
      cp.point = swap ? vec(pt.getPositionWorldOnA()) : vec(pt.getPositionWorldOnB());
      cp.normal = normal;
      cp.separation = pt.getDistance();
      cp.thisCollider = s.a.get();
      cp.otherCollider = s.b.get();
      s.points.push_back(cp);
      s.impulse += normal * pt.getAppliedImpulse();
    }
  }

  std::vector<std::pair<PairState, int>> events;
  for (auto& [key, s] : now) events.emplace_back(s, pairs.count(key) ? kStay : kEnter);
  for (auto& [key, s] : pairs)
    if (!now.count(key) && s.a && s.b) events.emplace_back(s, kExit);
  // Handlers that disable colliders take them out of this set, so no exit follows next step.
  pairs = std::move(now);
  for (auto& [key, s] : pairs) s.points.clear();
  dispatchEvents(events);
}

void WorldImpl::dispatchEvents(std::vector<std::pair<PairState, int>>& events) {
  static constexpr const char* kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
  static constexpr const char* kContactNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  for (auto& [s, kind] : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? s.a.get() : s.b.get();
      Collider* other = side == 0 ? s.b.get() : s.a.get();
      if (!self || !other) break;
      if (s.trigger) {
        deliver(scene, listeners(*self), kTriggerNames[kind], [&](Behaviour& b) {
          Collider* o = side == 0 ? s.b.get() : s.a.get();
          if (!o) return;
          if (kind == kEnter) b.OnTriggerEnter(*o);
          else if (kind == kStay) b.OnTriggerStay(*o);
          else b.OnTriggerExit(*o);
        });
        continue;
      }
      Collision c;
      c.collider = other;
      c.rigidbody = other->attachedRigidbody();
      c.thisCollider = self;
      c.impulse = side == 0 ? s.impulse : -s.impulse;
      c.contacts = s.points;
      if (side == 1)
        for (auto& p : c.contacts) {
          p.normal = -p.normal;
          std::swap(p.thisCollider, p.otherCollider);
        }
      Vec3 at = c.contacts.empty() ? self->transform().position() : c.contacts.front().point;
      BodyRec* selfBody = self->rec_ ? self->rec_->body : nullptr;
      BodyRec* otherBody = other->rec_ ? other->rec_->body : nullptr;
      c.relativeVelocity = pointVelocity(selfBody, at) - pointVelocity(otherBody, at);
      deliver(scene, listeners(*self), kContactNames[kind], [&](Behaviour& b) {
        if (!s.a || !s.b) return;
        if (kind == kEnter) b.OnCollisionEnter(c);
        else if (kind == kStay) b.OnCollisionStay(c);
        else b.OnCollisionExit(c);
      });
    }
  }
}

}  // namespace engine::detail
