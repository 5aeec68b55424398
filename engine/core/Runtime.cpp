#include "engine/core/Runtime.h"

#include <cstdio>
#include <cstdlib>

#include "engine/input/Input.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;

std::filesystem::path prefsFile(const RuntimeOptions& o) {
  if (o.dataDir.empty()) return {};
  return o.dataDir / PrefsStore::kFileName;
}
}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      previous_(g_current),
      input_(std::make_unique<InputState>()),
      random_(options_.seed) {
  g_current = this;
  log_.setEcho(options_.echoLog);
  // The store loads after the runtime is current, so a damaged file's warning reaches this log.
  prefs_ = PrefsStore(prefsFile(options_));
  scene_ = std::make_unique<Scene>(*this, "");
}

Runtime::~Runtime() {
  prefs_.save();
  scene_.reset();
  scheduler_.clear();
  systems_.clear();
  g_current = previous_;
}

Runtime& Runtime::current() {
  if (!g_current) {
    std::fprintf(stderr, "[error] no runtime is running\n");
    std::abort();
  }
  return *g_current;
}

Runtime* Runtime::currentOrNull() { return g_current; }

bool Runtime::loadScene(std::string_view name) {
  if (!registry_.has(name)) {
    Log::error("Scene \"" + std::string(name) + "\" is not registered");
    return false;
  }
  pendingScene_ = std::string(name);
  return true;
}

Scene& Runtime::loadSceneNow(std::string_view name) {
  const SceneRegistry::Builder* b = registry_.find(name);
  if (!b) {
    Log::error("Scene \"" + std::string(name) + "\" is not registered");
    replaceScene(std::string(name), nullptr);
  } else {
    replaceScene(std::string(name), b);
  }
  return *scene_;
}

Scene& Runtime::loadSceneNow(std::string name, const SceneRegistry::Builder& build) {
  replaceScene(std::move(name), &build);
  return *scene_;
}

void Runtime::replaceScene(std::string name, const SceneRegistry::Builder* build) {
  // Copy the builder: the registry entry stays, but a builder may register scenes itself.
  SceneRegistry::Builder b = build ? *build : SceneRegistry::Builder();
  previousScene_ = scene_->name();
  scene_->clear();
  scheduler_.clear();
  scene_ = std::make_unique<Scene>(*this, std::move(name));
  ++sceneLoads_;
  clock_.levelLoaded();
  if (b) {
    Scene::BuildScope scope(*scene_);
    b(*scene_);
  }
}

template <class F>
void Runtime::forEachSystem(F&& f) {
  for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
  scene_->forEachSystem(f);
}

void Runtime::frame(double realDt) {
  clock_.beginFrame(realDt);
  Scene& s = *scene_;

  // 1. Devices and scripts write the input state.
  input_->beginFrame();
  forEachSystem([](FrameSystem& sys) { sys.pollDevices(); });
  input_->updateAxes(clock_.unscaledDeltaTime());

  // 2. Pointer events reach the UI before any update reads input.
  forEachSystem([](FrameSystem& sys) { sys.deliverPointerEvents(); });

  // 3. Fixed steps; components that have not started do so first.
  s.runStarts();
  while (clock_.nextFixedStep()) {
    forEachSystem([](FrameSystem& sys) { sys.beforeFixedStep(); });
    s.dispatchFixedUpdate();
    float dt = clock_.fixedDeltaTime();
    forEachSystem([dt](FrameSystem& sys) { sys.physicsStep(dt); });
  }
  clock_.endFixedSteps();

  // 4. Set-up of new components, then updates.
  s.runStarts();
  s.dispatchUpdate();

  // 5. Delayed calls and routines.
  scheduler_.runDue();

  // 6. Animation.
  float dt = clock_.deltaTime();
  forEachSystem([dt](FrameSystem& sys) { sys.animate(dt); });

  // 7. Late updates.
  s.dispatchLateUpdate();

  // 8. Drawing, end-of-frame routines, destruction, preferences, scene change.
  forEachSystem([](FrameSystem& sys) { sys.render(); });
  forEachSystem([](FrameSystem& sys) { sys.present(); });
  scheduler_.runEndOfFrame();
  s.flushDestroyed();
  if (prefs_.dirty()) prefs_.save();
  if (pendingScene_) {
    std::string next = std::move(*pendingScene_);
    pendingScene_.reset();
    loadSceneNow(next);
  }
}

Scene& activeScene() { return Runtime::current().scene(); }
void destroy(SceneObject& object, float delay) { object.scene().destroy(object, delay); }
void destroy(Component& component, float delay) { component.scene().destroy(component, delay); }

}  // namespace engine
