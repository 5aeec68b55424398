#pragma once
// Building blocks for the game's generated sounds: a seeded noise source, filters, struck modes,
// envelopes and level tools. Everything is deterministic: the same seed gives the same samples.

#include <cmath>
#include <cstdint>
#include <vector>

namespace content::synth {

inline constexpr int kRate = 44100;  // samples per second of every generated clip
inline constexpr double kTwoPi = 6.283185307179586;

using Buffer = std::vector<float>;

inline size_t samplesFor(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }
inline Buffer silence(double seconds) { return Buffer(samplesFor(seconds), 0.0f); }

// splitmix64: small, fast and the same on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next();
  // Uniform in [0, 1).
  float uniform() { return static_cast<float>(next() >> 40) / 16777216.0f; }
  // Uniform in [-1, 1).
  float bipolar() { return uniform() * 2.0f - 1.0f; }
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

 private:
  uint64_t state_;
};

// Second-order filter (the usual cookbook forms), transposed direct form II.
struct Biquad {
  static Biquad lowpass(float hz, float q = 0.7071f);
  static Biquad highpass(float hz, float q = 0.7071f);
  // Peak gain 1 at the centre frequency.
  static Biquad bandpass(float hz, float q);
  float operator()(float x) {
    float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;
};

// Runs a filter over a buffer in place.
template <class F>
void filter(Buffer& b, F f) {
  for (float& s : b) s = f(s);
}
// The same for a buffer that loops: the first pass settles the filter's state on the cycle, the
// second writes the output, so the end joins the start without a click.
template <class F>
void filterCyclic(Buffer& b, F f) {
  for (float s : b) f(s);
  filter(b, f);
}

// White noise.
Buffer noise(size_t n, Rng& rng);

// Adds a struck resonance (a damped sine) starting at sample `at`; with `cyclic` the tail wraps
// around to the start of the buffer.
void addMode(Buffer& b, size_t at, float hz, float amp, float decaySeconds, bool cyclic = false);
// Adds a burst of filtered noise with a linear attack and an exponential decay.
void addBurst(Buffer& b, size_t at, float amp, float attackSeconds, float decaySeconds, Biquad shape, Rng& rng,
              bool cyclic = false);
// Adds a short sharp click (a few samples of noise) at sample `at`.
void addClick(Buffer& b, size_t at, float amp, Rng& rng);

// Exponential decay with time constant tau, starting at sample `at` (1 before it).
void decay(Buffer& b, size_t at, float tauSeconds);
// Linear fades at both ends, against clicks at start and end of a one-shot.
void fadeEdges(Buffer& b, float inSeconds, float outSeconds);
// Multiplies the buffer by a smooth random level between lo and hi changing about `rateHz`
// times a second; cyclic so it loops.
void wobble(Buffer& b, float rateHz, float lo, float hi, Rng& rng);

void mixInto(Buffer& dst, const Buffer& src, float gain, size_t at = 0);
void gain(Buffer& b, float g);
// Scales so that the largest magnitude is `peakLevel`.
void normalize(Buffer& b, float peakLevel);
// Gentle saturation: tanh(drive x) / tanh(drive).
void saturate(Buffer& b, float drive);

float peak(const Buffer& b);
float rms(const Buffer& b);

// A sine whose frequency follows hzAt(t) for t in [0, length), its rate trimmed so that a whole
// number of cycles fills the buffer: it loops without a seam.
template <class F>
Buffer loopedSweep(size_t n, F hzAt, const std::vector<float>& harmonics) {
  std::vector<double> phase(n);
  double p = 0;
  for (size_t i = 0; i < n; ++i) {
    phase[i] = p;
    p += hzAt(static_cast<double>(i) / kRate) / kRate;
  }
  double trim = std::max(1.0, std::round(p)) / p;
  Buffer out(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    double ph = phase[i] * trim * kTwoPi;
    float s = 0;
    for (size_t h = 0; h < harmonics.size(); ++h)
      s += harmonics[h] * static_cast<float>(std::sin(ph * static_cast<double>(h + 1)));
    out[i] = s;
  }
  return out;
}

}  // namespace content::synth
