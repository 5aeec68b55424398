#pragma once
// Recorded sessions. A recording is an input script (so --script runs it too) with a header of
// "#!" comment lines and, for --replay, a frame line before each frame's input and a state hash
// line after the first frame and after each second:
//   #! dastrova --scene Hub --seed 1 --mobile      the options the run was started with
//   #! screen 1280 720                             the screen size the scene was built at
//   #! display 1920 1080 window                    the display's own size, and whether a window ran
//   #! prefs i DefWhelee 3                         the preferences the run started with
//   0.016666666666666666 frame 0.016666666666666666
//   0.016666666666666666 key W down
//   0.016666666666666666 hash 3f2a09c4b1e07d55
// Replaying gives the recorded frames the same frame times and input, and stops at the first
// hash that differs.

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Script.h"
#include "engine/platform/Args.h"

namespace engine {

class Runtime;

class SessionRecorder {
 public:
  // Starts the file with the header and listens to the runtime's input; null and a reason when
  // the file cannot be written.
  static std::unique_ptr<SessionRecorder> open(const std::string& path, Runtime& rt, const AppOptions& session,
                                               std::string& error);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Around each frame: the frame line before it, the state hash after it when one is due.
  void beforeFrame(double dt);
  void afterFrame();
  // False once a write failed (the disk filled up); the reason is in the log.
  bool ok() const { return ok_; }

 private:
  SessionRecorder(std::FILE* file, Runtime& rt) : file_(file), rt_(rt) {}
  void line(const std::string& text);

  std::FILE* file_;
  Runtime& rt_;
  bool ok_ = true;
  bool hashed_ = false;  // the first frame's hash is written
  double nextHash_ = 1;  // unscaled time of the next hash (s)
};

// A recording read back.
struct Recording {
  AppOptions session;  // scene, seed, layout and ride of the recorded run
  Vec2 screen{1280, 720};
  int displayWidth = 1280, displayHeight = 720;
  bool windowed = false;
  std::map<std::string, PrefsStore::Value, std::less<>> prefs;
  ScriptParseResult script;
};

// False with "line N: reason" when the text is no recording.
bool parseRecording(const std::string& text, Recording& out, std::string& error);

// Feeds a recording's input to its frames, in order (the runner gives each frame its time).
class ReplayInput : public FrameSystem {
 public:
  ReplayInput(InputState& input, const ScriptParseResult& script);
  void pollDevices() override;
  size_t frames() const { return byFrame_.size(); }

 private:
  InputState& input_;
  std::vector<std::vector<InputEvent>> byFrame_;
  size_t next_ = 0;
};

// What a window does with the display settings, for replays of windowed sessions: a requested
// resolution is taken at the next frame (the recording carries the size it got) and F11 or
// Alt+Enter switch full screen.
class ReplayDisplay : public FrameSystem {
 public:
  explicit ReplayDisplay(Runtime& rt) : rt_(rt) {}
  void pollDevices() override;
  void present() override;

 private:
  Runtime& rt_;
};

}  // namespace engine
