/*
 * Drives one run from checked options to an exit code. File arguments are probed and read before
 * the Runtime exists, and a replay's recording overwrites the matching options. The hooks then
 * register scenes, open the platform and check the loaded scene, with recorder and input systems
 * added in between. One loop picks each frame's time, advances the runtime and lets the recorder,
 * snapshots, watch and replay hashes look at the result. `failed` carries the verdict past the
 * loop, so a report is still written after a breach.
 */
#include "engine/platform/App.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Report.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "engine/input/Script.h"
#include "engine/platform/Monkey.h"
#include "engine/platform/Recording.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WorldWatch.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  // An empty file sets failbit on `ss`, not on `in`, so it counts as read and yields an empty
  // string.
  return static_cast<bool>(in) || in.eof();
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // A full disk shows only when the buffer goes out.
  out.close();
  return !out.fail();
}

// A file the run reads: it must be there and be a file.
std::string readable(const std::string& path, const char* option) {
  std::error_code ec;
  // The error_code overload turns a failed lookup into a status to test instead of an exception.
  auto st = fs::status(path, ec);
  if (!fs::exists(st)) return std::string(option) + " " + path + " does not exist";
  if (fs::is_directory(st)) return std::string(option) + " " + path + " is a directory, not a file";
  if (::access(path.c_str(), R_OK) != 0)
    return std::string(option) + " " + path + " cannot be read: " + std::strerror(errno);
  return "";
}

// A file the run writes: a file that may be replaced, or a new one in a directory that takes it.
std::string writable(const std::string& path, const char* option) {
  std::error_code ec;
  auto st = fs::status(path, ec);
  if (fs::is_directory(st)) return std::string(option) + " " + path + " is a directory, not a file";
  if (fs::exists(st)) {
    if (::access(path.c_str(), W_OK) != 0)
      return std::string(option) + " " + path + " cannot be written: " + std::strerror(errno);
    return "";
  }
  // "logs/out.json" gives "logs"; a bare "out.json" has no parent, so the current directory is
  // tested.
  fs::path dir = fs::path(path).parent_path();
  if (dir.empty()) dir = ".";
  if (!fs::is_directory(dir, ec)) return std::string(option) + " " + path + ": no directory " + dir.string();
  // Creating a file needs both write and search permission on its directory.
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return std::string(option) + " " + path + " cannot be written: " + std::strerror(errno);
  return "";
}

// Every path the run will use, checked before it starts, so a run never fails at its end.
std::string checkPaths(const AppOptions& o) {
  std::string e;
  // The assignment inside each condition keeps the message, so the first bad path is the one
  // reported.
  if (!o.script.empty() && !(e = readable(o.script, "--script")).empty()) return e;
  if (!o.replay.empty() && !(e = readable(o.replay, "--replay")).empty()) return e;
  if (!o.report.empty() && !(e = writable(o.report, "--report")).empty()) return e;
  if (!o.screenshot.empty() && !(e = writable(o.screenshot, "--screenshot")).empty()) return e;
  if (!o.record.empty() && !(e = writable(o.record, "--record")).empty()) return e;
  std::error_code ec;
  // A data directory that does not exist yet passes; only an existing non-directory is refused.
  if (!o.dataDir.empty() && fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
    return "--data-dir " + o.dataDir + " is not a directory";
  return "";
}

std::string hex(uint64_t h) {
  // Sixteen digits and the terminator; 255 prints as 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace

int runApp(const AppOptions& given, const AppHooks& hooks) {
  // A copy, because a replay overwrites several options below.
  AppOptions o = given;
  if (std::string e = checkPaths(o); !e.empty()) {
    std::fprintf(stderr, "dastrova: %s\n", e.c_str());
    return 2;
  }

  // A replay runs the recorded scene, seed, layout and ride.
  Recording recording;
  if (!o.replay.empty()) {
    std::string text, error;
    if (!readFile(o.replay, text)) {
      std::fprintf(stderr, "dastrova: cannot read recording %s\n", o.replay.c_str());
      return 2;
    }
    if (!parseRecording(text, recording, error)) {
      std::fprintf(stderr, "dastrova: %s: %s\n", o.replay.c_str(), error.c_str());
      return 2;
    }
    o.scene = recording.session.scene;
    o.seed = recording.session.seed;
    o.mobile = recording.session.mobile;
    o.ride = recording.session.ride;
    o.headless = true;
  }

  std::vector<ScriptEvent> script;
  if (!o.script.empty()) {
    std::string text;
    if (!readFile(o.script, text)) {
      std::fprintf(stderr, "dastrova: cannot read script %s\n", o.script.c_str());
      return 2;
    }
    ScriptParseResult parsed = parseInputScript(text);
    if (!parsed.error.empty()) {
      std::fprintf(stderr, "dastrova: %s: %s\n", o.script.c_str(), parsed.error.c_str());
      return 2;
    }
    script = std::move(parsed.events);
  }

  RuntimeOptions ro;
  // Listing the scenes opens no devices.
  ro.headless = o.headless || o.listScenes;
  ro.seed = o.seed;
  // A replay never reads or writes the player's preferences: it starts from the recorded ones.
  if (o.replay.empty())
    ro.dataDir = o.dataDir.empty() ? PrefsStore::defaultDirectory() : std::filesystem::path(o.dataDir);
  Runtime rt(ro);
  if (!o.replay.empty()) {
    // The recorded preferences and sizes go in before the setup hook and the scene load, so both
    // can see them.
    rt.prefs().replaceAll(recording.prefs);
    rt.input().setScreenSize(recording.screen);
    DisplayState& d = DisplayState::of(rt);
    d.nativeWidth = recording.displayWidth;
    d.nativeHeight = recording.displayHeight;
    if (recording.windowed) {
      d.windowed = true;
      rt.addSystem(std::make_unique<ReplayDisplay>(rt));
    }
  }
  rt.input().mouseAsTouch = o.mobile;
  // Must come before the listing and the lookup below, which read the scenes registered so far.
  if (hooks.setup) hooks.setup(rt, o);

  if (o.listScenes) {
    for (auto& n : rt.scenes().names()) std::printf("%s\n", n.c_str());
    return 0;
  }

  std::string sceneName = o.scene.empty() ? hooks.defaultScene : o.scene;
  if (!rt.scenes().has(sceneName)) {
    std::string known;
    for (auto& n : rt.scenes().names()) known += (known.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "dastrova: unknown scene \"%s\"; known scenes: %s\n", sceneName.c_str(), known.c_str());
    return 2;
  }

  if (o.headless && !o.screenshot.empty()) {
    std::fprintf(stderr,
                 "dastrova: --screenshot needs a window (SDL_VIDEODRIVER=offscreen draws one without a display)\n");
    return 2;
  }
  if (!o.headless) {
    if (!hooks.startPlatform) {
      std::fprintf(stderr, "dastrova: this build has no window support; run with --headless\n");
      return 1;
    }
    if (!hooks.startPlatform(rt, o)) return 1;
  }

  // The recording starts once the window has its size, before the scene is built at it.
  std::unique_ptr<SessionRecorder> recorder;
  if (!o.record.empty()) {
    // Stores the resolved scene name, not a possibly empty option, so the recording does not
    // depend on the default scene.
    AppOptions session;
    session.scene = sceneName;
    session.seed = o.seed;
    session.mobile = o.mobile;
    session.ride = o.ride;
    std::string error;
    recorder = SessionRecorder::open(o.record, rt, session, error);
    if (!recorder) {
      std::fprintf(stderr, "dastrova: %s\n", error.c_str());
      return 2;
    }
  }
  // Input sources come after the devices, so scripted input wins within a frame.
  ReplayInput* replay = nullptr;
  // The runtime owns the system; `replay` only borrows it, and doubles as the flag for replay mode
  // in the loop.
  if (!o.replay.empty()) replay = &rt.addSystem(std::make_unique<ReplayInput>(rt.input(), recording.script));
  if (!script.empty()) rt.addSystem(std::make_unique<ScriptedInput>(rt.input(), std::move(script)));
  if (o.monkey) rt.addSystem(std::make_unique<Monkey>(rt, *o.monkey));

  rt.loadSceneNow(sceneName);
  if (hooks.check) {
    if (std::string e = hooks.check(rt, o); !e.empty()) {
      std::fprintf(stderr, "dastrova: %s\n", e.c_str());
      return 2;
    }
  }

  // `--dt 0.02` gives 0.02, a headless run without it 1/60, and a windowed one 0, which makes the
  // loop measure wall time.
  double fixedDt = o.dt > 0 ? o.dt : (o.headless ? 1.0 / 60.0 : 0);
  JsonWriter reports;
  bool everyMode = o.reportEvery > 0 && !o.report.empty();
  if (everyMode) reports.beginArray();
  double nextReport = 0;
  std::unique_ptr<WorldWatch> watch;
  if (o.watch) watch = std::make_unique<WorldWatch>(o.inspect);
  int failed = 0;

  int64_t frames = o.frames;
  // Each replayed frame needs a recorded time, so the count is capped: with 600 recorded frames,
  // -1 and 1000 both become 600, while 100 stays 100.
  if (replay && (frames < 0 || frames > static_cast<int64_t>(replay->frames())))
    frames = static_cast<int64_t>(replay->frames());
  size_t hashIndex = 0, hashesMatched = 0;
  using Clock = std::chrono::steady_clock;
  // Taken after the scene load, so loading time does not end up in the first measured frame.
  auto last = Clock::now();
  for (int64_t f = 0; frames < 0 || f < frames; ++f) {
    if (rt.quitRequested()) break;
    double dt = fixedDt;
    if (replay) {
      dt = recording.script.frames[static_cast<size_t>(f)].dt;
    } else if (dt <= 0) {
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    // The recorder gets the same dt as the runtime, and brackets the frame so that it sees both
    // sides of it.
    if (recorder) recorder->beforeFrame(dt);
    rt.frame(dt);
    if (recorder) recorder->afterFrame();
    // The tolerance absorbs rounding: thirty steps of 1/60 may sum to just under 0.5 and should
    // still trigger a snapshot due at 0.5. At most one snapshot is written per frame, even when a
    // long frame spans several intervals.
    if (everyMode && rt.clock().timeExact() + 1e-9 >= nextReport) {
      writeSnapshot(reports, rt, o.inspect);
      nextReport += o.reportEvery;
    }
    if (watch) {
      // A breach leaves the loop before this frame's replay hashes are compared.
      if (std::string e = watch->check(rt); !e.empty()) {
        std::fprintf(stderr, "dastrova: watch: %s\n", e.c_str());
        failed = 3;
        break;
      }
    }
    if (replay) {
      // The first frame whose state differs from the recording ends the replay.
      auto& hashes = recording.script.hashes;
      bool differs = false;
      // Hash entries are consumed in order and matched on the zero-based loop index, so they must
      // be sorted by frame. Several entries may share a frame, and a frame without an entry is not
      // compared.
      while (hashIndex < hashes.size() && hashes[hashIndex].frame == f) {
        const ScriptHash& want = hashes[hashIndex++];
        uint64_t got = worldStateHash(rt);
        if (got != want.hash) {
          std::fprintf(stderr,
                       "dastrova: replay differs at frame %lld (time %.3f s, recording line %d): recorded state %s, "
                       "replayed %s\n",
                       static_cast<long long>(rt.clock().frameCount()), rt.clock().unscaledTimeExact(), want.line,
                       hex(want.hash).c_str(), hex(got).c_str());
          differs = true;
          break;
        }
        ++hashesMatched;
      }
      if (differs) {
        failed = 3;
        break;
      }
    }
  }
  // The closing check runs only if nothing failed earlier; it prints either its own fault or the
  // summary.
  if (watch && !failed) {
    std::string e = watch->finish();
    std::fprintf(stderr, "dastrova: watch: %s\n", (e.empty() ? watch->summary() : e).c_str());
    if (!e.empty()) failed = 3;
  }
  if (replay && !failed)
    std::fprintf(stderr, "dastrova: replayed %lld frames of %s; all %zu state hashes match\n",
                 static_cast<long long>(rt.clock().frameCount()), o.replay.c_str(), hashesMatched);
  // A recorder failure gives 1, but does not replace a 3 already set.
  if (recorder && !recorder->ok()) failed = failed ? failed : 1;

  if (!o.report.empty()) {
    std::string text;
    if (everyMode) {
      // Closes the array opened before the loop, also when the loop ended early, so the JSON stays
      // well formed.
      reports.endArray();
      text = reports.str();
    } else {
      text = snapshotJson(rt, o.inspect);
    }
    text += "\n";
    if (!writeFile(o.report, text)) {
      std::fprintf(stderr, "dastrova: cannot write report %s\n", o.report.c_str());
      return 1;
    }
  }
  return failed;
}

}  // namespace engine
