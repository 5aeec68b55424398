/*
 * Checks that clips report the right length and samples whether they are built from floats, from
 * 16-bit PCM, from a future filled by another thread, or read back from a WAV file, and that bad
 * input is refused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "AudioTestUtil.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(AudioClip, LengthFollowsSamplesAndRate) {
  auto c = AudioClip::make("c", 22050, std::vector<float>(11025));
  EXPECT_FLOAT_EQ(c->length(), 0.5f);
  std::vector<int16_t> pcm{0, 16384, -32768};
  auto p = AudioClip::fromPcm16("p", 8000, pcm);
  // Full scale is 32768, so 16384 gives 0.5 and -32768 gives exactly -1.
  EXPECT_FLOAT_EQ(p->samples()[1], 0.5f);
  EXPECT_FLOAT_EQ(p->samples()[2], -1.0f);
  EXPECT_THROW(AudioClip("bad", 0, {}), std::invalid_argument);
}

TEST(AudioClip, AClipMadeElsewhereWaitsForItsSamples) {
  std::promise<std::vector<float>> making;
  auto c = AudioClip::deferred("later", 1000, making.get_future().share());
  EXPECT_EQ(c->name(), "later");
  EXPECT_FALSE(c->ready());
  std::thread maker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // 250 samples at 1000 per second make the 0.25 s expected below.
    making.set_value(std::vector<float>(250, 0.5f));
  });
  // The length is read before the samples arrive: it waits for them.
  EXPECT_FLOAT_EQ(c->length(), 0.25f);
  EXPECT_TRUE(c->ready());
  EXPECT_EQ(c->samples()[249], 0.5f);
  // Destroying a thread that is still joinable ends the program, so it is joined before leaving
  // the scope.
  maker.join();
}

TEST(AudioClip, WavWrittenAndReadBack) {
  fs::path dir = fs::temp_directory_path() / "dastrova_audio_clip_test";
  fs::create_directories(dir);
  auto original = audiotest::tone(0.25f, 330, 22050, "x");
  ASSERT_TRUE(writeWav(*original, dir / "siren.wav"));
  std::string error;
  auto back = loadWav(dir / "siren.wav", &error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->name(), "siren");
  EXPECT_EQ(back->sampleRate(), 22050);
  ASSERT_EQ(back->sampleCount(), original->sampleCount());
  // Every 97th sample is compared, with a tolerance of about two 16-bit steps (2/32768).
  for (size_t i = 0; i < back->sampleCount(); i += 97)
    EXPECT_NEAR(back->samples()[i], original->samples()[i], 1.0 / 16000);

  std::ofstream(dir / "junk.wav") << "not a wave file at all";
  EXPECT_EQ(loadWav(dir / "junk.wav", &error), nullptr);
  EXPECT_NE(error.find("not a WAVE"), std::string::npos);
  EXPECT_EQ(loadWav(dir / "missing.wav", &error), nullptr);
  fs::remove_all(dir);
}
