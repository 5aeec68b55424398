#pragma once
// The audio of a running game: a global frame system that, while drawing, places every enabled
// source of the active scene around the first enabled listener, hands the voices to the mixer,
// and then runs the sources' clocks. Without a mixer (the null backend) the same state is kept
// and nothing is heard.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/Spatial.h"
#include "engine/core/Scene.h"

namespace engine {

class Runtime;

enum class AudioBackendKind {
  Null,      // no sound; playback state still truthful
  Device,    // the system's sound device through OpenAL Soft
  Loopback,  // OpenAL Soft rendering into memory, for tests (no device or environment needed)
};

struct AudioOptions {
  AudioBackendKind kind = AudioBackendKind::Null;
  std::string deviceName;  // Device: empty opens the default device
  int loopbackSampleRate = 44100;
};

class AudioSystem : public FrameSystem {
 public:
  static constexpr const char* kNoDeviceWarning = "No sound device; playing silently";
  static constexpr const char* kDeviceLostWarning = "Sound device lost; playing silently";

  // A device that cannot be opened, or is lost later, falls back to Null with one warning.
  AudioSystem(Runtime& runtime, AudioOptions options = {});
  ~AudioSystem() override;

  // What actually runs.
  AudioBackendKind kind() const { return kind_; }
  const std::string& deviceName() const { return deviceName_; }

  float volume = 1;  // master gain in [0, 1]
  // Where the scene is heard from when it has no enabled AudioListener (the app can hand in the
  // rendering camera's pose); without one, from the origin looking along +z.
  std::function<std::optional<ListenerPose>()> fallbackListener;

  void render() override;

  // Loopback: interleaved stereo float samples mixed since the last call (empty otherwise).
  std::vector<float> takeRendered();
  int sampleRate() const;
  // Voices the mixer holds now (0 with the null backend).
  int voiceCount() const;

 private:
  Runtime& runtime_;
  AudioBackendKind kind_ = AudioBackendKind::Null;
  std::string deviceName_;
  std::unique_ptr<OpenAlBackend> backend_;
  std::vector<MixVoice> voices_;
};

// Adds the audio system to a runtime. Without a kind: null for headless runs, else the sound
// device (null with one warning when none opens).
AudioSystem& addAudio(Runtime& runtime, AudioBackendKind kind);
AudioSystem& addAudio(Runtime& runtime);

}  // namespace engine
