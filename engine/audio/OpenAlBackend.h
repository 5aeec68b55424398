#pragma once
// The OpenAL Soft mixer behind the AudioSystem: a real output device or a loopback device that
// renders into memory. It mirrors the voices the sources report each frame; it never decides
// whether a clip plays (the sources' clocks do).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace engine {

// One voice as it should sound this frame.
struct MixVoice {
  uint64_t id = 0;
  std::shared_ptr<AudioClip> clip;
  double position = 0;  // seconds into the clip, where a new voice starts
  float gain = 1;
  float pitch = 1;
  bool looping = false;
  bool paused = false;
  Vec3 direction{0, 0, 1};  // listener frame, engine axes
};

class OpenAlBackend {
 public:
  ~OpenAlBackend();
  // Null and an explanation when the device or its context cannot be opened.
  static std::unique_ptr<OpenAlBackend> openDevice(const std::string& deviceName, std::string* error);
  static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate, std::string* error);

  // Starts new voices, updates the others, and stops those no longer listed.
  void mix(std::span<const MixVoice> voices);
  // Loopback only: mixes this many seconds of output into the rendered buffer.
  void render(double seconds);
  // Loopback only: interleaved stereo samples mixed since the last call.
  std::vector<float> takeRendered();

  // False once a real device was unplugged or failed.
  bool connected() const;
  bool loopback() const;
  int sampleRate() const;
  std::string deviceName() const;
  int voiceCount() const;

 private:
  struct Impl;
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
