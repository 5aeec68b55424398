/*
 * Owns a scene's objects and carries them from creation through waking, starting and per-frame
 * callbacks to deferred deletion. Objects made inside a build scope collect in a pending list and
 * wake when the outermost scope closes; waking queues behaviours for Start, and the dispatch
 * passes skip those that have not started. Destroy requests are stored as handles and carried out
 * by flushDestroyed, which must not run inside a dispatch pass, because it erases from the lists
 * being walked. The registry at the end maps scene names to their builders.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

// The clearing runs in the destructor body, while the members still exist, so OnDisable and
// OnDestroy callbacks can still use the scene.
Scene::~Scene() { clear(); }

SceneObject& Scene::createObject(std::string name, Transform* parent) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& ref = *obj;
  objects_.push_back(std::move(obj));
  if (parent) {
    ref.transform().setParent(parent, false);
    // Plain assignment is enough here: the new object holds nothing but its transform, so there
    // are no callbacks to run for the change.
    ref.activeInHierarchy_ = parent->object().activeInHierarchy_;
  }
  if (unloading_) {
    // Made by a teardown callback: it never wakes, so it never joins physics, audio or the
    // frame, and goes with the scene.
    ref.pendingWake_ = true;
  } else if (buildDepth_ > 0) {
    ref.pendingWake_ = true;
    pendingWake_.push_back(&ref);
  }
  return ref;
}

Scene::BuildScope::BuildScope(Scene& s) : scene_(s) { ++scene_.buildDepth_; }
// Scopes nest: a prefab instantiated inside another's builder takes the depth from 1 to 2 and back
// to 1, and nothing wakes until the outer scope brings it to 0.
Scene::BuildScope::~BuildScope() {
  if (--scene_.buildDepth_ == 0) scene_.wakePending();
}

void Scene::wakePending() {
  // Awake may instantiate more objects; they join the list and wake in this pass.
  for (size_t i = 0; i < pendingWake_.size(); ++i) pendingWake_[i]->pendingWake_ = false;
  // An Awake that instantiates closes its own scope and so re-enters this function, which wakes
  // the whole list and clears it. The outer loop then reads a size of 0 and ends. Objects visited
  // twice are unharmed, since wakeComponents skips components that are already awake and live.
  for (size_t i = 0; i < pendingWake_.size(); ++i) {
    SceneObject* o = pendingWake_[i];
    if (!o->destroying_ && o->activeInHierarchy_) o->wakeComponents();
  }
  pendingWake_.clear();
}

SceneObject& Scene::instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
  BuildScope scope(*this);
  SceneObject& root = createObject(prefab.name.empty() ? "Object" : prefab.name, parent);
  // Placed before the builder runs, so the builder can read or override the final position.
  root.transform().setPositionAndRotation(position, rotation);
  if (prefab.build) prefab.build(root);
  return root;
}

SceneObject& Scene::instantiate(const SceneObject& original, Transform* parent) {
  return instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

// Works in two passes, because a component may refer to an object later in the tree that has no
// copy yet. The map built in the first pass lets the second redirect such references before the
// scope closes and Awake sees them.
SceneObject& Scene::instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
  BuildScope scope(*this);
  std::unordered_map<Object*, Object*> map;
  std::vector<std::pair<const Component*, Component*>> copies;
  // Copy the tree's objects and components first; references are pointed at copies afterwards.
  auto copyTree = [&](auto& self, const SceneObject& src, Transform* newParent) -> SceneObject& {
    SceneObject& dst = createObject(src.name(), newParent);
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    // Worked out afresh instead of copied: an original with its own flag on, under an inactive
    // parent, gives an active copy when it is copied to the top level.
    dst.activeInHierarchy_ = src.activeSelf_ && (!newParent || newParent->object().activeInHierarchy_);
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    map[const_cast<SceneObject*>(&src)] = &dst;
    map[&src.transform()] = &dst.transform();
    for (auto& c : src.components_) {
      // The transform is skipped because createObject has already given the copy one.
      if (c.get() == src.transform_ || c->destroying_) continue;
      if (!c->info_->clone) {
        Log::warningOnce("noclone:" + c->info_->name,
                         c->info_->name + " cannot be copied; '" + src.name() + "' is copied without it");
        continue;
      }
      std::unique_ptr<Component> copy = c->info_->clone(*c);
      copy->enabled_ = c->enabled_;
      Component* raw = copy.get();
      map[c.get()] = raw;
      copies.push_back({c.get(), raw});
      // Attach without waking: the build scope wakes the tree once references are fixed.
      raw->object_ = &dst;
      raw->info_ = c->info_;
      dst.components_.push_back(std::move(copy));
      // Must follow the info_ assignment above, since registration reads the callbacks and
      // execution order from it.
      registerComponent(*raw);
    }
    for (Transform* child : src.transform().children()) self(self, child->object(), &dst.transform());
    return dst;
  };
  SceneObject& root = copyTree(copyTree, original, parent);
  // A reference to something outside the copied tree is not in the map and stays as it was, so the
  // copy shares that target with the original.
  Remap remap = [&](Object* o) -> Object* {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  };
  for (auto& [src, dst] : copies)
    for (auto& f : dst->info_->fields)
      if (f.remap) f.remap(*dst, remap);
  root.transform().setPositionAndRotation(position, rotation);
  return root;
}

void Scene::registerComponent(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  uint32_t cb = c.info_->callbacks;
  const int order = c.info_->executionOrder;
  auto join = [&](std::vector<Behaviour*>& list) {
    // Comparing with the last entry is enough to notice disorder. With orders 0 and 10 in the
    // list, a newcomer of 5 marks it dirty, while another 10 does not.
    if (!list.empty() && list.back()->classInfo().executionOrder > order) listsDirty_ = true;
    list.push_back(b);
  };
  if (cb & kCbFixedUpdate) join(fixedList_);
  if (cb & kCbUpdate) join(updateList_);
  if (cb & kCbLateUpdate) join(lateList_);
}

void Scene::sortByExecutionOrder() {
  // Stable: within one order the lists keep creation order.
  auto before = [](const Behaviour* a, const Behaviour* b) {
    return a->classInfo().executionOrder < b->classInfo().executionOrder;
  };
  std::stable_sort(fixedList_.begin(), fixedList_.end(), before);
  std::stable_sort(updateList_.begin(), updateList_.end(), before);
  std::stable_sort(lateList_.begin(), lateList_.end(), before);
  listsDirty_ = false;
}

void Scene::queueStart(Behaviour& b) {
  // A behaviour disabled and enabled again before its first Start comes here twice but must be
  // queued once.
  if (b.queuedForStart_ || b.started_) return;
  b.queuedForStart_ = true;
  startQueue_.push_back(&b);
}

void Scene::runStarts() {
  // The size is read again on each turn, so behaviours queued by a Start are started in this same
  // pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i];
    if (!b) continue;
    b->queuedForStart_ = false;
    // One that was disabled while waiting is dropped here; waking it again queues it again.
    if (b->started_ || !b->live_ || b->destroying_) continue;
    b->started_ = true;
    guarded(*b, "Start", [&] { b->Start(); });
  }
  startQueue_.clear();
}

template <uint32_t Bit>
void Scene::dispatch(std::vector<Behaviour*>& list) {
  static constexpr const char* kName =
      Bit == kCbFixedUpdate ? "FixedUpdate" : (Bit == kCbUpdate ? "Update" : "LateUpdate");
  // Behaviours added since the last pass take their place by execution order (never mid-pass).
  if (listsDirty_ && dispatchDepth_ == 0) sortByExecutionOrder();
  ++dispatchDepth_;
  // New behaviours are appended while this runs; they have not started, so they wait a frame.
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Behaviour* b = list[i];
    if (!b->live_ || !b->started_) continue;
    try {
      if constexpr (Bit == kCbFixedUpdate)
        b->FixedUpdate();
      else if constexpr (Bit == kCbUpdate)
        b->Update();
      else
        b->LateUpdate();
    } catch (const std::exception& e) {
      reportFailure(*b, kName, e.what());
    }
  }
  --dispatchDepth_;
}

void Scene::dispatchFixedUpdate() { dispatch<kCbFixedUpdate>(fixedList_); }
void Scene::dispatchUpdate() { dispatch<kCbUpdate>(updateList_); }
void Scene::dispatchLateUpdate() { dispatch<kCbLateUpdate>(lateList_); }

void Scene::reportFailure(Component& c, const char* callback, const char* what) {
  std::pair<uint64_t, std::string> key{c.id(), callback};
  // The message is not part of the key, so a callback that later fails for another reason stays
  // silent for that component.
  if (std::find(reportedFailures_.begin(), reportedFailures_.end(), key) != reportedFailures_.end()) return;
  reportedFailures_.push_back(key);
  Log::error(c.classInfo().name + " on '" + c.name() + "' failed in " + callback + ": " + what);
}

void Scene::destroy(SceneObject& object, float delay) {
  if (delay > 0)
    delayedDestroys_.push_back({Handle<Object>(&object), runtime_.clock().timeExact() + delay});
  else
    destroyQueue_.push_back(Handle<Object>(&object));
}

void Scene::destroy(Component& component, float delay) {
  // The object keeps a raw pointer to its transform, which would dangle if the transform were
  // deleted alone.
  if (&component == &component.object().transform()) {
    Log::warning("A transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  if (delay > 0)
    delayedDestroys_.push_back({Handle<Object>(&component), runtime_.clock().timeExact() + delay});
  else
    destroyQueue_.push_back(Handle<Object>(&component));
}

void Scene::flushDestroyed() {
  double now = runtime_.clock().timeExact();
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    // The small slack absorbs rounding in the summed clock: something due at 2.5 goes when the
    // time reads 2.4999999995.
    if (it->due <= now + 1e-9) {
      destroyQueue_.push_back(it->target);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy handlers may destroy more; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    // The batch is moved out first because handlers push to destroyQueue_ during the loop, which
    // would invalidate its iterators.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : queue) {
      Object* o = h.get();
      // Queuing the same object twice, or a child along with its parent, leaves a handle whose
      // target was deleted earlier in this loop.
      if (!o) continue;
      if (auto* so = dynamic_cast<SceneObject*>(o)) {
        if (!so->destroying_) destroyNow(*so);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (!c->destroying_) destroyComponentNow(*c);
      }
    }
  }
}

void Scene::destroyComponentNow(Component& c) {
  if (c.live_) {
    c.live_ = false;
    guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  // A component that never woke gets no OnDestroy, so Awake and OnDestroy stay paired.
  if (c.awakened_) guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.destroying_ = true;
  auto drop = [&](std::vector<Behaviour*>& list) { list.erase(std::remove(list.begin(), list.end(), &c), list.end()); };
  drop(fixedList_);
  drop(updateList_);
  drop(lateList_);
  // The slot is nulled so that the other entries keep their places; runStarts skips nulls. For a
  // component that is not a behaviour the cast yields null and nothing changes.
  std::replace(startQueue_.begin(), startQueue_.end(), static_cast<Behaviour*>(dynamic_cast<Behaviour*>(&c)),
               static_cast<Behaviour*>(nullptr));
  auto& comps = c.object_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
  // This deletes the component, so c must not be used afterwards.
  if (it != comps.end()) comps.erase(it);
}

// Goes through the tree in stages: each OnDisable runs before the first OnDestroy, and memory is
// freed after the last callback, so handlers can still reach other objects of the tree.
void Scene::destroyNow(SceneObject& root) {
  std::vector<SceneObject*> tree;
  root.visit(true, [&](const SceneObject& o) {
    tree.push_back(const_cast<SceneObject*>(&o));
    return true;
  });
  // Set before any callback, so that lookups no longer return these objects and components added
  // to them do not wake.
  for (SceneObject* o : tree) o->destroying_ = true;
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      if (!c->live_ || c.get() == o->transform_) continue;
      c->live_ = false;
      guarded(*c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (SceneObject* o : tree)
    for (auto& c : o->components_)
      if (c->awakened_ && c.get() != o->transform_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
  // Components are marked this late because getComponent skips marked ones, and OnDestroy handlers
  // may still look up their siblings.
  for (SceneObject* o : tree)
    for (auto& c : o->components_) c->destroying_ = true;
  // Detaches the tree from a parent that survives it, which would otherwise keep a pointer to a
  // deleted child.
  root.transform().setParent(nullptr, false);
  auto gone = [](Behaviour* b) { return b == nullptr || b->destroying_; };
  fixedList_.erase(std::remove_if(fixedList_.begin(), fixedList_.end(), gone), fixedList_.end());
  updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), gone), updateList_.end());
  lateList_.erase(std::remove_if(lateList_.begin(), lateList_.end(), gone), lateList_.end());
  for (auto& b : startQueue_)
    if (b && b->destroying_) b = nullptr;
  for (auto& p : pendingWake_)
    if (p && p->destroying_) p = nullptr;
  pendingWake_.erase(std::remove(pendingWake_.begin(), pendingWake_.end(), nullptr), pendingWake_.end());
  // One pass takes the tree out of the object list; children are deleted before their parents.
  for (auto& slot : objects_)
    if (slot && slot->destroying_) (void)slot.release();
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  // The tree was gathered parents first, so walking it backwards reaches children first. The slots
  // gave up ownership above, which leaves the deletion to this loop.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) delete *it;
}

void Scene::clear() {
  unloading_ = true;
  // A separate list is taken because destroyNow erases from objects_.
  std::vector<SceneObject*> rootsNow = roots();
  for (SceneObject* r : rootsNow)
    if (!r->destroying_) destroyNow(*r);
  // What the teardown made never woke: nothing else refers to it.
  fixedList_.clear();
  updateList_.clear();
  lateList_.clear();
  startQueue_.clear();
  pendingWake_.clear();
  objects_.clear();
  destroyQueue_.clear();
  delayedDestroys_.clear();
  // Systems go after the objects, so teardown callbacks can still reach them.
  systems_.clear();
}

SceneObject* Scene::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o && !o->destroying_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

SceneObject* Scene::findIncludingInactive(std::string_view name) const {
  for (auto& o : objects_)
    if (o && !o->destroying_ && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o && !o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o && !o->transform().parent()) out.push_back(o.get());
  return out;
}

void SceneRegistry::add(std::string name, Builder build) {
  for (auto& [n, b] : scenes_)
    if (n == name) {
      // Registering a name again swaps the builder in place and keeps its position in names().
      b = std::move(build);
      return;
    }
  scenes_.emplace_back(std::move(name), std::move(build));
}

bool SceneRegistry::has(std::string_view name) const { return find(name) != nullptr; }

// The pointer refers into the vector, so a later add that makes it grow leaves the pointer
// dangling.
const SceneRegistry::Builder* SceneRegistry::find(std::string_view name) const {
  for (auto& [n, b] : scenes_)
    if (n == name) return &b;
  return nullptr;
}

std::vector<std::string> SceneRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, b] : scenes_) out.push_back(n);
  return out;
}

}  // namespace engine
