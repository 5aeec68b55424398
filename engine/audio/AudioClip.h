#pragma once
// A sound: mono PCM samples at a sample rate, loaded from a WAV file or synthesised. Clips are
// immutable once made and shared (std::shared_ptr) by every source that plays them. A clip may
// be handed out while its samples are still being made on another thread: the first read of
// its samples or length waits for them.

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class JsonWriter;

class AudioClip {
 public:
  // Samples are floats in [-1, 1]; values outside are clipped when played.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  struct Later {};  // picks the constructor whose samples arrive later
  AudioClip(Later, std::string name, int sampleRate, std::shared_future<std::vector<float>> pending);
  static std::shared_ptr<AudioClip> make(std::string name, int sampleRate, std::vector<float> samples);
  // A clip whose samples arrive later through `pending`.
  static std::shared_ptr<AudioClip> deferred(std::string name, int sampleRate,
                                             std::shared_future<std::vector<float>> pending);
  static std::shared_ptr<AudioClip> fromPcm16(std::string name, int sampleRate, std::span<const int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  size_t sampleCount() const { return samples().size(); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(lengthExact()); }
  double lengthExact() const { return static_cast<double>(sampleCount()) / sampleRate_; }
  // Waits for samples still being made.
  const std::vector<float>& samples() const { return pending_.valid() ? pending_.get() : samples_; }
  // Whether the samples are there (reading them would not wait).
  bool ready() const;

  // Reports show a clip by its name.
  void describeValue(JsonWriter& w) const;

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;                      // when made at once
  std::shared_future<std::vector<float>> pending_;  // when made elsewhere
};

// RIFF WAVE files: 8/16/24/32-bit PCM or 32-bit float, any channel count (mixed down to mono).
// Returns null and sets error on a file it cannot read.
std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& path, std::string* error = nullptr);
// Writes 16-bit mono PCM; false when the file cannot be written.
bool writeWav(const AudioClip& clip, const std::filesystem::path& path);

}  // namespace engine
