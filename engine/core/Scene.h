#pragma once
// A scene: every object of one level, the per-scene systems (physics world, animation, UI...),
// the frame's dispatch lists, and deferred destruction.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Runtime;

// A subsystem that takes part in the frame. The runtime calls its global systems, then the
// scene's systems, at each stage, in the order they were added.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // 1. Devices are read into the input state.
  virtual void pollDevices() {}
  // 2. Pointer events of the frame go to the UI.
  virtual void deliverPointerEvents() {}
  // 3. Before each fixed step's callbacks.
  virtual void beforeFixedStep() {}
  // 3. One physics step after the fixed-step callbacks; contact and trigger callbacks follow it.
  virtual void physicsStep(float /*dt*/) {}
  // 6. Animators evaluate, root motion and IK callbacks run.
  virtual void animate(float /*dt*/) {}
  // 8. The frame is drawn and heard: 3D first (global systems), then overlays (scene systems).
  virtual void render() {}
  // 8, after every render(): the finished frame is shown (screenshots are taken here).
  virtual void present() {}
};

// A template of an object tree: instantiating runs the builder on a fresh root object.
struct Prefab {
  std::string name;
  std::function<void(SceneObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
 public:
  Scene(Runtime& runtime, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Runtime& runtime() const { return runtime_; }

  // A new object at the origin, or at the parent's origin under a parent.
  SceneObject& createObject(std::string name = "Object", Transform* parent = nullptr);
  SceneObject& instantiate(const Prefab& prefab, Vec3 position = Vec3(0), Quat rotation = Quat(1, 0, 0, 0),
                           Transform* parent = nullptr);
  // Copies a live object tree with its components; references into the tree point at the copies.
  SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);

  // Destruction happens at the end of the frame, or after a delay in game seconds.
  void destroy(SceneObject& object, float delay = 0);
  void destroy(Component& component, float delay = 0);

  // Lookups see active objects only unless asked; results follow creation order.
  SceneObject* find(std::string_view name) const;
  SceneObject* findIncludingInactive(std::string_view name) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (o && !o->destroying_ && (includeInactive || o->activeInHierarchy_))
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (o && !o->destroying_ && (includeInactive || o->activeInHierarchy_))
        for (T* c : o->getComponents<T>()) out.push_back(c);
    return out;
  }
  // Every object of the scene, in creation order (entries may be null after destruction).
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  std::vector<SceneObject*> roots() const;

  // The scene's own instance of a system, made on first use.
  template <class T>
  T& system() {
    for (auto& s : systems_)
      if (s.type == typeid(T)) return static_cast<T&>(*s.system);
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    systems_.push_back({typeid(T), std::move(made)});
    return ref;
  }
  template <class T>
  T* findSystem() const {
    for (auto& s : systems_)
      if (s.type == typeid(T)) return static_cast<T*>(s.system.get());
    return nullptr;
  }
  template <class F>
  void forEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].system);
  }

  // While a build scope is open, new objects wake only when the outermost scope closes, so
  // builders can set designer values before Awake runs.
  class BuildScope {
   public:
    explicit BuildScope(Scene& s);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };
  bool building() const { return buildDepth_ > 0; }

  // Frame parts, called by the runtime.
  void runStarts();
  void dispatchFixedUpdate();
  void dispatchUpdate();
  void dispatchLateUpdate();
  void flushDestroyed();
  // Destroys every object at once (scene unload). Objects that teardown callbacks make go too,
  // without ever waking.
  void clear();

  // Runs a callback of a component, logging (once per component and callback) what it throws.
  template <class F>
  void guarded(Component& c, const char* callback, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      reportFailure(c, callback, e.what());
    }
  }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Behaviour;

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<FrameSystem> system;
  };
  struct DelayedDestroy {
    Handle<Object> target;
    double due;
  };

  void registerComponent(Component& c);
  void sortByExecutionOrder();
  void unregisterComponent(Component& c);
  void queueStart(Behaviour& b);
  void destroyNow(SceneObject& o);
  void destroyComponentNow(Component& c);
  void wakePending();
  void reportFailure(Component& c, const char* callback, const char* what);
  template <uint32_t Bit>
  void dispatch(std::vector<Behaviour*>& list);

  Runtime& runtime_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SystemEntry> systems_;
  std::vector<Behaviour*> fixedList_, updateList_, lateList_;
  std::vector<Behaviour*> startQueue_;
  std::vector<SceneObject*> pendingWake_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Handle<Object>> destroyQueue_;
  bool listsDirty_ = false;  // a behaviour joined a list behind one of a higher execution order
  int buildDepth_ = 0;
  bool unloading_ = false;  // clear() has begun: new objects stay asleep
  int dispatchDepth_ = 0;
  std::vector<std::pair<uint64_t, std::string>> reportedFailures_;
};

// Scenes by name: each is a builder run on a fresh scene.
class SceneRegistry {
 public:
  using Builder = std::function<void(Scene&)>;
  void add(std::string name, Builder build);
  bool has(std::string_view name) const;
  const Builder* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::vector<std::pair<std::string, Builder>> scenes_;
};

}  // namespace engine
