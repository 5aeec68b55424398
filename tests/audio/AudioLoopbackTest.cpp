// Real mixing through OpenAL Soft's loopback device: what the listener hears.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "AudioTestUtil.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;
using namespace audiotest;

namespace {

AudioSystem& loopback(Runtime& rt) {
  AudioSystem& sys = addAudio(rt, AudioBackendKind::Loopback);
  EXPECT_EQ(sys.kind(), AudioBackendKind::Loopback);
  return sys;
}

// A listener at the origin turned by `yaw` degrees and one source at `at`.
AudioSource& listenerAndSpeaker(Runtime& rt, std::shared_ptr<AudioClip> clip, Vec3 at, float yaw = 0) {
  AudioSource* out = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    SceneObject& cam = s.createObject("Camera");
    cam.transform().setRotation(angleAxis(yaw, axis::up));
    cam.addComponent<AudioListener>();
    SceneObject& o = s.createObject("Speaker");
    o.transform().setPosition(at);
    auto& src = o.addComponent<AudioSource>();
    src.clip = clip;
    src.loop = true;
    out = &src;
  });
  return *out;
}

struct SideCase {
  const char* name;
  Vec3 source;
  float yaw;
  int louderChannel;  // 0 left, 1 right
};
// Test names show the case, not its bytes.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class LoopbackSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(LoopbackSide, SourceIsLouderOnItsSide) {
  const SideCase& c = GetParam();
  Runtime rt;
  AudioSystem& sys = loopback(rt);
  listenerAndSpeaker(rt, tone(1.0f), c.source, c.yaw);
  for (int i = 0; i < 20; ++i) rt.frame(kFrame);
  std::vector<float> out = sys.takeRendered();
  ASSERT_EQ(out.size(), 20u * 735u * 2u);
  double loud = rms(out, c.louderChannel, 2000, out.size() / 2);
  double quiet = rms(out, 1 - c.louderChannel, 2000, out.size() / 2);
  EXPECT_GT(loud, 0.05);
  EXPECT_GT(loud, 3 * quiet) << "louder " << loud << " quieter " << quiet;
}

INSTANTIATE_TEST_SUITE_P(Audio, LoopbackSide,
                         ::testing::Values(SideCase{"Right", Vec3(3, 0, 0), 0, 1},
                                           SideCase{"Left", Vec3(-3, 0, 0), 0, 0},
                                           // Turned around, the world's right is on the listener's left.
                                           SideCase{"RightOfATurnedListener", Vec3(3, 0, 0), 180, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioLoopback, WithoutAListenerTheFallbackPoseHears) {
  Runtime rt;
  AudioSystem& sys = loopback(rt);
  // Ears 10 m along +x, turned to face -x: a source at the origin is ahead, one at z = +10 is on
  // their right.
  sys.fallbackListener = [] { return std::optional<ListenerPose>({Vec3(10, 0, 0), angleAxis(-90, axis::up)}); };
  rt.loadSceneNow("t", [](Scene& s) {
    auto& src = s.createObject("Speaker").addComponent<AudioSource>();
    src.transform().setPosition(Vec3(10, 0, 10));
    src.clip = tone(1.0f);
    src.loop = true;
  });
  for (int i = 0; i < 10; ++i) rt.frame(kFrame);
  std::vector<float> out = sys.takeRendered();
  EXPECT_GT(rms(out, 1, 2000, out.size() / 2), 3 * rms(out, 0, 2000, out.size() / 2));
}

TEST(AudioLoopback, HalfSecondClipIsHeardForHalfASecondAndThenStops) {
  Runtime rt;
  AudioSystem& sys = loopback(rt);
  AudioSource& src = listenerAndSpeaker(rt, tone(0.5f), Vec3(0, 0, 1));
  src.loop = false;
  src.spatialBlend = 0;
  int stoppedAt = -1;
  for (int i = 0; i < 60; ++i) {
    if (stoppedAt < 0 && !src.isPlaying()) stoppedAt = i;
    rt.frame(kFrame);
  }
  EXPECT_EQ(stoppedAt, 30);
  std::vector<float> out = sys.takeRendered();
  const size_t half = 22050;
  EXPECT_GT(rms(out, 0, 0, half - 500), 0.2);       // the tone (amplitude 0.5) from its first frame
  EXPECT_LT(rms(out, 0, half + 500, 44100), 1e-4);  // silence after its length
  EXPECT_EQ(sys.voiceCount(), 0);
}

TEST(AudioLoopback, PitchTwoPlaysAnOctaveUpInHalfTheTime) {
  Runtime rt;
  AudioSystem& sys = loopback(rt);
  AudioSource& src = listenerAndSpeaker(rt, tone(0.5f, 441), Vec3(0, 0, 1));
  src.loop = false;
  src.spatialBlend = 0;
  src.pitch = 2;
  for (int i = 0; i < 30; ++i) rt.frame(kFrame);
  EXPECT_FALSE(src.isPlaying());
  std::vector<float> out = sys.takeRendered();
  // Count rising zero crossings over the first 0.2 s: 882 Hz gives about 176.
  int crossings = 0;
  for (size_t f = 1; f < 8820; ++f)
    if (out[(f - 1) * 2] < 0 && out[f * 2] >= 0) ++crossings;
  EXPECT_NEAR(crossings, 176, 3);
  EXPECT_GT(rms(out, 0, 0, 11025 - 500), 0.2);
  EXPECT_LT(rms(out, 0, 11025 + 500, 22050), 1e-4);
}

// Rising zero crossings of the left channel in one frame's block, as a frequency.
double blockHz(const std::vector<float>& stereo) {
  int crossings = 0;
  for (size_t f = 1; f < stereo.size() / 2; ++f)
    if (stereo[(f - 1) * 2] < 0 && stereo[f * 2] >= 0) ++crossings;
  return crossings / (static_cast<double>(stereo.size() / 2) / 44100.0);
}

TEST(AudioLoopback, PitchVolumeAndPauseReachTheMixerTheSameFrame) {
  Runtime rt;
  AudioSystem& sys = loopback(rt);
  AudioSource& src = listenerAndSpeaker(rt, tone(1.0f, 600), Vec3(0, 0, 1));
  src.spatialBlend = 0;
  // Several frames per measurement keep the crossing count accurate.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
    return sys.takeRendered();
  };
  frames(2);
  std::vector<float> full = frames(6);
  EXPECT_NEAR(blockHz(full), 600, 15);
  src.pitch = 1.5f;
  EXPECT_NEAR(blockHz(frames(6)), 900, 15);
  src.pause();
  EXPECT_LT(rms(frames(1), 0, 0, 735), 1e-6);
  src.unPause();
  src.volume = 0.5f;
  // The mixer glides to a new gain within a frame.
  frames(1);
  EXPECT_NEAR(rms(frames(3), 0, 0, 3 * 735) / rms(full, 0, 0, 6 * 735), 0.5, 0.02);
  src.volume = 0;
  frames(1);
  EXPECT_LT(rms(frames(1), 0, 0, 735), 1e-6);
}

TEST(AudioLoopback, DistanceVolumeAndMuteSetTheLevel) {
  auto level = [](Vec3 at, float volume, bool mute) {
    Runtime rt;
    AudioSystem& sys = loopback(rt);
    AudioSource& src = listenerAndSpeaker(rt, tone(1.0f), at);
    src.volume = volume;
    src.mute = mute;
    for (int i = 0; i < 10; ++i) rt.frame(kFrame);
    std::vector<float> out = sys.takeRendered();
    return rms(out, 0, 1000, out.size() / 2) + rms(out, 1, 1000, out.size() / 2);
  };
  double near = level(Vec3(0, 0, 2), 1, false);
  EXPECT_NEAR(level(Vec3(0, 0, 8), 1, false) / near, 0.25, 0.02);
  EXPECT_NEAR(level(Vec3(0, 0, 2), 0.5f, false) / near, 0.5, 0.02);
  EXPECT_LT(level(Vec3(0, 0, 2), 1, true), 1e-6);
}

TEST(AudioLoopback, OneShotsMixTogether) {
  Runtime rt;
  AudioSystem& sys = loopback(rt);
  AudioSource& src = listenerAndSpeaker(rt, nullptr, Vec3(0, 0, 1));
  src.spatialBlend = 0;
  auto shot = tone(0.3f, 500);
  src.playOneShot(shot);
  rt.frame(kFrame);
  double one = rms(sys.takeRendered(), 0, 100, 735);
  src.stop();
  src.playOneShot(shot);
  src.playOneShot(shot);
  rt.frame(kFrame);
  double two = rms(sys.takeRendered(), 0, 100, 735);
  EXPECT_EQ(sys.voiceCount(), 2);
  // Two identical, aligned shots add up to twice the amplitude.
  EXPECT_NEAR(two / one, 2.0, 0.05);
}

TEST(AudioLoopback, VoicesOfAnUnloadedSceneFallSilent) {
  Runtime rt;
  AudioSystem& sys = loopback(rt);
  listenerAndSpeaker(rt, tone(1.0f), Vec3(0, 0, 1));
  rt.frame(kFrame);
  EXPECT_EQ(sys.voiceCount(), 1);
  rt.loadSceneNow("empty", [](Scene&) {});
  rt.frame(kFrame);
  EXPECT_EQ(sys.voiceCount(), 0);
  sys.takeRendered();
  rt.frame(kFrame);
  EXPECT_LT(rms(sys.takeRendered(), 0, 0, 735), 1e-6);
}

// OpenAL reads its driver list once, at its first call: before main, pick its silent real-time
// device unless the caller chose a driver.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

TEST(AudioDevice, NullDriverOpensARealTimeDevice) {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  if (!kNullDriver || !drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
  Runtime rt;
  AudioSystem& sys = addAudio(rt, AudioBackendKind::Device);
  ASSERT_EQ(sys.kind(), AudioBackendKind::Device);
  AudioSource& src = listenerAndSpeaker(rt, tone(0.5f), Vec3(1, 0, 0));
  src.loop = false;
  rt.frame(kFrame);
  EXPECT_EQ(sys.voiceCount(), 1);
  for (int i = 0; i < 30; ++i) rt.frame(kFrame);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(sys.voiceCount(), 0);
  EXPECT_TRUE(rt.log().lines().empty());
}

}  // namespace
