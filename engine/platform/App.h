#pragma once
// The application loop: a runtime, its systems and scenes, frames until the end, and the
// headless runner's script and report.

#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/Args.h"

namespace engine {

struct AppHooks {
  // Registers scenes (and anything else the game needs) on a fresh runtime.
  std::function<void(Runtime&, const AppOptions&)> setup;
  // Adds the window, renderer, audio and device systems; left empty, the app runs headless only.
  std::function<bool(Runtime&, const AppOptions&)> startPlatform;
  // Checks the options against the loaded scene before the first frame; a non-empty answer is
  // the one-line reason the run does not start (exit code 2).
  std::function<std::string(Runtime&, const AppOptions&)> check;
  std::string defaultScene = "Hub";
};

// Runs the game; returns the process exit code: 0, 1 when the platform or a report fails, 2 for
// bad options or input files, 3 when the run found a fault (a replay whose state differs from
// its recording, a --watch breach).
int runApp(const AppOptions& options, const AppHooks& hooks);

}  // namespace engine
