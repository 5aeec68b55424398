#pragma once
// One running game: clock, input state, preferences, log, random generator, scheduler, the
// registered scenes and the active one, and the systems that take part in every frame.
// A test makes a fresh Runtime; the static facades (Time, Input, Prefs, Log, Random) read
// the current one.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class InputState;

struct RuntimeOptions {
  // Where preferences and other user data live; empty keeps preferences in memory.
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  bool echoLog = true;
  // Headless runs have no window, GPU or sound device.
  bool headless = true;

  // Headless, preferences in memory, log kept but not echoed.
  static RuntimeOptions quiet() {
    RuntimeOptions o;
    o.echoLog = false;
    return o;
  }
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static Runtime* currentOrNull();

  const RuntimeOptions& options() const { return options_; }
  Clock& clock() { return clock_; }
  InputState& input() { return *input_; }
  PrefsStore& prefs() { return prefs_; }
  Logger& log() { return log_; }
  Rng& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneRegistry& scenes() { return registry_; }

  // The active scene (an empty one named "" before any was loaded).
  Scene& scene() { return *scene_; }
  // The name of the scene the active one replaced ("" for the first); a reload gives its own.
  const std::string& previousSceneName() const { return previousScene_; }
  // Grows by one with every scene load, so systems can drop what they kept for the last scene.
  uint64_t sceneLoads() const { return sceneLoads_; }
  // Loads a registered scene at the end of the current frame; false for an unknown name.
  bool loadScene(std::string_view name);
  // Replaces the active scene at once (start-up and tests).
  Scene& loadSceneNow(std::string_view name);
  // Builds an unregistered scene at once (tests).
  Scene& loadSceneNow(std::string name, const SceneRegistry::Builder& build);

  // Global systems (devices, renderer, audio) take part in every frame in the order added.
  template <class T>
  T& addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* findSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Runs one frame that took realDt seconds of wall time.
  void frame(double realDt);
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  template <class F>
  void forEachSystem(F&& f);
  void replaceScene(std::string name, const SceneRegistry::Builder* build);

  RuntimeOptions options_;
  Runtime* previous_;
  Logger log_;
  Clock clock_;
  std::unique_ptr<InputState> input_;
  PrefsStore prefs_;
  Rng random_;
  Scheduler scheduler_;
  SceneRegistry registry_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingScene_;
  std::string previousScene_;
  uint64_t sceneLoads_ = 0;
  bool quitRequested_ = false;
};

// Shorthands for the active scene.
Scene& activeScene();
void destroy(SceneObject& object, float delay = 0);
void destroy(Component& component, float delay = 0);

}  // namespace engine
