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

// The values also index the callback name tables in dispatchEvents, so the order must match.
enum EventKind { kEnter = 0, kStay = 1, kExit = 2 };

// Velocity of the body's point at p, from the stored preVelocity and preAngular and not from
// Bullet's current values. A missing body counts as at rest.
Vec3 pointVelocity(const BodyRec* b, Vec3 p) {
  if (!b || !b->rb) return Vec3(0);
  Vec3 com = vec(b->rb->getCenterOfMassPosition());
  return b->preVelocity + cross(b->preAngular, p - com);
}

// Calls f on each listener, re-checking every target after every call, since a handler may
// disable, deactivate or destroy anything.
template <class F>
void deliver(Scene& scene, const std::vector<Handle<Behaviour>>& targets, const char* name, F&& f) {
  for (size_t i = 0; i < targets.size(); ++i) {
    Behaviour* b = targets[i].get();
    if (!b || b->object().destroying() || !b->object().activeInHierarchy()) continue;
    scene.guarded(*b, name, [&] { f(*b); });
  }
}

// Combines the component counts of the collider's object and its body's object, so that adding to
// either changes the stamp: counts 3 and 4 give 3 * 131 + 4 + 1 = 398.
size_t componentStamp(const ColliderRec& r) {
  size_t stamp = r.collider->object().components().size();
  if (r.body) stamp = stamp * 131 + r.body->body->object().components().size() + 1;
  return stamp;
}
}  // namespace

// Empties the table and sizes it to a power of two, at least twice the expected entries: 20 gives
// 64. The power of two lets probing wrap with a bit mask.
void PairIndex::reset(size_t expected) {
  size_t want = 16;
  while (want < expected * 2) want <<= 1;
  if (slots_.size() != want)
    slots_.assign(want, Slot{{0, 0}, kNone});
  else
    std::fill(slots_.begin(), slots_.end(), Slot{{0, 0}, kNone});
  used_ = 0;
}

// Returns the value already stored when the key is present, leaving it unchanged, so a caller sees
// a duplicate by getting back something other than its own value. kNone marks empty slots and must
// not be stored.
uint32_t PairIndex::insert(PairKey key, uint32_t value) {
  // Kept at most half full, so a probe always reaches an empty slot and the loops here and in find
  // end.
  if (slots_.empty() || (used_ + 1) * 2 > slots_.size()) grow();
  for (size_t i = slotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& s = slots_[i];
    if (s.value == kNone) {
      s = {key, value};
      ++used_;
      return value;
    }
    if (s.key == key) return s.value;
  }
}

uint32_t PairIndex::find(PairKey key) const {
  if (slots_.empty()) return kNone;
  for (size_t i = slotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& s = slots_[i];
    if (s.value == kNone) return kNone;
    if (s.key == key) return s.value;
  }
}

// Inserts each entry anew, since probing wraps at the new size and old positions no longer hold.
void PairIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{{0, 0}, kNone});
  used_ = 0;
  for (const Slot& s : old)
    if (s.value != kNone) insert(s.key, s.value);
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

// Returns the cached list while the stamp is unchanged. Colliders are left out although they can
// be Behaviours themselves.
const std::vector<Handle<Behaviour>>& WorldImpl::listenersOf(ColliderRec& r) {
  Collider& c = *r.collider;
  size_t stamp = componentStamp(r);
  if (stamp == r.listenerStamp) return r.listeners;
  r.listeners.clear();
  // The collider's object hears, and so does its body's object when that is another one.
  std::vector<SceneObject*> objects{&c.object()};
  if (RigidBody* rb = c.attachedRigidbody())
    if (&rb->object() != &c.object()) objects.push_back(&rb->object());
  for (SceneObject* o : objects)
    for (auto& comp : o->components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !dynamic_cast<Collider*>(b)) r.listeners.emplace_back(b);
  r.listenerStamp = stamp;
  return r.listeners;
}

// Turns the manifolds into one PairState per touching collider pair, with its contact points in
// one run of points, then sends events against the previous step's pairs and drops those that
// ended meanwhile. The vectors change roles from step to step to reuse their memory.
void WorldImpl::collectEvents() {
  std::vector<PairState> now = std::move(spare);
  now.clear();
  points.clear();
  // Last step's index must be kept before the reset, because its values are positions in the old
  // pairs, which become prev below.
  std::swap(index, prevIndex);
  index.reset(pairs.size() + 16);
  struct Found {
    PairKey key;
    Collider* a;
    Collider* b;
    bool trigger;
    bool swap;
    int point;
  };
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int contacts = m->getNumContacts();
    if (contacts == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // A manifold holds at most four points; a collider pair only ever meets in one manifold.
    Found found[4];
    int count = 0;
    for (int k = 0; k < contacts && count < 4; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = colliderOf(o0, pt.m_index0);
      Collider* c1 = colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->isTrigger || c1->isTrigger;
      if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      // Ordering by id gives a pair one key whichever body Bullet lists first: ids (7, 3) and (3,
      // 7) both become (3, 7).
      bool swap = c1->id() < c0->id();
      found[count++] = {
          {swap ? c1->id() : c0->id(), swap ? c0->id() : c1->id()}, swap ? c1 : c0, swap ? c0 : c1, trigger, swap, k};
    }
    // At most four entries: sorted in place by insertion.
    for (int a = 1; a < count; ++a)
      for (int b = a; b > 0 && found[b].key < found[b - 1].key; --b) std::swap(found[b], found[b - 1]);
    for (int k = 0; k < count; ++k) {
      const Found& f = found[k];
      if (k == 0 || !(found[k - 1].key == f.key)) {
        uint32_t at = static_cast<uint32_t>(now.size());
        // Another manifold already recorded this pair, so it gets no second entry and no second
        // event.
        if (index.insert(f.key, at) != at) continue;
        PairState& s = now.emplace_back();
        s.key = f.key;
        s.a = f.a;
        s.b = f.b;
        s.trigger = f.trigger;
        s.first = static_cast<uint32_t>(points.size());
      }
      PairState& s = now.back();
      // Triggers keep no points. The key test stops points of a skipped duplicate from being added
      // to a different pair.
      if (s.trigger || !(s.key == f.key)) continue;
      const btManifoldPoint& pt = m->getContactPoint(f.point);
      // Bullet's normal points from body 1 to body 0; ours point into the side that receives it.
      Vec3 normal = vec(pt.m_normalWorldOnB);
      ContactPoint& cp = points.emplace_back();
      cp.normal = f.swap ? -normal : normal;
      cp.point = f.swap ? vec(pt.getPositionWorldOnA()) : vec(pt.getPositionWorldOnB());
      cp.separation = pt.getDistance();
      cp.thisCollider = f.a;
      cp.otherCollider = f.b;
      ++s.count;
      s.impulse += cp.normal * pt.getAppliedImpulse();
    }
  }
  std::vector<PairState> prev = std::move(pairs);
  pairs = std::move(now);
  // Exposes the old pairs only while callbacks run; it is cleared before prev is moved away.
  exiting = &prev;
  dispatchEvents(prev);
  exiting = nullptr;
  // Pairs whose colliders left the world during the callbacks are forgotten without an exit.
  bool dropped = false;
  for (auto& p : pairs) dropped |= !p.alive || !p.a || !p.b;
  if (dropped) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const PairState& p) { return !p.alive || !p.a || !p.b; }),
                pairs.end());
    // Erasing shifts positions, and next step this index is read as prevIndex, so it must match
    // the shortened list.
    index.reset(pairs.size());
    for (uint32_t i = 0; i < pairs.size(); ++i) index.insert(pairs[i].key, i);
  }
  spare = std::move(prev);
}

void WorldImpl::dispatchEvents(std::vector<PairState>& prev) {
  static constexpr const char* kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
  static constexpr const char* kContactNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  // Reports a pair to both sides in turn, each seeing itself first. Handles are checked again for
  // the second side because the first side's listeners may have destroyed either collider.
  auto send = [&](PairState& s, int kind) {
    bool haveVelocity = false;
    Vec3 relative(0);  // a's side minus b's side
    for (int side = 0; side < 2; ++side) {
      if (!s.alive || !s.a || !s.b) return;
      Collider* self = side == 0 ? s.a.get() : s.b.get();
      Collider* other = side == 0 ? s.b.get() : s.a.get();
      if (!self->rec_) continue;
      const std::vector<Handle<Behaviour>>& targets = listenersOf(*self->rec_);
      if (targets.empty()) continue;
      if (s.trigger) {
        Handle<Collider> otherHandle(other);
        deliver(scene, targets, kTriggerNames[kind], [&](Behaviour& b) {
          Collider* o = otherHandle.get();
          if (!o) return;
          if (kind == kEnter)
            b.OnTriggerEnter(*o);
          else if (kind == kStay)
            b.OnTriggerStay(*o);
          else
            b.OnTriggerExit(*o);
        });
        continue;
      }
      Collision& c = scratch;
      c.collider = other;
      c.rigidbody = other->attachedRigidbody();
      c.thisCollider = self;
      // Everything stored is from a's side; for b the impulse, the normals, the relative velocity
      // and the order of the colliders are reversed.
      c.impulse = side == 0 ? s.impulse : -s.impulse;
      c.contacts.assign(points.begin() + s.first, points.begin() + s.first + s.count);
      if (side == 1)
        for (auto& p : c.contacts) {
          p.normal = -p.normal;
          std::swap(p.thisCollider, p.otherCollider);
        }
      // Worked out once per pair, and only when some side has listeners.
      if (!haveVelocity) {
        Vec3 at = s.count ? points[s.first].point : self->transform().position();
        BodyRec* aBody = s.a->rec_ ? s.a->rec_->body : nullptr;
        BodyRec* bBody = s.b->rec_ ? s.b->rec_->body : nullptr;
        relative = pointVelocity(aBody, at) - pointVelocity(bBody, at);
        haveVelocity = true;
      }
      c.relativeVelocity = side == 0 ? relative : -relative;
      deliver(scene, targets, kContactNames[kind], [&](Behaviour& b) {
        if (!s.alive || !s.a || !s.b) return;
        if (kind == kEnter)
          b.OnCollisionEnter(c);
        else if (kind == kStay)
          b.OnCollisionStay(c);
        else
          b.OnCollisionExit(c);
      });
    }
  };
  // Enters and stays in the order the solver found them, then exits in last step's order.
  for (size_t i = 0; i < pairs.size(); ++i) {
    uint32_t at = prevIndex.find(pairs[i].key);
    // A pair found last step but no longer alive there counts as new, so it gets an enter and not
    // a stay.
    bool stayed = at != PairIndex::kNone && at < prev.size() && prev[at].alive;
    send(pairs[i], stayed ? kStay : kEnter);
  }
  // A pair has ended when this step's index lacks its key, so that index must stay untouched until
  // this loop is done.
  for (size_t i = 0; i < prev.size(); ++i)
    if (index.find(prev[i].key) == PairIndex::kNone && prev[i].alive && prev[i].a && prev[i].b) send(prev[i], kExit);
}

}  // namespace engine::detail
