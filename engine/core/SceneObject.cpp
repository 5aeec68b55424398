#include "engine/core/SceneObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->object_ = this;
  t->info_ = &ClassInfo::of<Transform>();
  t->awakened_ = true;
  t->live_ = true;
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Components go in reverse order, the transform last.
  while (!components_.empty()) components_.pop_back();
}

void SceneObject::setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void SceneObject::attach(std::unique_ptr<Component> c, const ClassInfo& info) {
  Component& ref = *c;
  ref.object_ = this;
  ref.info_ = &info;
  components_.push_back(std::move(c));
  scene_->registerComponent(ref);
  if (!pendingWake_ && activeInHierarchy_ && !destroying_) wakeComponents();
}

void SceneObject::wakeComponents() {
  // Index loops: Awake and OnEnable may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (!c->awakened_) {
      c->awakened_ = true;
      scene_->guarded(*c, "Awake", [&] { c->Awake(); });
      if (!activeInHierarchy_) return;  // Awake deactivated the object
    }
    if (c->enabled_ && !c->live_ && !c->destroying_) {
      c->live_ = true;
      scene_->guarded(*c, "OnEnable", [&] { c->OnEnable(); });
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->started_) scene_->queueStart(*b);
      if (!activeInHierarchy_) return;
    }
  }
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

void SceneObject::refreshActive() {
  Transform* p = transform_->parent();
  bool now = activeSelf_ && (!p || p->object().activeInHierarchy_);
  // Children's state depends only on ours and their own flags: nothing changes below an unchanged object.
  if (now == activeInHierarchy_ || destroying_) return;
  if (now) {
    // The whole tree is active before any of it wakes, so a parent's Awake and OnEnable find
    // its children active; then each wakes, parents first.
    std::vector<SceneObject*> woken;
    markActive(woken);
    for (SceneObject* o : woken)
      if (o->activeInHierarchy_ && !o->pendingWake_) o->wakeComponents();
    return;
  }
  activeInHierarchy_ = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->live_ || c == transform_) continue;
    c->live_ = false;
    scene_->guarded(*c, "OnDisable", [&] { c->OnDisable(); });
  }
  // Routines stop with their object's deactivation.
  for (auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) scene_->runtime().scheduler().stopAll(*b);
  // Children may themselves be reparented by callbacks; walk a copy.
  std::vector<Transform*> kids = transform_->children();
  for (Transform* k : kids) k->object().refreshActive();
}

void SceneObject::markActive(std::vector<SceneObject*>& woken) {
  Transform* p = transform_->parent();
  bool now = activeSelf_ && (!p || p->object().activeInHierarchy_);
  if (!now || activeInHierarchy_ || destroying_) return;
  activeInHierarchy_ = true;
  woken.push_back(this);
  for (Transform* k : transform_->children()) k->object().markActive(woken);
}

}  // namespace engine
