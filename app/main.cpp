// The game executable: the engine's application loop with the game's scenes.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/frontend/GarageScene.h"
#include "content/motorbike/Motorbike.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Desktop.h"
#include "engine/render/Camera.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::ArgsResult parsed = engine::parseArgs(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "dastrova: %s (dastrova --help lists the options)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%s", engine::usageText().c_str());
    return 0;
  }
  engine::AppHooks hooks;
  hooks.setup = [](engine::Runtime& rt, const engine::AppOptions& o) {
    content::registerScenes(rt.scenes());
    // Scenes without a listener of their own (the free-fly views) are heard from the main camera.
    engine::addAudio(rt).fallbackListener = []() -> std::optional<engine::ListenerPose> {
      engine::Camera* camera = engine::Camera::main();
      if (!camera) return std::nullopt;
      engine::Transform& t = camera->transform();
      return engine::ListenerPose{t.position(), t.rotation()};
    };
    if (!o.ride.empty()) content::addRideOption(rt, o.ride);
  };
  hooks.startPlatform = engine::startDesktop;
  hooks.check = [](engine::Runtime& rt, const engine::AppOptions& o) -> std::string {
    return o.ride.empty() ? "" : content::rideProblem(rt.scene(), o.ride);
  };
  // A player starts in the garage; headless runs (tests, scripts, reports) and the ride shortcut
  // start in the world.
  if (!parsed.options.headless && parsed.options.ride.empty()) hooks.defaultScene = content::kGarageSceneName;
  return engine::runApp(parsed.options, hooks);
}
