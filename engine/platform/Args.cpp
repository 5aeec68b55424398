/*
 * Turns the command line into AppOptions and back, and holds the help text. parseArgs walks the
 * arguments once, converts values strictly and returns at the first fault with a one-line message;
 * rules that span several options are checked after the walk. formatArgs goes the other way and
 * leaves out whatever equals a default AppOptions. A new option therefore needs a branch in
 * parseArgs, a line in formatArgs and one in usageText, plus an entry in kSessionOptions if a
 * recording supplies it.
 */
#include "engine/platform/Args.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// The whole string must be consumed: "12x" stops at the x and fails, as do "", " 12", "+12" and
// values out of range.
bool toInt(const std::string& s, int64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// For an unsigned target from_chars takes no minus sign, so "-1" is refused rather than wrapped to
// a huge number.
bool toUnsigned(const std::string& s, uint64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool toDouble(const std::string& s, double& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars accepts "inf" and "nan", hence the finite test.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

std::string num(double v) {
  char buf[32];
  // Writes the shortest text that reads back as the same double, so 0.1 becomes "0.1" and
  // formatted options parse to equal values.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Empty parts are dropped: "a,,b," gives a and b, and "," gives an empty list.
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

// A value as it goes into an error line: control characters escaped, long ones cut.
std::string printable(const std::string& v) {
  constexpr size_t kShown = 80;
  std::string o;
  // The limit counts input bytes, not output characters; a newline takes one of the 80 but prints
  // as the four characters \x0a.
  for (size_t i = 0; i < v.size() && i < kShown; ++i) {
    // Unsigned, so bytes from 0x80 up, as in UTF-8 text, do not turn negative and get escaped as
    // control characters.
    auto c = static_cast<unsigned char>(v[i]);
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      o += buf;
    } else {
      o += static_cast<char>(c);
    }
  }
  if (v.size() > kShown) o += "...";
  return o;
}

std::string quoted(const std::string& v) { return "\"" + printable(v) + "\""; }

// Options that a replay takes from its recording instead.
constexpr const char* kSessionOptions[] = {"--scene", "--seed",   "--mobile", "--ride",
                                           "--dt",    "--script", "--monkey", "--record"};

}  // namespace

std::string usageText() {
  return "usage: dastrova [options]\n"
         "  --headless              run without window, GPU or sound device\n"
         "  --scene NAME            start in this scene (default: Hub)\n"
         "  --list-scenes           print the registered scenes and exit\n"
         "  --frames N              stop after N frames\n"
         "  --dt SECONDS            fixed frame time (default 1/60 s when headless)\n"
         "  --seed N                seed of the random generator (default 1)\n"
         "  --data-dir DIR          where preferences and other user data live\n"
         "  --script FILE           timed input script\n"
         "  --monkey SEED           random input over every device and the scene's UI controls\n"
         "  --record FILE           write the input this session receives, with state hashes\n"
         "  --replay FILE           replay a recording headless; stops where the state differs\n"
         "  --watch                 fail when a body leaves the world or the heap keeps growing\n"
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
  // Option names as typed, without their values. The replay check needs them because `--seed 1`
  // leaves the options equal to the defaults.
  std::vector<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      // A following "--" argument counts as a missing value, so `--scene --headless` is an error.
      // A single dash passes, which lets `--frames -5` reach its own range check.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = "missing value for " + printable(a);
        return false;
      }
      // Advancing `i` keeps the loop from reading the value as an option.
      out = args[++i];
      return true;
    };
    // A name or path: an empty one would silently mean the default.
    auto text = [&](std::string& out, const char* what) -> bool {
      if (!value(out)) return false;
      if (out.empty()) r.error = a + " needs " + what + ", got \"\"";
      return !out.empty();
    };
    std::string v;
    given.push_back(a);
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--mobile") {
      o.mobile = true;
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!text(o.scene, "a scene name")) return r;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      // Negative counts are refused because they mean "until quit" in AppOptions; 0 is accepted
      // and runs no frames.
      if (!toInt(v, o.frames) || o.frames < 0) {
        r.error = "--frames needs a whole number of frames, got " + quoted(v);
        return r;
      }
    } else if (a == "--dt") {
      if (!value(v)) return r;
      // The upper bound 1 is accepted, but 0 is not, since it stands for "not set".
      if (!toDouble(v, o.dt) || o.dt <= 0 || o.dt > 1) {
        r.error = "--dt needs seconds between 0 and 1, got " + quoted(v);
        return r;
      }
    } else if (a == "--seed" || a == "--monkey") {
      if (!value(v)) return r;
      uint64_t s;
      if (!toUnsigned(v, s)) {
        r.error = a + " needs a whole number from 0 to 18446744073709551615, got " + quoted(v);
        return r;
      }
      if (a == "--seed")
        o.seed = s;
      else
        o.monkey = s;
    } else if (a == "--data-dir") {
      if (!text(o.dataDir, "a directory")) return r;
    } else if (a == "--script") {
      if (!text(o.script, "a file")) return r;
    } else if (a == "--record") {
      if (!text(o.record, "a file")) return r;
    } else if (a == "--replay") {
      if (!text(o.replay, "a file")) return r;
    } else if (a == "--inspect") {
      if (!value(v)) return r;
      auto names = splitComma(v);
      // Catches an option after a comma, as in `A,--watch`; value() has already refused one at the
      // start.
      bool optionLike = std::any_of(names.begin(), names.end(), [](auto& n) { return n.rfind("--", 0) == 0; });
      if (names.empty() || optionLike) {
        r.error = "--inspect needs object names separated by commas, got " + quoted(v);
        return r;
      }
      // Repeated --inspect options add up, whereas a repeated --scene or --seed keeps the last
      // value.
      for (auto& n : names) o.inspect.push_back(n);
    } else if (a == "--report") {
      if (!text(o.report, "a file")) return r;
    } else if (a == "--report-every") {
      if (!value(v)) return r;
      if (!toDouble(v, o.reportEvery) || o.reportEvery <= 0) {
        r.error = "--report-every needs a positive number of seconds, got " + quoted(v);
        return r;
      }
    } else if (a == "--screenshot") {
      if (!text(o.screenshot, "a file")) return r;
    } else if (a == "--ride") {
      if (!text(o.ride, "a motorbike name")) return r;
    } else {
      r.error = "unknown option " + printable(a);
      return r;
    }
  }
  // Checked after the walk, so the order of the arguments does not matter.
  if (!o.replay.empty()) {
    for (const char* opt : kSessionOptions)
      if (std::find(given.begin(), given.end(), opt) != given.end()) {
        r.error = std::string("--replay takes the scene, seed, layout, input and frame times from the recording; ") +
                  opt + " cannot go with it";
        return r;
      }
    if (!o.screenshot.empty()) {
      r.error = "--replay runs headless and takes no --screenshot";
      return r;
    }
    o.headless = true;
  }
  return r;
}

std::vector<std::string> formatArgs(const AppOptions& o) {
  const AppOptions d;
  std::vector<std::string> a;
  auto flag = [&](bool on, const char* name) {
    if (on) a.push_back(name);
  };
  auto opt = [&](const std::string& v, const char* name) {
    if (v.empty()) return;
    a.push_back(name);
    a.push_back(v);
  };
  // A replay implies headless and parseArgs sets it again, so the flag is left out here.
  flag(o.headless && o.replay.empty(), "--headless");
  opt(o.scene, "--scene");
  if (o.frames != d.frames) opt(std::to_string(o.frames), "--frames");
  if (o.dt != d.dt) opt(num(o.dt), "--dt");
  if (o.seed != d.seed) opt(std::to_string(o.seed), "--seed");
  opt(o.dataDir, "--data-dir");
  opt(o.script, "--script");
  // Tests for presence, not value, so a monkey seed of 0 is kept.
  if (o.monkey) opt(std::to_string(*o.monkey), "--monkey");
  opt(o.record, "--record");
  opt(o.replay, "--replay");
  flag(o.watch, "--watch");
  std::string names;
  // Joined with commas into the single value that splitComma takes apart again.
  for (auto& n : o.inspect) names += (names.empty() ? "" : ",") + n;
  opt(names, "--inspect");
  opt(o.report, "--report");
  if (o.reportEvery != d.reportEvery) opt(num(o.reportEvery), "--report-every");
  opt(o.screenshot, "--screenshot");
  flag(o.mobile, "--mobile");
  opt(o.ride, "--ride");
  flag(o.listScenes, "--list-scenes");
  flag(o.help, "--help");
  return a;
}

}  // namespace engine
