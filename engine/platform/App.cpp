#include "engine/platform/App.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Report.h"
#include "engine/input/Input.h"
#include "engine/input/Script.h"

namespace engine {

namespace {

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int runApp(const AppOptions& o, const AppHooks& hooks) {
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
  ro.headless = o.headless;
  ro.seed = o.seed;
  ro.dataDir = o.dataDir.empty() ? PrefsStore::defaultDirectory() : std::filesystem::path(o.dataDir);
  Runtime rt(ro);
  rt.input().mouseAsTouch = o.mobile;
  if (hooks.setup) hooks.setup(rt, o);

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
  // The script comes after the devices, so scripted input wins within a frame.
  if (!script.empty()) rt.addSystem(std::make_unique<ScriptedInput>(rt.input(), std::move(script)));

  rt.loadSceneNow(sceneName);

  double fixedDt = o.dt > 0 ? o.dt : (o.headless ? 1.0 / 60.0 : 0);
  JsonWriter reports;
  bool everyMode = o.reportEvery > 0 && !o.report.empty();
  if (everyMode) reports.beginArray();
  double nextReport = 0;

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (int64_t f = 0; o.frames < 0 || f < o.frames; ++f) {
    if (rt.quitRequested()) break;
    double dt = fixedDt;
    if (dt <= 0) {
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    rt.frame(dt);
    if (everyMode && rt.clock().timeExact() + 1e-9 >= nextReport) {
      writeSnapshot(reports, rt, o.inspect);
      nextReport += o.reportEvery;
    }
  }

  if (!o.report.empty()) {
    std::string text;
    if (everyMode) {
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
  return 0;
}

}  // namespace engine
