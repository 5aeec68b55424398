// Gunshots, the reload, and bullets hitting things.

#include <cmath>

#include "content/sounds/Recipes.h"

namespace content::recipes {

using namespace synth;

namespace {

// Builds gunshots, the reload and bullet impacts as sample buffers. Each recipe starts from
// silence, layers clicks, filtered noise bursts and decaying modes at chosen offsets, then fades
// the edges and normalizes last so the final level holds whatever was layered. One generator with
// a fixed or argument-derived seed runs through the layers in order, so equal arguments repeat a
// sound, while adding or moving a random draw changes the layers after it.
struct ShotTone {
  double seconds;
  float crackHz;     // high-pass corner of the muzzle crack
  float crackDecay;  // seconds
  float boomHz;      // body of the blast
  float boomDecay;   // seconds
  float tailDecay;   // seconds: the surroundings answering
  float tailHz;      // low-pass corner of the tail
  uint64_t seed;
};

Buffer shot(const ShotTone& t) {
  Buffer b = silence(t.seconds);
  Rng rng(t.seed);
  addClick(b, 0, 1.0f, rng);
  addBurst(b, 0, 1.0f, 0.0002f, t.crackDecay, Biquad::highpass(t.crackHz), rng);
  // Fills in under the crack, with both values derived from other fields: for the pistol, a 960 Hz
  // corner and a 0.024 s decay.
  addBurst(b, 0, 0.8f, 0.0005f, t.boomDecay * 0.6f, Biquad::lowpass(t.crackHz * 0.8f), rng);
  addMode(b, 0, t.boomHz, 1.2f, t.boomDecay);
  addMode(b, 0, t.boomHz * 0.5f, 0.8f, t.boomDecay * 1.4f);
  // The tail starts 4 ms late with a slow 10 ms attack, which keeps it from blurring the crack.
  addBurst(b, samplesFor(0.004), 0.25f, 0.01f, t.tailDecay, Biquad::lowpass(t.tailHz), rng);
  // Two early echoes from nearby walls.
  for (auto [delay, level] : {std::pair{0.085, 0.18f}, std::pair{0.19, 0.1f}})
    addBurst(b, samplesFor(delay), level, 0.002f, t.crackDecay * 3, Biquad::bandpass(t.tailHz, 0.8f), rng);
  saturate(b, 2.0f);
  // The zero fade-in keeps the attack, which sits on the very first sample.
  fadeEdges(b, 0, 0.08f);
  normalize(b, 0.95f);
  return b;
}

// A small metal part knocking: a few inharmonic modes.
void metalHit(Buffer& b, size_t at, float amp, float baseHz, float decaySeconds, Rng& rng) {
  // Higher modes are quieter and die sooner. With base 1400 Hz, amp 0.9 and decay 0.018 s, ratio
  // 2.41 gives about 3374 Hz at 0.37 for 0.0116 s, before the 3% random detune.
  for (float ratio : {1.0f, 1.59f, 2.41f, 3.37f})
    addMode(b, at, baseHz * ratio * rng.range(0.97f, 1.03f), amp / ratio, decaySeconds / std::sqrt(ratio));
  addBurst(b, at, amp * 0.5f, 0.0002f, 0.003f, Biquad::highpass(3000), rng);
}

}  // namespace

// The initializers are positional, so they must follow the field order of ShotTone.
Buffer gunshot(Gun gun) {
  switch (gun) {
    case Gun::Pistol:
      return shot({0.6, 1200, 0.012f, 170, 0.04f, 0.14f, 1600, 51});
    case Gun::Rifle:
      return shot({0.9, 2200, 0.006f, 120, 0.05f, 0.25f, 2200, 52});
    case Gun::Shotgun:
      return shot({1.1, 900, 0.018f, 72, 0.09f, 0.34f, 1300, 53});
  }
  // Reached only by a value outside the three cases, which yields an empty buffer.
  return {};
}

Buffer reload() {
  // Magazine released, slid out, a new one seated, the slide racked and let go.
  Buffer b = silence(1.0);
  Rng rng(61);
  metalHit(b, samplesFor(0.04), 0.5f, 3100, 0.01f, rng);
  addBurst(b, samplesFor(0.1), 0.2f, 0.02f, 0.03f, Biquad::bandpass(2500, 1.0f), rng);
  // The new magazine slides in from 0.42 s and seats with the knock at 0.5 s.
  addBurst(b, samplesFor(0.42), 0.2f, 0.03f, 0.02f, Biquad::bandpass(2000, 1.0f), rng);
  metalHit(b, samplesFor(0.5), 0.9f, 1400, 0.018f, rng);
  addMode(b, samplesFor(0.5), 210, 0.4f, 0.02f);
  addBurst(b, samplesFor(0.72), 0.35f, 0.01f, 0.025f, Biquad::bandpass(3500, 0.8f), rng);
  metalHit(b, samplesFor(0.76), 0.6f, 2300, 0.012f, rng);
  metalHit(b, samplesFor(0.86), 0.8f, 1800, 0.02f, rng);
  fadeEdges(b, 0.001f, 0.05f);
  normalize(b, 0.7f);
  return b;
}

Buffer bulletImpact(ImpactMaterial material, int variant) {
  Buffer b = silence(0.45);
  // Material value 1 with variant 2 seeds 83; variants 0 to 10 stay clear of the next material's
  // seeds.
  Rng rng(70 + static_cast<uint64_t>(material) * 11 + static_cast<uint64_t>(variant));
  // Drawn once and shared, so a variant's tuned layers shift together: the 120 Hz concrete mode
  // lands between 108 and 132 Hz.
  float tune = rng.range(0.9f, 1.1f);
  switch (material) {
    case ImpactMaterial::Concrete:
      addClick(b, 0, 0.8f, rng);
      addBurst(b, 0, 1.0f, 0.0002f, 0.008f, Biquad::highpass(1500 * tune), rng);
      addMode(b, 0, 120 * tune, 0.5f, 0.02f);
      // Chips and dust falling.
      for (int g = 0; g < 18; ++g)
        addBurst(b, samplesFor(rng.range(0.01f, 0.25f)), rng.range(0.05f, 0.2f), 0.0002f, 0.002f,
                 Biquad::bandpass(rng.range(2000, 6000), 1.2f), rng);
      break;
    case ImpactMaterial::Dirt:
      addBurst(b, 0, 1.0f, 0.001f, 0.03f, Biquad::lowpass(450 * tune), rng);
      addMode(b, 0, 80 * tune, 0.6f, 0.03f);
      for (int g = 0; g < 10; ++g)
        addBurst(b, samplesFor(rng.range(0.02f, 0.3f)), rng.range(0.03f, 0.1f), 0.001f, 0.004f, Biquad::lowpass(1500),
                 rng);
      break;
    case ImpactMaterial::Wood:
      for (auto [hz, amp, tau] :
           {std::tuple{300.0f, 0.8f, 0.05f}, std::tuple{720.0f, 0.45f, 0.035f}, std::tuple{1310.0f, 0.25f, 0.02f}})
        addMode(b, 0, hz * tune, amp, tau);
      addBurst(b, 0, 0.6f, 0.0002f, 0.006f, Biquad::bandpass(3000, 0.8f), rng);
      for (int g = 0; g < 8; ++g)
        addBurst(b, samplesFor(rng.range(0.005f, 0.08f)), 0.15f, 0.0002f, 0.002f, Biquad::bandpass(4000, 1.0f), rng);
      break;
    case ImpactMaterial::Metal:
      addClick(b, 0, 0.7f, rng);
      // These long modes carry the ring, and the closing fade tapers what is left of them.
      for (auto [hz, tau] :
           {std::pair{1830.0f, 0.3f}, std::pair{2910.0f, 0.22f}, std::pair{4420.0f, 0.15f}, std::pair{6130.0f, 0.1f}})
        addMode(b, 0, hz * tune, 0.3f, tau);
      break;
  }
  fadeEdges(b, 0, 0.05f);
  normalize(b, 0.8f);
  return b;
}

}  // namespace content::recipes
