// The game executable: the engine's application loop with the game's scenes.

#include <cstdio>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/motorbike/Motorbike.h"
#include "engine/platform/App.h"
#include "engine/platform/Desktop.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::ArgsResult parsed = engine::parseArgs(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "dastrova: %s\n%s", parsed.error.c_str(), engine::usageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%s", engine::usageText().c_str());
    return 0;
  }
  engine::AppHooks hooks;
  hooks.setup = [](engine::Runtime& rt, const engine::AppOptions& o) {
    content::registerScenes(rt.scenes());
    if (!o.ride.empty()) content::addRideOption(rt, o.ride);
  };
  hooks.startPlatform = engine::startDesktop;
  return engine::runApp(parsed.options, hooks);
}
