/*
 * Provides the random source, filter designs and buffer tools that the sound recipes are built
 * from. Sources such as addMode and addBurst add to what a buffer holds, while decay, fadeEdges,
 * wobble and the level tools rescale it in place, so the order of calls shapes the result. Random
 * tools advance the caller's Rng, so one more draw changes all the later ones.
 */
#include "content/sounds/Synth.h"

#include <algorithm>

namespace content::synth {

uint64_t Rng::next() {
  // The state only steps by a constant, and the mixing works on a copy. As the constant is odd,
  // the state passes through all 2^64 values before repeating; the unsigned overflow is intended.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

struct Coeffs {
  double w, cw, sw, alpha;
};
Coeffs coeffs(float hz, float q) {
  // The limit of 0.49 times the rate, 21609 Hz, keeps w below pi. Past that sin(w) turns negative,
  // and alpha with it, which would make the filter unstable. q must be above zero.
  double w = kTwoPi * std::clamp(static_cast<double>(hz), 1.0, kRate * 0.49) / kRate;
  return {w, std::cos(w), std::sin(w), std::sin(w) / (2.0 * q)};
}
Biquad make(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  // Dividing by a0 here is what lets the filter's call operator leave that coefficient out.
  f.b0 = static_cast<float>(b0 / a0);
  f.b1 = static_cast<float>(b1 / a0);
  f.b2 = static_cast<float>(b2 / a0);
  f.a1 = static_cast<float>(a1 / a0);
  f.a2 = static_cast<float>(a2 / a0);
  return f;
}

}  // namespace

Biquad Biquad::lowpass(float hz, float q) {
  Coeffs c = coeffs(hz, q);
  return make((1 - c.cw) / 2, 1 - c.cw, (1 - c.cw) / 2, 1 + c.alpha, -2 * c.cw, 1 - c.alpha);
}

Biquad Biquad::highpass(float hz, float q) {
  Coeffs c = coeffs(hz, q);
  return make((1 + c.cw) / 2, -(1 + c.cw), (1 + c.cw) / 2, 1 + c.alpha, -2 * c.cw, 1 - c.alpha);
}

Biquad Biquad::bandpass(float hz, float q) {
  Coeffs c = coeffs(hz, q);
  return make(c.alpha, 0, -c.alpha, 1 + c.alpha, -2 * c.cw, 1 - c.alpha);
}

Buffer noise(size_t n, Rng& rng) {
  Buffer b(n);
  for (float& s : b) s = rng.bipolar();
  return b;
}

void addMode(Buffer& b, size_t at, float hz, float amp, float decaySeconds, bool cyclic) {
  if (b.empty()) return;
  // The tail is cut where it has fallen below about -80 dB.
  size_t len = std::min(b.size(), samplesFor(decaySeconds * 9.2));
  double w = kTwoPi * hz / kRate;
  // The level falls to 1/e in decaySeconds, which must be above zero. After 9.2 such times it is
  // at e^-9.2, about 0.0001.
  double k = std::exp(-1.0 / (decaySeconds * kRate));
  double env = amp;
  for (size_t i = 0; i < len; ++i) {
    size_t j = at + i;
    // len never exceeds the buffer, so a cyclic tail passes over each sample at most once. The
    // modulo also accepts a start beyond the end.
    if (j >= b.size()) {
      if (!cyclic) break;
      j %= b.size();
    }
    b[j] += static_cast<float>(env * std::sin(w * static_cast<double>(i)));
    env *= k;
  }
}

void addBurst(Buffer& b, size_t at, float amp, float attackSeconds, float decaySeconds, Biquad shape, Rng& rng,
              bool cyclic) {
  if (b.empty()) return;
  size_t attack = samplesFor(attackSeconds);
  size_t len = std::min(b.size(), attack + samplesFor(decaySeconds * 9.2));
  double k = std::exp(-1.0 / (decaySeconds * kRate));
  double env = amp;
  for (size_t i = 0; i < len; ++i) {
    size_t j = at + i;
    if (j >= b.size()) {
      if (!cyclic) break;
      j %= b.size();
    }
    // env stays at amp until the attack is over, so the decay starts from full level. If the
    // attack rounds to 0 samples this division is never reached.
    double level = i < attack ? amp * static_cast<double>(i) / static_cast<double>(attack) : env;
    if (i >= attack) env *= k;
    b[j] += static_cast<float>(level) * shape(rng.bipolar());
  }
}

void addClick(Buffer& b, size_t at, float amp, Rng& rng) {
  for (size_t i = 0; i < 6 && at + i < b.size(); ++i)
    b[at + i] += amp * rng.bipolar() * (1.0f - static_cast<float>(i) / 6.0f);
}

void decay(Buffer& b, size_t at, float tauSeconds) {
  double k = std::exp(-1.0 / (tauSeconds * kRate));
  double env = 1;
  for (size_t i = at; i < b.size(); ++i) {
    b[i] *= static_cast<float>(env);
    env *= k;
  }
}

void fadeEdges(Buffer& b, float inSeconds, float outSeconds) {
  size_t in = std::min(b.size(), samplesFor(inSeconds));
  size_t out = std::min(b.size(), samplesFor(outSeconds));
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  // Runs backwards from the end: i = 0 silences the very last sample.
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void wobble(Buffer& b, float rateHz, float lo, float hi, Rng& rng) {
  if (b.empty()) return;
  // Random control points, an exact number per loop, joined by cosine interpolation.
  size_t points = std::max<size_t>(2, static_cast<size_t>(std::lround(rateHz * static_cast<double>(b.size()) / kRate)));
  std::vector<float> level(points);
  for (float& l : level) l = rng.range(lo, hi);
  double span = static_cast<double>(b.size()) / static_cast<double>(points);
  for (size_t i = 0; i < b.size(); ++i) {
    // Position counted in control points. Two seconds at 3 Hz give 6 points 14700 samples apart,
    // so sample 22050 has x = 1.5 and lies halfway between level[1] and level[2].
    double x = static_cast<double>(i) / span;
    size_t k = static_cast<size_t>(x);
    double f = x - static_cast<double>(k);
    double s = 0.5 - 0.5 * std::cos(f * kTwoPi / 2);
    // The modulo leads the last stretch back to level[0], so the level doesn't jump when the
    // buffer loops.
    float a = level[k % points], c = level[(k + 1) % points];
    b[i] *= static_cast<float>(a + (c - a) * s);
  }
}

void mixInto(Buffer& dst, const Buffer& src, float g, size_t at) {
  for (size_t i = 0; i < src.size() && at + i < dst.size(); ++i) dst[at + i] += g * src[i];
}

void gain(Buffer& b, float g) {
  for (float& s : b) s *= g;
}

void normalize(Buffer& b, float peakLevel) {
  float p = peak(b);
  // A silent buffer is left as it is, which avoids dividing by zero.
  if (p > 0) gain(b, peakLevel / p);
}

void saturate(Buffer& b, float drive) {
  // Dividing by this keeps an input of 1 at 1 whatever the drive, which must not be zero.
  float norm = std::tanh(drive);
  for (float& s : b) s = std::tanh(drive * s) / norm;
}

float peak(const Buffer& b) {
  float p = 0;
  for (float s : b) p = std::max(p, std::fabs(s));
  return p;
}

float rms(const Buffer& b) {
  if (b.empty()) return 0;
  double sum = 0;
  for (float s : b) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
}

}  // namespace content::synth
