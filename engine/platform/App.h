#pragma once
// The application loop: a runtime, its systems and scenes, frames until the end, and the
// headless runner's script and report.

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/platform/Args.h"

namespace engine {

struct AppHooks {
  // Registers scenes (and anything else the game needs) on a fresh runtime.
  std::function<void(Runtime&, const AppOptions&)> setup;
  // Adds the window, renderer, audio and device systems; left empty, the app runs headless only.
  std::function<bool(Runtime&, const AppOptions&)> startPlatform;
  std::string defaultScene = "Hub";
};

// Runs the game; returns the process exit code.
int runApp(const AppOptions& options, const AppHooks& hooks);

}  // namespace engine
