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
  double reportEvery = 0;          // > 0: a snapshot every this many seconds of game time
  std::string screenshot;          // written after the last frame
  bool mobile = false;             // touch layout on the desktop, the mouse as one finger
  std::string ride;                // developer shortcut: start riding this motorbike
  std::optional<uint64_t> monkey;  // seed of random input over every device and the scene's UI
  std::string record;              // write the input the session receives, with state hashes, here
  std::string replay;              // replay this recording headless, checking its state hashes
  bool watch = false;              // fail when a body leaves the world or the heap keeps growing
  bool listScenes = false;
  bool help = false;
  bool operator==(const AppOptions&) const = default;
};

struct ArgsResult {
  AppOptions options;
  std::string error;  // non-empty: print it (one line) and exit with code 2
};

ArgsResult parseArgs(const std::vector<std::string>& args);
// Arguments that parse back to the same options (defaults left out).
std::vector<std::string> formatArgs(const AppOptions& options);
std::string usageText();

}  // namespace engine
