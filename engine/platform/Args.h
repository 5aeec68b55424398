#pragma once
// Command-line options of the game executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
  bool headless = false;
  std::string scene;    // empty: the default scene
  int64_t frames = -1;  // < 0: until quit
  double dt = 0;        // fixed frame time; 0: wall time (1/60 s when headless)
  uint64_t seed = 1;
  std::string dataDir;  // empty: the user's data directory
  std::string script;
  std::vector<std::string> inspect;
  std::string report;
  double reportEvery = 0;  // > 0: a snapshot every this many seconds of game time
  std::string screenshot;  // written after the last frame
  bool mobile = false;     // touch layout on the desktop, the mouse as one finger
  std::string ride;        // developer shortcut: start riding this motorbike
  bool help = false;
};

struct ArgsResult {
  AppOptions options;
  std::string error;  // non-empty: print it and exit with code 2
};

ArgsResult parseArgs(const std::vector<std::string>& args);
std::string usageText();

}  // namespace engine
