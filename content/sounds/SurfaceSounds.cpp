// Sounds of wheels and feet on the ground, per surface.

#include <cmath>

#include "content/sounds/Recipes.h"

namespace content::recipes {

using namespace synth;

namespace {

// Surfaces are 37 apart and the salts stay below that (1 for rolling, 2 for skids, 10 to 13 for
// footsteps), so no two sounds here share a seed. Rolling on grass gets 1000 + 2 * 37 + 1 = 1075.
// Reordering the Surface enum changes the seeds and with them the samples.
uint64_t seedOf(Surface s, int salt) { return 1000u + static_cast<uint64_t>(s) * 37u + static_cast<uint64_t>(salt); }

// Filtered noise that loops.
Buffer loopNoise(size_t n, Rng& rng, Biquad shape) {
  // Raw white noise has no audible seam, since neighbouring samples are unrelated. It is the
  // filter's memory that would make one, which is why the cyclic form is used.
  Buffer b = noise(n, rng);
  filterCyclic(b, shape);
  return b;
}

// Sparse grains (gravel, twigs) placed around a loop: each a tiny filtered burst.
void addGrains(Buffer& b, float perSecond, float amp, Biquad shape, Rng& rng, bool cyclic) {
  // The count follows the buffer's length: 350 per second over a two-second loop gives 700 grains.
  size_t count = static_cast<size_t>(perSecond * static_cast<double>(b.size()) / kRate);
  for (size_t k = 0; k < count; ++k) {
    size_t at = static_cast<size_t>(rng.uniform() * static_cast<float>(b.size()));
    // The filter is passed by value, so each grain starts with a copy of the same filter state and
    // nothing rings over from the grain before.
    addBurst(b, at, amp * rng.range(0.3f, 1.0f), 0.0002f, rng.range(0.0008f, 0.003f), shape, rng, cyclic);
  }
}

// A squealing tyre: a tone near `hz` wandering with a 6 Hz vibrato, with its overtones.
Buffer squeal(size_t n, float hz, float depth, const std::vector<float>& harmonics) {
  double seconds = static_cast<double>(n) / kRate;
  // Both modulations are rounded to whole cycles per buffer, at least one, so that the pitch curve
  // ends where it began. In a 1.5 s loop the vibrato makes 9 cycles (6 Hz) and the drift
  // round(1.5) = 2 cycles, about 1.33 Hz.
  double vib = std::max(1.0, std::round(6.0 * seconds)) / seconds;
  double drift = std::max(1.0, std::round(1.0 * seconds)) / seconds;
  return loopedSweep(
      n,
      [=](double t) {
        // The two swings add up to at most 1.6 times depth: with 1050 Hz and a depth of 35 the
        // pitch stays within 56 Hz of the centre, before loopedSweep trims it slightly.
        return hz + depth * std::sin(kTwoPi * vib * t) + 0.6 * depth * std::sin(kTwoPi * drift * t + 1.3);
      },
      harmonics);
}

}  // namespace

// Each case layers its own noise, grains or modes into b, and the steps after the switch are
// shared. Whatever is added here must be cyclic, or the loop clicks where its end meets its start.
Buffer tyreRoll(Surface surface) {
  constexpr double kSeconds = 2.0;
  size_t n = samplesFor(kSeconds);
  Rng rng(seedOf(surface, 1));
  Buffer b(n, 0.0f);
  switch (surface) {
    case Surface::Asphalt:
      // The layers draw from one generator in turn, so their noise is unrelated. Adding or
      // reordering a draw changes the samples of everything after it.
      mixInto(b, loopNoise(n, rng, Biquad::lowpass(380, 0.8f)), 1.0f);
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(1200, 0.8f)), 0.08f);
      break;
    case Surface::Concrete:
      mixInto(b, loopNoise(n, rng, Biquad::lowpass(650, 0.8f)), 1.0f);
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(1800, 0.8f)), 0.1f);
      // Expansion joints, four per loop.
      for (int k = 0; k < 4; ++k) addMode(b, samplesFor(k * kSeconds / 4), 75, 0.25f, 0.03f, true);
      break;
    case Surface::Dirt:
      mixInto(b, loopNoise(n, rng, Biquad::lowpass(260, 0.8f)), 1.0f);
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(800, 1.0f)), 0.15f);
      addGrains(b, 350, 0.35f, Biquad::bandpass(2600, 1.0f), rng, true);
      break;
    case Surface::Grass:
      mixInto(b, loopNoise(n, rng, Biquad::lowpass(160, 0.8f)), 1.0f);
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(1800, 0.7f)), 0.12f);
      addGrains(b, 120, 0.08f, Biquad::bandpass(3500, 1.5f), rng, true);
      break;
    case Surface::Wood: {
      // The rumble is only the source for the resonators and is not mixed in itself. Each band
      // filters its own copy, because filterCyclic overwrites its buffer.
      Buffer rumble = loopNoise(n, rng, Biquad::lowpass(900, 0.7f));
      // The deck's hollow resonances.
      for (float hz : {180.0f, 420.0f, 760.0f}) {
        Buffer r = rumble;
        filterCyclic(r, Biquad::bandpass(hz, 6));
        mixInto(b, r, 0.6f);
      }
      // Plank seams, sixteen per loop.
      for (int k = 0; k < 16; ++k) {
        // Computed afresh from k, so rounding doesn't build up: the seams are 0.125 s apart, or
        // 5512.5 samples, and the second one lands on sample 5513.
        size_t at = samplesFor(k * kSeconds / 16);
        addMode(b, at, 240, 0.18f, 0.02f, true);
        addMode(b, at, 610, 0.08f, 0.012f, true);
      }
      break;
    }
  }
  wobble(b, 3, 0.75f, 1.0f, rng);
  filterCyclic(b, Biquad::highpass(30));
  // Comes last because the wobble and the high-pass both change the peak.
  normalize(b, 0.5f);
  return b;
}

// Built like tyreRoll, with the same need for cyclic steps. Asphalt, concrete and wood mix a tonal
// squeal with noise, while dirt and grass use noise and grains alone.
Buffer tyreSkid(Surface surface) {
  constexpr double kSeconds = 1.5;
  size_t n = samplesFor(kSeconds);
  Rng rng(seedOf(surface, 2));
  Buffer b(n, 0.0f);
  switch (surface) {
    case Surface::Asphalt:
      mixInto(b, squeal(n, 1050, 35, {1.0f, 0.3f, 0.12f}), 0.6f);
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(1500, 0.7f)), 0.5f);
      break;
    case Surface::Concrete:
      mixInto(b, squeal(n, 1320, 50, {1.0f, 0.45f, 0.25f, 0.1f}), 0.5f);
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(2200, 0.7f)), 0.7f);
      break;
    case Surface::Dirt:
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(1000, 0.8f)), 1.0f);
      mixInto(b, loopNoise(n, rng, Biquad::lowpass(250)), 0.8f);
      addGrains(b, 1400, 0.6f, Biquad::bandpass(2400, 0.9f), rng, true);
      break;
    case Surface::Grass:
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(2000, 0.7f)), 1.0f);
      mixInto(b, loopNoise(n, rng, Biquad::lowpass(200)), 0.5f);
      addGrains(b, 400, 0.3f, Biquad::bandpass(3800, 1.2f), rng, true);
      // A fast flutter of 30 control points per loop, on top of the slower wobble that every
      // surface gets below.
      wobble(b, 20, 0.4f, 1.0f, rng);
      break;
    case Surface::Wood: {
      Buffer squeak = squeal(n, 720, 60, {1.0f, 0.5f, 0.2f});
      // A lower limit of 0 lets the squeal fade out almost completely at times. It is applied
      // before mixing so that the noise layers keep sounding through those gaps.
      wobble(squeak, 9, 0.0f, 1.0f, rng);
      mixInto(b, squeak, 0.5f);
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(420, 3)), 0.9f);
      mixInto(b, loopNoise(n, rng, Biquad::bandpass(1300, 0.8f)), 0.3f);
      break;
    }
  }
  wobble(b, 4, 0.8f, 1.0f, rng);
  filterCyclic(b, Biquad::highpass(40));
  normalize(b, 0.6f);
  return b;
}

// A one-shot, so bursts and modes are not cyclic and whatever runs past the 0.32 s buffer is
// dropped. The variant changes the seed, and through it the timing, toe level, tuning and final
// loudness.
Buffer footstep(Surface surface, int variant) {
  // Heel strike, then the toe rolling down 40-75 ms later.
  Buffer b = silence(0.32);
  Rng rng(seedOf(surface, 10 + variant));
  size_t heel = samplesFor(rng.range(0.0f, 0.006f));
  size_t toe = heel + samplesFor(rng.range(0.04f, 0.075f));
  float toeLevel = rng.range(0.35f, 0.6f);
  float tune = rng.range(0.9f, 1.12f);
  // Heel and toe share the same tuning and differ in time and level, so pitch varies between
  // variants but not within one step.
  for (auto [at, level] : {std::pair{heel, 1.0f}, std::pair{toe, toeLevel}}) {
    switch (surface) {
      case Surface::Asphalt:
        addBurst(b, at, 0.8f * level, 0.0008f, 0.012f, Biquad::bandpass(2000 * tune, 0.8f), rng);
        addMode(b, at, 95 * tune, 0.5f * level, 0.018f);
        break;
      case Surface::Concrete:
        addBurst(b, at, 0.9f * level, 0.0004f, 0.008f, Biquad::bandpass(3000 * tune, 0.9f), rng);
        addClick(b, at, 0.4f * level, rng);
        addMode(b, at, 110 * tune, 0.4f * level, 0.014f);
        break;
      case Surface::Dirt:
        addMode(b, at, 75 * tune, 0.6f * level, 0.025f);
        for (int g = 0; g < 14; ++g)
          addBurst(b, at + samplesFor(rng.range(0.0f, 0.09f)), 0.5f * level * rng.range(0.3f, 1.0f), 0.0002f,
                   rng.range(0.001f, 0.004f), Biquad::bandpass(rng.range(1500, 4000), 1.0f), rng);
        break;
      case Surface::Grass:
        addBurst(b, at, 0.6f * level, 0.03f, 0.05f, Biquad::bandpass(4000 * tune, 0.6f), rng);
        addMode(b, at, 70 * tune, 0.25f * level, 0.02f);
        for (int g = 0; g < 6; ++g)
          addBurst(b, at + samplesFor(rng.range(0.0f, 0.08f)), 0.15f * level, 0.0002f, 0.002f,
                   Biquad::bandpass(5000, 1.5f), rng);
        break;
      case Surface::Wood:
        for (auto [hz, amp, tau] :
             {std::tuple{165.0f, 0.7f, 0.05f}, std::tuple{350.0f, 0.4f, 0.035f}, std::tuple{590.0f, 0.25f, 0.025f}})
          addMode(b, at, hz * tune, amp * level, tau);
        addBurst(b, at, 0.35f * level, 0.0004f, 0.005f, Biquad::bandpass(2500, 1.0f), rng);
        break;
    }
  }
  // Needed for long tails: wood's 0.05 s mode would ring for 0.46 s and is cut by the buffer's
  // end, so the last 40 ms are brought down to zero. Normalizing follows, as the fades can lower
  // the peak.
  fadeEdges(b, 0.0003f, 0.04f);
  normalize(b, rng.range(0.5f, 0.6f));
  return b;
}

}  // namespace content::recipes
