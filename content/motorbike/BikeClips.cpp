#include "content/motorbike/BikeClips.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

namespace {

constexpr int kRate = 22050;  // samples per second
constexpr float kTwoPi = 6.28318530718f;

// A small deterministic noise source, so every run sounds (and tests) the same.
struct Noise {
  uint32_t state = 0x12345678u;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// An engine loop: firing pulses at `firingHz` with a few harmonics and a little roughness. The
// length is a whole number of firing periods so the loop has no seam.
std::shared_ptr<engine::AudioClip> engineLoop(std::string name, float firingHz, int periods, float bright) {
  int n = static_cast<int>(std::lround(periods * kRate / firingHz));
  std::vector<float> s(static_cast<size_t>(n));
  Noise noise;
  float rough = 0;
  for (int i = 0; i < n; ++i) {
    float phase = kTwoPi * firingHz * static_cast<float>(i) / kRate;
    float v = 0.55f * std::sin(phase) + 0.25f * std::sin(2 * phase + 0.3f) + bright * std::sin(3 * phase + 1.1f) +
              0.5f * bright * std::sin(5 * phase + 0.7f);
    rough = 0.97f * rough + 0.03f * noise.next();
    s[static_cast<size_t>(i)] = 0.6f * v * (1.0f + 0.6f * rough);
  }
  return engine::AudioClip::make(std::move(name), kRate, std::move(s));
}

// Band-limited noise: `smooth` near 1 gives a low rumble, near 0 a bright hiss.
std::vector<float> noiseBand(int n, float smooth, float gain, uint32_t seed) {
  std::vector<float> s(static_cast<size_t>(n));
  Noise noise{seed};
  float lp = 0, prev = 0;
  for (int i = 0; i < n; ++i) {
    lp = smooth * lp + (1 - smooth) * noise.next();
    s[static_cast<size_t>(i)] = gain * (lp - 0.5f * prev);
    prev = lp;
  }
  return s;
}

// Fades the ends of a noise loop into each other so it repeats without a click.
void crossfadeLoop(std::vector<float>& s, int fade) {
  int n = static_cast<int>(s.size());
  for (int i = 0; i < fade; ++i) {
    float t = static_cast<float>(i) / fade;
    s[static_cast<size_t>(i)] = s[static_cast<size_t>(i)] * t + s[static_cast<size_t>(n - fade + i)] * (1 - t);
  }
  s.resize(static_cast<size_t>(n - fade));
}

std::shared_ptr<engine::AudioClip> noiseLoop(std::string name, float seconds, float smooth, float gain, uint32_t seed) {
  auto s = noiseBand(static_cast<int>(seconds * kRate), smooth, gain, seed);
  crossfadeLoop(s, kRate / 20);
  return engine::AudioClip::make(std::move(name), kRate, std::move(s));
}

// A decaying hit: a low tone under a noise burst.
std::shared_ptr<engine::AudioClip> hit(std::string name, float seconds, float toneHz, float decay, uint32_t seed) {
  int n = static_cast<int>(seconds * kRate);
  auto s = noiseBand(n, 0.8f, 1.2f, seed);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    float env = std::exp(-t * decay);
    s[static_cast<size_t>(i)] = env * (0.6f * s[static_cast<size_t>(i)] + 0.5f * std::sin(kTwoPi * toneHz * t));
  }
  return engine::AudioClip::make(std::move(name), kRate, std::move(s));
}

}  // namespace

const BikeClips& bikeClips() {
  static const BikeClips clips = [] {
    BikeClips c;
    c.idleEngine = engineLoop("BikeIdleEngine", 28, 28, 0.10f);
    c.lowEngine = engineLoop("BikeLowEngine", 42, 42, 0.20f);
    c.highEngine = engineLoop("BikeHighEngine", 56, 56, 0.35f);
    c.nitro = noiseLoop("BikeNitro", 1.5f, 0.2f, 0.7f, 7);
    c.switchGear = hit("BikeSwitchGear", 0.18f, 180, 30, 11);
    c.lowCrash = hit("BikeLowCrash", 0.6f, 70, 8, 13);
    c.streetRoll = noiseLoop("StreetRoll", 1.2f, 0.9f, 0.8f, 17);
    c.streetSkid = noiseLoop("StreetSkid", 1.0f, 0.35f, 0.6f, 19);
    c.dirtRoll = noiseLoop("DirtRoll", 1.2f, 0.75f, 0.9f, 23);
    c.dirtSkid = noiseLoop("DirtSkid", 1.0f, 0.55f, 0.8f, 29);
    return c;
  }();
  return clips;
}

}  // namespace content
