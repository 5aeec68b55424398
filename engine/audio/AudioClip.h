#pragma once
// A sound: mono PCM samples at a sample rate, loaded from a WAV file or synthesised. Clips are
// immutable once made and shared (std::shared_ptr) by every source that plays them.

#include <cstdint>
#include <filesystem>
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
  static std::shared_ptr<AudioClip> make(std::string name, int sampleRate, std::vector<float> samples);
  static std::shared_ptr<AudioClip> fromPcm16(std::string name, int sampleRate, std::span<const int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  size_t sampleCount() const { return samples_.size(); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(lengthExact()); }
  double lengthExact() const { return static_cast<double>(samples_.size()) / sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }

  // Reports show a clip by its name.
  void describeValue(JsonWriter& w) const;

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
};

// RIFF WAVE files: 8/16/24/32-bit PCM or 32-bit float, any channel count (mixed down to mono).
// Returns null and sets error on a file it cannot read.
std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& path, std::string* error = nullptr);
// Writes 16-bit mono PCM; false when the file cannot be written.
bool writeWav(const AudioClip& clip, const std::filesystem::path& path);

}  // namespace engine
