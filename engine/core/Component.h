#pragma once
// Components live on scene objects; behaviours are components with an enabled flag and the
// frame callbacks. What is true when each callback runs:
//   Awake       the object became active for the first time (or was created active); every
//               component a prefab or scene gives the object exists and has its designer values.
//   OnEnable    the component became enabled and its object active in the hierarchy.
//   Start       before the component's first fixed step or update; every object of the scene has
//               had Awake and OnEnable.
//   FixedUpdate once per fixed step, before the physics step; Time::deltaTime() is the fixed step.
//   Update      once per frame after the fixed steps.  LateUpdate after every Update and the animation.
//   OnDisable   the component was disabled, its object deactivated, or it is being destroyed.
//   OnDestroy   the component is going away; handles to it still resolve until it returns.
// Trigger and contact callbacks run after the physics step that produced them; a handler may
// destroy anything. OnAnimatorIK/OnAnimatorMove run on components of an animated object.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class Routine;
class RoutineRef;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& name() const override;
  const std::string& tag() const;
  const ClassInfo& classInfo() const { return *info_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

  // Enabled flag (always true for components that are not behaviours) and object active in hierarchy.
  bool isActiveAndEnabled() const;
  bool awakened() const { return awakened_; }

  // Calls an operation of this component's class by name; false (and one warning) when unknown.
  bool callOp(std::string_view op, const OpArg& arg = {});

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  Component() = default;
  // Copies keep settings only: the copy belongs to no object until it is attached.
  Component(const Component&) : Object() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Behaviour;
  SceneObject* object_ = nullptr;
  const ClassInfo* info_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  // OnEnable has run and OnDisable has not since.
  bool live_ = false;
  bool destroying_ = false;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool started() const { return started_; }

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  virtual void OnAnimatorMove() {}

  // Delayed calls of this component's operations by name, in game seconds; they stop when the
  // component is destroyed.
  void invoke(std::string_view op, float delay);
  void invokeRepeating(std::string_view op, float delay, float rate);
  bool isInvoking(std::string_view op) const;
  bool isInvoking() const;
  void cancelInvoke(std::string_view op);
  void cancelInvoke();

  // Resumable routines run until they finish, are stopped, or the object is deactivated or destroyed.
  RoutineRef startRoutine(Routine routine);
  void stopRoutine(const RoutineRef& routine);
  void stopAllRoutines();

  static void describe(Describer<Behaviour>& d);

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o) { enabled_ = o.enabled_; }

 private:
  friend class Scene;
  friend class SceneObject;
  bool started_ = false;
  bool queuedForStart_ = false;
};

// --- ClassInfo::of ----------------------------------------------------------------

template <class T>
const ClassInfo& ClassInfo::of() {
  static const ClassInfo info = [] {
    ClassInfo ci;
    ci.name = detail::shortTypeName(detail::rawTypeName<T>());
    if constexpr (requires { T::kExecutionOrder; }) ci.executionOrder = T::kExecutionOrder;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) ci.callbacks |= kCbFixedUpdate;
      if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) ci.callbacks |= kCbUpdate;
      if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) ci.callbacks |= kCbLateUpdate;
      if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Behaviour::*)(int)>)
        ci.callbacks |= kCbAnimatorIK;
      if constexpr (!std::is_same_v<decltype(&T::OnAnimatorMove), void (Behaviour::*)()>)
        ci.callbacks |= kCbAnimatorMove;
    }
    Describer<T> d;
    if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<T, Behaviour>) d.template base<Behaviour>();
    if constexpr (Describable<T>) T::describe(d);
    for (auto& f : d.fields) {
      auto w = f.write;
      std::function<void(Component&, const Remap&)> r;
      if (f.remap) {
        auto fr = f.remap;
        r = [fr](Component& c, const Remap& m) { fr(static_cast<T&>(c), m); };
      }
      ci.fields.push_back({f.name, [w](const Component& c, JsonWriter& jw) { w(static_cast<const T&>(c), jw); }, r});
    }
    for (auto& o : d.ops) {
      auto call = o.call;
      ci.ops.push_back({o.name, [call](Component& c, const OpArg& a) { call(static_cast<T&>(c), a); }});
    }
    if constexpr (std::is_copy_constructible_v<T>) {
      ci.clone = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    }
    return ci;
  }();
  return info;
}

}  // namespace engine
