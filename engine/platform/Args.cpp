#include "engine/platform/Args.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

bool toInt(const std::string& s, int64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool toDouble(const std::string& s, double& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

std::vector<std::string> splitComma(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t c = s.find(',', start);
    std::string part = s.substr(start, c == std::string::npos ? std::string::npos : c - start);
    if (!part.empty()) out.push_back(part);
    if (c == std::string::npos) break;
    start = c + 1;
  }
  return out;
}

}  // namespace

std::string usageText() {
  return "usage: dastrova [options]\n"
         "  --headless              run without window, GPU or sound device\n"
         "  --scene NAME            start in this scene (default: Hub)\n"
         "  --frames N              stop after N frames\n"
         "  --dt SECONDS            fixed frame time (default 1/60 s when headless)\n"
         "  --seed N                seed of the random generator (default 1)\n"
         "  --data-dir DIR          where preferences and other user data live\n"
         "  --script FILE           timed input script\n"
         "  --inspect NAME[,NAME]   objects whose fields go into the report\n"
         "  --report FILE           write the inspected objects as JSON at the end\n"
         "  --report-every SECONDS  write a snapshot this often (the report is then a list)\n"
         "  --screenshot FILE       write a PNG of the last frame\n"
         "  --mobile                touch layout, the mouse acts as one finger\n"
         "  --ride MotoN            start riding this motorbike\n"
         "  --help                  this text\n";
}

ArgsResult parseArgs(const std::vector<std::string>& args) {
  ArgsResult r;
  AppOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = "missing value for " + a;
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--mobile") {
      o.mobile = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      if (!toInt(v, o.frames) || o.frames < 0) {
        r.error = "--frames needs a whole number of frames, got \"" + v + "\"";
        return r;
      }
    } else if (a == "--dt") {
      if (!value(v)) return r;
      if (!toDouble(v, o.dt) || o.dt <= 0 || o.dt > 1) {
        r.error = "--dt needs seconds between 0 and 1, got \"" + v + "\"";
        return r;
      }
    } else if (a == "--seed") {
      if (!value(v)) return r;
      int64_t s;
      if (!toInt(v, s) || s < 0) {
        r.error = "--seed needs a whole number, got \"" + v + "\"";
        return r;
      }
      o.seed = static_cast<uint64_t>(s);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--inspect") {
      if (!value(v)) return r;
      for (auto& n : splitComma(v)) o.inspect.push_back(n);
    } else if (a == "--report") {
      if (!value(o.report)) return r;
    } else if (a == "--report-every") {
      if (!value(v)) return r;
      if (!toDouble(v, o.reportEvery) || o.reportEvery <= 0) {
        r.error = "--report-every needs a positive number of seconds, got \"" + v + "\"";
        return r;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else if (a == "--ride") {
      if (!value(o.ride)) return r;
    } else {
      r.error = "unknown option " + a;
      return r;
    }
  }
  return r;
}

}  // namespace engine
