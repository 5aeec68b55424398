/*
 * Writes a running session to a text file and turns such a file back into frames to replay. The
 * recorder taps the runtime's input, so events land between the frame lines of beforeFrame and the
 * hash lines of afterFrame; the caller has to wrap each frame in that pair. parseRecording reads
 * the header itself and hands the whole text to the script parser, whose events ReplayInput sorts
 * by frame and applies one frame per poll. ReplayDisplay stands in for the window's handling of
 * display requests and full-screen keys.
 */
#include "engine/platform/Recording.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

constexpr std::string_view kMark = "#! ";

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// A name survives a script line when it reads back the same: no comment mark, no line break,
// single spaces between words.
bool scriptable(const std::string& name) {
  if (name.find('#') != std::string::npos) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  // Two spaces in "Fire  1" come back as one, so the joined text differs and the name is refused.
  std::string joined;
  for (auto& w : words(name)) joined += (joined.empty() ? "" : " ") + w;
  return joined == name;
}

bool named(const InputEvent& e) {
  return e.kind == InputEvent::Kind::Axis || e.kind == InputEvent::Kind::Button || e.kind == InputEvent::Kind::Ui;
}

// The whole string has to be a number within lo to hi: "720x" stops at the x and fails. Use v only
// when this returns true.
bool toInt(const std::string& s, int lo, int hi, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= lo && v <= hi;
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::string& path, Runtime& rt, const AppOptions& session,
                                                       std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  // The recorder owns the file from here, so the early return below closes it through the
  // destructor.
  std::unique_ptr<SessionRecorder> r(new SessionRecorder(f, rt));
  r->line("# A recorded session: dastrova --replay FILE replays it and checks its state hashes;");
  r->line("# dastrova --script FILE plays its input.");
  std::string args;
  for (auto& a : formatArgs(session)) args += " " + a;
  r->line(std::string(kMark) + "dastrova" + args);
  Vec2 screen = rt.input().screenSize();
  r->line(std::string(kMark) + "screen " + std::to_string(static_cast<int>(screen.x)) + " " +
          std::to_string(static_cast<int>(screen.y)));
  // Window::open fills in these fields, so a windowed session needs its window before its
  // recorder.
  DisplayState& d = DisplayState::of(rt);
  r->line(std::string(kMark) + "display " + std::to_string(d.nativeWidth) + " " + std::to_string(d.nativeHeight) +
          (d.windowed ? " window" : " headless"));
  std::istringstream prefs(PrefsStore::serialize(rt.prefs().values()));
  for (std::string l; std::getline(prefs, l);) r->line(std::string(kMark) + "prefs " + l);
  SessionRecorder* self = r.get();
  // The raw pointer stays valid when the unique_ptr is moved to the caller, and the destructor
  // removes the tap before the object goes.
  rt.input().setTap([self](const InputEvent& e) {
    if (named(e) && !scriptable(e.name)) {
      Log::warningOnce("record:" + e.name, "Input named \"" + e.name + "\" cannot be written to a recording");
      return;
    }
    self->line(formatScriptLine(self->rt_.clock().unscaledTimeExact(), e));
  });
  if (!r->ok_) {
    error = "cannot write the recording " + path;
    return nullptr;
  }
  return r;
}

SessionRecorder::~SessionRecorder() {
  rt_.input().setTap(nullptr);
  std::fclose(file_);
}

void SessionRecorder::line(const std::string& text) {
  if (!ok_) return;
  if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) < 0) {
    ok_ = false;
    Log::error("The recording could not be written on: " + std::string(std::strerror(errno)));
  }
}

void SessionRecorder::beforeFrame(double dt) {
  // The clock has not advanced yet, so the line carries the time at the end of the step: at 1.0 s
  // with dt 0.5 it reads 1.5. A negative dt adds nothing to that time.
  line(formatFrameLine(rt_.clock().unscaledTimeExact() + std::max(0.0, dt), dt));
}

void SessionRecorder::afterFrame() {
  double t = rt_.clock().unscaledTimeExact();
  // Frame times add up with rounding, so a sum of 0.9999999999 counts as second 1. The same margin
  // goes into the floor below; without it nextHash_ would stay 1 and the next frame would be
  // hashed again.
  if (!hashed_ || t + 1e-9 >= nextHash_) {
    line(formatHashLine(t, worldStateHash(rt_)));
    hashed_ = true;
    nextHash_ = std::floor(t + 1e-9) + 1;
  }
  // A crash keeps everything up to its last whole frame.
  if (std::fflush(file_) != 0 && ok_) {
    ok_ = false;
    Log::error("The recording could not be written on: " + std::string(std::strerror(errno)));
  }
}

bool parseRecording(const std::string& text, Recording& out, std::string& error) {
  out = Recording();
  std::istringstream in(text);
  std::string l, prefs;
  bool started = false;
  int n = 0;
  auto fail = [&](const std::string& why) {
    // n is the current line while the header is read and is reset to 0 afterwards, which drops the
    // prefix from whole-file errors.
    error = n > 0 ? "line " + std::to_string(n) + ": " + why : why;
    return false;
  };
  while (std::getline(in, l)) {
    ++n;
    if (l.rfind(kMark, 0) != 0) continue;
    std::vector<std::string> w = words(l.substr(kMark.size()));
    if (w.empty()) return fail("an empty \"#!\" line");
    if (w[0] == "dastrova") {
      ArgsResult a = parseArgs(std::vector<std::string>(w.begin() + 1, w.end()));
      if (!a.error.empty()) return fail(a.error);
      // Copying the four allowed options into a fresh AppOptions and comparing the two finds
      // another option changed from its default without naming it.
      AppOptions session;
      session.scene = a.options.scene;
      session.seed = a.options.seed;
      session.mobile = a.options.mobile;
      session.ride = a.options.ride;
      if (!(session == a.options) || session.scene.empty())
        return fail("a recording starts with --scene and may give --seed, --mobile and --ride, nothing else");
      out.session = session;
      started = true;
    } else if (w[0] == "screen" || w[0] == "display") {
      int width, height;
      bool display = w[0] == "display";
      if (w.size() != (display ? 4u : 3u) || !toInt(w[1], 1, 16384, width) || !toInt(w[2], 1, 16384, height) ||
          (display && w[3] != "window" && w[3] != "headless"))
        return fail(display ? "display lines are: display <width> <height> window|headless"
                            : "screen lines are: screen <width> <height>");
      if (display) {
        out.displayWidth = width;
        out.displayHeight = height;
        out.windowed = w[3] == "window";
      } else {
        out.screen = Vec2(static_cast<float>(width), static_cast<float>(height));
      }
    } else if (w[0] == "prefs") {
      prefs += l.substr(kMark.size() + 6) + "\n";
    } else {
      return fail("unknown \"#!\" line \"" + w[0] + "\"");
    }
  }
  n = 0;
  if (!started) return fail("no \"#! dastrova\" line: this is not a recording");
  if (!prefs.empty() && !PrefsStore::parse(prefs, out.prefs)) return fail("the recorded preferences are damaged");
  // The script parser gets the full text, header included, since those lines are comments to it.
  out.script = parseInputScript(text);
  if (!out.script.error.empty()) {
    error = out.script.error;
    return false;
  }
  if (out.script.frames.empty())
    return fail("no frame lines: this is a script, not a recording (run it with --script)");
  return true;
}

ReplayInput::ReplayInput(InputState& input, const ScriptParseResult& script)
    : input_(input), byFrame_(script.frames.size()) {
  for (const ScriptEvent& e : script.events) {
    // A negative frame number counts as frame 0, and events past the last frame are dropped.
    size_t f = static_cast<size_t>(std::max(e.frame, 0));
    if (f < byFrame_.size()) byFrame_[f].push_back(e.input);
  }
}

void ReplayInput::pollDevices() {
  if (next_ >= byFrame_.size()) return;
  for (const InputEvent& e : byFrame_[next_]) input_.apply(e);
  ++next_;
}

void ReplayDisplay::pollDevices() {
  DisplayState& d = DisplayState::of(rt_);
  if (!d.resolutionRequested) return;
  d.resolutionRequested = false;
  d.fullScreen = d.requestedFullScreen;
}

void ReplayDisplay::present() {
  InputState& in = rt_.input();
  DisplayState& d = DisplayState::of(rt_);
  // The same key test as in Window::present, made in the same phase, so fullScreen flips in the
  // same frame as it did in the recorded run.
  if (in.getKeyDown(Key::F11) || (in.getKeyDown(Key::Return) && (in.getKey(Key::LeftAlt) || in.getKey(Key::RightAlt))))
    d.fullScreen = !d.fullScreen;
}

}  // namespace engine
