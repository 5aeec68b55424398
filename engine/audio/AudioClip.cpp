/*
 * Makes mono clips from samples at hand or still to come, and reads and writes them as WAV. A clip
 * holds its samples in samples_ or waits for them through pending_, and a valid pending_ marks the
 * second kind. The loader first walks the file's chunks to find the format and the data, then
 * turns each sample into a float and averages the channels. The writer builds the whole file in
 * memory before writing it out.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/core/Json.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {
  // The length is found by dividing by the rate, so zero must not get through. The message uses
  // name_ because name has already been moved from.
  if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip '" + name_ + "': sample rate must be positive");
}

AudioClip::AudioClip(Later, std::string name, int sampleRate, std::shared_future<std::vector<float>> pending)
    : name_(std::move(name)), sampleRate_(sampleRate), pending_(std::move(pending)) {
  if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip '" + name_ + "': sample rate must be positive");
  // An invalid future would make the clip look like one made at once, with no samples.
  if (!pending_.valid()) throw std::invalid_argument("AudioClip '" + name_ + "': no samples to wait for");
}

std::shared_ptr<AudioClip> AudioClip::deferred(std::string name, int sampleRate,
                                               std::shared_future<std::vector<float>> pending) {
  return std::make_shared<AudioClip>(Later{}, std::move(name), sampleRate, std::move(pending));
}

bool AudioClip::ready() const {
  // Waiting zero seconds only asks for the state and does not block.
  return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<AudioClip> AudioClip::make(std::string name, int sampleRate, std::vector<float> samples) {
  return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int sampleRate, std::span<const int16_t> samples) {
  std::vector<float> f(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just below 1.
  for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
  return make(std::move(name), sampleRate, std::move(f));
}

void AudioClip::describeValue(JsonWriter& w) const { w.value(std::string_view(name_)); }

namespace {

// Builds the value from little-endian bytes, whatever the byte order of the machine. The top byte
// is made unsigned first, so the shift does not run into the sign bit of an int.
uint32_t readU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t readU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void putU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putU16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}

std::shared_ptr<AudioClip> fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, "cannot open " + path.string());
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
    return fail(error, path.string() + " is not a WAVE file");

  int format = 0, channels = 0, rate = 0, bits = 0;
  const unsigned char* pcm = nullptr;
  size_t pcmBytes = 0;
  // Each chunk is a four-byte tag, a four-byte size and then the body. Chunks of other kinds are
  // stepped over.
  for (size_t at = 12; at + 8 <= data.size();) {
    uint32_t size = readU32(&data[at + 4]);
    const unsigned char* body = &data[at + 8];
    // The body is cut off at the end of the file, so a shortened data chunk still gives the
    // samples that are there.
    size_t available = std::min<size_t>(size, data.size() - at - 8);
    if (std::memcmp(&data[at], "fmt ", 4) == 0 && available >= 16) {
      format = readU16(body);
      channels = readU16(body + 2);
      rate = static_cast<int>(readU32(body + 4));
      bits = readU16(body + 14);
      // WAVE_FORMAT_EXTENSIBLE keeps the real format in its sub-format GUID.
      if (format == 0xFFFE && available >= 26) format = readU16(body + 24);
    } else if (std::memcmp(&data[at], "data", 4) == 0) {
      pcm = body;
      pcmBytes = available;
    }
    // Chunk bodies are padded to an even size: a size of 5 moves on by 14 bytes.
    at += 8 + size + (size & 1);
  }
  bool isPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool isFloat = format == 3 && bits == 32;
  if (!pcm || channels <= 0 || rate <= 0 || !(isPcm || isFloat))
    return fail(error, path.string() + ": unsupported WAVE format");

  size_t bytesPerSample = static_cast<size_t>(bits / 8);
  // Whole division drops an incomplete frame at the end.
  size_t frames = pcmBytes / (bytesPerSample * static_cast<size_t>(channels));
  std::vector<float> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) {
      const unsigned char* p = pcm + (f * static_cast<size_t>(channels) + static_cast<size_t>(c)) * bytesPerSample;
      float v;
      if (isFloat) {
        uint32_t u = readU32(p);
        std::memcpy(&v, &u, 4);
      } else if (bits == 8) {
        // 8-bit samples are unsigned around 128, so 128 is silence and 0 is -1.
        v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
      } else if (bits == 16) {
        v = static_cast<float>(static_cast<int16_t>(readU16(p))) / 32768.0f;
      } else if (bits == 24) {
        // The three bytes go into the top of the word, and the shift back down carries the sign
        // along: FF FF FF becomes -1.
        int32_t s = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24)) >> 8;
        v = static_cast<float>(s) / 8388608.0f;
      } else {
        v = static_cast<float>(static_cast<int32_t>(readU32(p))) / 2147483648.0f;
      }
      sum += v;
    }
    // The mean, unlike the sum, keeps the mix within the range of the channels.
    mono[f] = sum / static_cast<float>(channels);
  }
  return AudioClip::make(path.stem().string(), rate, std::move(mono));
}

bool writeWav(const AudioClip& clip, const std::filesystem::path& path) {
  const auto& s = clip.samples();
  // Each sample takes two bytes. Reading the samples above waits if they are still being made.
  uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes less 8, plus
  // the data.
  putU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  // The format chunk has 16 bytes: PCM, one channel, sample rate, bytes per second, bytes per
  // frame and bits per sample.
  putU32(out, 16);
  putU16(out, 1);
  putU16(out, 1);
  putU32(out, static_cast<uint32_t>(clip.sampleRate()));
  putU32(out, static_cast<uint32_t>(clip.sampleRate()) * 2);
  putU16(out, 2);
  putU16(out, 16);
  out += "data";
  putU32(out, dataBytes);
  for (float v : s) {
    float c = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 lets 1.0 fit into 16 bits, where 32768 would overflow.
    putU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  std::ofstream f(path, std::ios::binary);
  // If the file could not be opened, the stream is already in a failed state, this writes nothing
  // and the result is false.
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

}  // namespace engine
