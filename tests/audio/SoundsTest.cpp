// The generated sounds, checked by numbers: lengths, levels, brightness, pitch, seamless loops,
// determinism. With DASTROVA_SOUND_DUMP=<dir> every clip is also written there as a WAV file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "content/sounds/Sounds.h"

using namespace content;
using engine::AudioClip;

namespace {

float peakOf(const AudioClip& c) {
  float p = 0;
  for (float s : c.samples()) p = std::max(p, std::fabs(s));
  return p;
}

float rmsOf(const AudioClip& c) {
  double sum = 0;
  for (float s : c.samples()) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(c.sampleCount())));
}

// Brightness: rate of zero crossings of the signal, in crossings per second / 2 (a pure tone of
// f Hz reads f).
float crossingHz(const AudioClip& c) {
  const auto& s = c.samples();
  size_t crossings = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  return static_cast<float>(crossings) / 2.0f / c.length();
}

// The jump from the last sample back to the first, against the largest step among the 32
// samples on either side of the seam: a loop that joins well reads at most about 1.
float seamRatio(const AudioClip& c) {
  const auto& s = c.samples();
  size_t n = s.size();
  float local = 1e-6f;
  for (size_t i = 1; i < 32; ++i) {
    local = std::max(local, std::fabs(s[i] - s[i - 1]));
    local = std::max(local, std::fabs(s[n - i] - s[n - i - 1]));
  }
  return std::fabs(s.front() - s.back()) / local;
}

bool isLoop(const std::string& name) {
  return name.starts_with("engine_") || name == "nitro" || name.starts_with("siren_") || name.starts_with("tyre_");
}

// Expected length range in seconds per family of sounds.
std::pair<float, float> lengthRange(const std::string& name) {
  if (name.starts_with("engine_")) return {1.0f, 2.0f};
  if (name.starts_with("footstep_")) return {0.2f, 0.4f};
  if (name.starts_with("impact_")) return {0.3f, 0.6f};
  if (name.starts_with("gunshot_")) return {0.5f, 1.2f};
  if (name.starts_with("siren_")) return {1.0f, 4.0f};
  if (name.starts_with("tyre_")) return {1.0f, 2.5f};
  if (name == "gear_change") return {0.2f, 0.5f};
  return {0.5f, 2.5f};
}

TEST(Sounds, EveryClipHasAPlausibleLengthAndLevel) {
  const char* dump = std::getenv("DASTROVA_SOUND_DUMP");
  std::vector<std::string> all = sounds::names();
  EXPECT_EQ(all.size(), 6u + 3u + 5u * (2u + 4u) + 3u + 1u + 4u * 3u);
  for (const std::string& name : all) {
    ClipPtr c = sounds::byName(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->name(), name);
    EXPECT_EQ(c->sampleRate(), 44100);
    auto [lo, hi] = lengthRange(name);
    EXPECT_GE(c->length(), lo) << name;
    EXPECT_LE(c->length(), hi) << name;
    EXPECT_TRUE(std::all_of(c->samples().begin(), c->samples().end(), [](float s) { return std::isfinite(s); }))
        << name;
    float peak = peakOf(*c), rms = rmsOf(*c);
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GE(peak, 0.4f) << name;
    // Loops are steady sounds; one-shots are mostly decay.
    if (isLoop(name)) {
      EXPECT_GT(rms, 0.08f) << name;
      EXPECT_LT(seamRatio(*c), 1.5f) << name;
    } else {
      EXPECT_GT(rms, 0.01f) << name;
      // Fades in and out: no click at either end.
      EXPECT_LT(std::fabs(c->samples().back()), 1e-3f) << name;
    }
    if (dump) {
      std::filesystem::create_directories(dump);
      engine::writeWav(*c, std::filesystem::path(dump) / (name + ".wav"));
      std::printf("%-22s %5.2f s  peak %.2f  rms %.3f  zc %6.0f Hz  seam %.2f\n", name.c_str(), c->length(), peak, rms,
                  crossingHz(*c), isLoop(name) ? seamRatio(*c) : 0.0f);
    }
  }
  EXPECT_EQ(sounds::byName("no_such_sound"), nullptr);
}

TEST(Sounds, CachedAndDeterministic) {
  EXPECT_EQ(sounds::engineIdle(), sounds::engineIdle());
  EXPECT_EQ(sounds::footstep(Surface::Grass, 2), sounds::byName("footstep_grass_2"));
  EXPECT_EQ(sounds::siren(4), sounds::siren(1));
  for (const char* name : {"engine_high", "tyre_skid_dirt", "footstep_wood_3", "gunshot_shotgun", "impact_metal_1"})
    EXPECT_EQ(sounds::generate(name)->samples(), sounds::byName(name)->samples()) << name;
  // Takes of one footstep differ.
  auto steps = sounds::footsteps(Surface::Asphalt);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_NE(steps[0]->samples(), steps[1]->samples());
  EXPECT_EQ(sounds::sirens().size(), 3u);
  EXPECT_EQ(sounds::bulletImpacts(ImpactMaterial::Wood).size(), 3u);
}

TEST(Sounds, EngineLoopsBrightenWithRevs) {
  float idle = crossingHz(*sounds::engineIdle());
  float low = crossingHz(*sounds::engineLow());
  float high = crossingHz(*sounds::engineHigh());
  EXPECT_LT(idle, low);
  EXPECT_LT(low, high);
  // Engine sound lives low: none is brighter than a voice.
  EXPECT_LT(high, 1500);
}

TEST(Sounds, TonesSitWhereTheyShould) {
  // Siren fundamentals sweep between 500 and 1400 Hz.
  for (ClipPtr s : sounds::sirens()) {
    float hz = crossingHz(*s);
    EXPECT_GT(hz, 500) << s->name();
    EXPECT_LT(hz, 1600) << s->name();
  }
  // Rifle cracks are brighter than the shotgun's boom; a skid is brighter than rolling.
  EXPECT_GT(crossingHz(*sounds::gunshot(Gun::Rifle)), crossingHz(*sounds::gunshot(Gun::Shotgun)));
  for (Surface s : {Surface::Asphalt, Surface::Dirt, Surface::Grass, Surface::Concrete, Surface::Wood})
    EXPECT_GT(crossingHz(*sounds::tyreSkid(s)), 1.3f * crossingHz(*sounds::tyreRoll(s))) << sounds::surfaceName(s);
  EXPECT_GT(crossingHz(*sounds::bulletImpact(ImpactMaterial::Metal, 0)),
            crossingHz(*sounds::bulletImpact(ImpactMaterial::Dirt, 0)));
}

}  // namespace
