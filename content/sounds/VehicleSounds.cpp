// Motorbike sounds: engine loops, gear change, nitro, crash, police sirens.

#include <cmath>

#include "content/sounds/Recipes.h"

namespace content::recipes {

using namespace synth;

namespace {

// One engine loop: a V-twin's exhaust pulses (fired 270 and 450 degrees apart over the 720-degree
// cycle) ringing the exhaust's body resonance. A whole number of cycles fills the loop.
struct EngineTone {
  float rpm;           // crank speed the loop is made at (pitch 1)
  int cycles;          // engine cycles (two crank turns each) in the loop
  float pulseDecay;    // seconds: how long each exhaust pulse hisses
  float bodyHz;        // exhaust resonance
  float brightnessHz;  // low-pass corner of the whole mix
  float roughness;     // spread of pulse levels, 0..1
  float whine;         // level of the gear whine (a high harmonic of the cycle)
  uint64_t seed;
};

Buffer engineLoop(const EngineTone& t) {
  constexpr float kSecondPulse = 0.375f;  // 270 of 720 degrees
  constexpr float kJitter = 0.008f;       // fraction of a cycle
  constexpr int kWhineHarmonic = 24;
  size_t period = static_cast<size_t>(std::lround(kRate * 120.0 / t.rpm));
  size_t n = period * static_cast<size_t>(t.cycles);
  Buffer b(n, 0.0f);
  Rng rng(t.seed);
  for (int c = 0; c < t.cycles; ++c) {
    for (float offset : {0.0f, kSecondPulse}) {
      float level = 1.0f + t.roughness * rng.bipolar();
      double at = (c + offset + kJitter * rng.bipolar()) * static_cast<double>(period);
      size_t start = static_cast<size_t>(std::fmod(at + static_cast<double>(n), static_cast<double>(n)));
      addBurst(b, start, 0.7f * level, 0.0004f, t.pulseDecay, Biquad::bandpass(t.bodyHz * 4, 0.7f), rng, true);
      addMode(b, start, t.bodyHz, 0.9f * level, 0.03f, true);
      addMode(b, start, t.bodyHz * 2.07f, 0.35f * level, 0.014f, true);
    }
  }
  if (t.whine > 0) {
    double hz = static_cast<double>(kWhineHarmonic) * kRate / static_cast<double>(period);
    for (size_t i = 0; i < n; ++i)
      b[i] += t.whine * static_cast<float>(std::sin(kTwoPi * hz * static_cast<double>(i) / kRate));
  }
  filterCyclic(b, Biquad::lowpass(t.brightnessHz, 0.9f));
  filterCyclic(b, Biquad::highpass(35));
  normalize(b, 1.0f);
  saturate(b, 1.6f);
  normalize(b, 0.8f);
  return b;
}

}  // namespace

Buffer engineIdle() { return engineLoop({1100, 12, 0.006f, 70, 700, 0.25f, 0.0f, 11}); }
Buffer engineLow() { return engineLoop({1800, 20, 0.004f, 90, 1400, 0.15f, 0.015f, 12}); }
Buffer engineHigh() { return engineLoop({3000, 36, 0.003f, 115, 2800, 0.1f, 0.03f, 13}); }

Buffer gearChange() {
  // The shift drum's clunk, then the dog engaging with a smaller knock.
  Buffer b = silence(0.35);
  Rng rng(21);
  addMode(b, 0, 110, 0.8f, 0.035f);
  addMode(b, 0, 235, 0.4f, 0.02f);
  for (float hz : {2100.0f, 3370.0f, 5230.0f}) addMode(b, samplesFor(0.004), hz, 0.12f, 0.012f);
  addBurst(b, 0, 0.5f, 0.0005f, 0.006f, Biquad::highpass(1800), rng);
  size_t second = samplesFor(0.085);
  addMode(b, second, 150, 0.35f, 0.025f);
  addBurst(b, second, 0.25f, 0.0005f, 0.005f, Biquad::bandpass(2600, 1.2f), rng);
  fadeEdges(b, 0.0005f, 0.03f);
  normalize(b, 0.7f);
  return b;
}

Buffer nitro() {
  // A pressurised hiss with a low roar and a faint whistle, fluttering 7 times a second.
  constexpr double kSeconds = 2.0;
  Rng rng(31);
  size_t n = samplesFor(kSeconds);
  Buffer hiss = noise(n, rng);
  filterCyclic(hiss, Biquad::bandpass(3200, 0.6f));
  Buffer roar = noise(n, rng);
  filterCyclic(roar, Biquad::lowpass(220, 0.8f));
  Buffer b(n, 0.0f);
  mixInto(b, hiss, 1.0f);
  mixInto(b, roar, 1.6f);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    b[i] *= static_cast<float>(0.85 + 0.15 * std::sin(kTwoPi * 7.0 * t));
    b[i] += 0.05f * static_cast<float>(std::sin(kTwoPi * 1800.0 * t));
  }
  wobble(b, 3, 0.8f, 1.0f, rng);
  normalize(b, 0.6f);
  return b;
}

Buffer crashThud() {
  // A heavy body hitting the ground: a falling low sweep, a dull noise thump, then rattling metal
  // and a plastic crack.
  Buffer b = silence(0.9);
  Rng rng(41);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = 45 + 80 * std::exp(-t / 0.08);
    phase += kTwoPi * hz / kRate;
    b[i] += static_cast<float>(std::sin(phase) * std::exp(-t / 0.16));
  }
  addBurst(b, 0, 0.9f, 0.001f, 0.06f, Biquad::lowpass(600), rng);
  addBurst(b, samplesFor(0.004), 0.5f, 0.0005f, 0.02f, Biquad::bandpass(2000, 0.9f), rng);
  for (int k = 0; k < 9; ++k) {
    size_t at = samplesFor(rng.range(0.0f, 0.22f));
    addMode(b, at, rng.range(650, 3400), rng.range(0.05f, 0.15f), rng.range(0.03f, 0.11f));
  }
  fadeEdges(b, 0.0005f, 0.1f);
  saturate(b, 1.3f);
  normalize(b, 0.9f);
  return b;
}

Buffer siren(int variant) {
  // An electronic siren: a square-ish tone through a horn resonance. Each variant's frequency
  // pattern repeats a whole number of times per loop.
  const std::vector<float> kHarmonics{1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f};
  Buffer b;
  switch (variant % sounds::kSirenVariants) {
    case 0:  // wail: a slow rise and fall over 3 s
      b = loopedSweep(
          samplesFor(3.0), [](double t) { return 950 - 450 * std::cos(kTwoPi * t / 3.0); }, kHarmonics);
      break;
    case 1:  // yelp: the same sweep, fast
      b = loopedSweep(
          samplesFor(1.2), [](double t) { return 950 - 450 * std::cos(kTwoPi * t / 0.3); }, kHarmonics);
      break;
    default:  // hi-lo: two tones, 0.6 s each, with short glides between
      b = loopedSweep(
          samplesFor(1.2),
          [](double t) {
            double s = std::sin(kTwoPi * t / 1.2);
            return 775 + 125 * std::tanh(s * 30.0);
          },
          kHarmonics);
      break;
  }
  filterCyclic(b, Biquad::bandpass(1400, 0.9f));
  filterCyclic(b, Biquad::lowpass(4500));
  saturate(b, 1.2f);
  normalize(b, 0.7f);
  return b;
}

}  // namespace content::recipes
