// Playback state without any sound device: clocks, pitch, loops, one-shots, clip swaps,
// activation, and the null backend's fallback.

#include <gtest/gtest.h>

#include <ostream>

#include "AudioTestUtil.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Report.h"

using namespace engine;
using namespace audiotest;

namespace {

// Frames at 60 fps until the source stops (at most `limit`).
int framesUntilStopped(Runtime& rt, AudioSource& src, int limit = 1000) {
  // The check comes before the frame, so a source that is already stopped gives 0 and the result
  // is exactly the number of frames run. A source that never stops gives `limit`, which fails the
  // caller's comparison instead of hanging the test.
  for (int n = 0; n < limit; ++n) {
    if (!src.isPlaying()) return n;
    rt.frame(kFrame);
  }
  return limit;
}

// What stands behind the source: no audio system in the runtime, one with the null backend, or one
// asked for a device name that does not exist. Playback must last equally long in all three.
enum class Setup { NoSystem, NullSystem, FailedDevice };

// The expected `frames` is clipSeconds / pitch * 60, and timeScale has no part in it. A 1.0 s clip
// at pitch 1.25 lasts 0.8 s, which is 48 frames.
struct DurationCase {
  const char* name;
  Setup setup;
  float clipSeconds;
  float pitch;
  float timeScale;
  int frames;  // frames of 1/60 s until isPlaying reads false
};
// Test names show the case, not its bytes.
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }

class ClipDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(ClipDuration, NonLoopingClipStopsWhenItsLengthHasPassed) {
  const DurationCase& c = GetParam();
  Runtime rt;
  if (c.setup == Setup::NullSystem) addAudio(rt, AudioBackendKind::Null);
  if (c.setup == Setup::FailedDevice) {
    AudioOptions o;
    o.kind = AudioBackendKind::Device;
    o.deviceName = "no such sound device";
    rt.addSystem(std::make_unique<AudioSystem>(rt, o));
  }
  // A clock that followed scaled time would need 120 frames for 0.5 s at scale 0.25, not the 30
  // expected.
  rt.clock().setTimeScale(c.timeScale);
  AudioSource& src = speakerScene(rt, tone(c.clipSeconds), Vec3(0), c.pitch);
  ASSERT_TRUE(src.isPlaying());
  EXPECT_EQ(framesUntilStopped(rt, src), c.frames);
  // The position goes back to 0 when the clip ends, rather than staying at its length.
  EXPECT_FLOAT_EQ(src.time(), 0);
}

INSTANTIATE_TEST_SUITE_P(Audio, ClipDuration,
                         ::testing::Values(DurationCase{"NoSystem", Setup::NoSystem, 0.5f, 1, 1, 30},
                                           DurationCase{"NullSystem", Setup::NullSystem, 0.5f, 1, 1, 30},
                                           DurationCase{"FailedDevice", Setup::FailedDevice, 0.5f, 1, 1, 30},
                                           DurationCase{"PitchTwo", Setup::NoSystem, 0.5f, 2, 1, 15},
                                           DurationCase{"PitchHalf", Setup::NoSystem, 0.5f, 0.5f, 1, 60},
                                           // Slow motion does not slow sounds.
                                           DurationCase{"SlowMotion", Setup::NoSystem, 0.5f, 1, 0.25f, 30},
                                           DurationCase{"NullSystemLongerClip", Setup::NullSystem, 1.0f, 1.25f, 1, 48}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSource, PitchChangedMidwayChangesTheRemainingDuration) {
  Runtime rt;
  AudioSource& src = speakerScene(rt, tone(1.0f));
  for (int i = 0; i < 30; ++i) rt.frame(kFrame);  // half the clip at pitch 1
  EXPECT_NEAR(src.time(), 0.5f, 1e-4f);
  src.pitch = 2;
  // The remaining 0.5 s of samples takes 0.25 s at pitch 2, hence 15 frames. The new pitch applies
  // only from here on and does not rescale the time already played.
  EXPECT_EQ(framesUntilStopped(rt, src), 15);
}

TEST(AudioSource, LoopingClipKeepsPlayingAndWrapsItsTime) {
  Runtime rt;
  AudioSource& src = speakerScene(rt, tone(0.5f), Vec3(0), 1, true);
  // 45 frames are 0.75 s, one full pass of 0.5 s plus 0.25 s into the second. That leaves 0.25 s,
  // or 15 frames, once looping is turned off.
  for (int i = 0; i < 45; ++i) rt.frame(kFrame);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.25f, 1e-4f);
  // Turning the loop off lets the current pass finish.
  src.loop = false;
  EXPECT_EQ(framesUntilStopped(rt, src), 15);
}

TEST(AudioSource, PlayRestartsFromTheStartAndStopEndsAtOnce) {
  Runtime rt;
  AudioSource& src = speakerScene(rt, tone(0.5f));
  for (int i = 0; i < 20; ++i) rt.frame(kFrame);
  src.play();
  EXPECT_FLOAT_EQ(src.time(), 0);
  // The full 30 frames are due again. Without the restart only 10 would be left after the first
  // 20.
  EXPECT_EQ(framesUntilStopped(rt, src), 30);
  src.play();
  src.stop();
  EXPECT_FALSE(src.isPlaying());
}

TEST(AudioSource, ReplacingTheClipStopsTheOldOne) {
  Runtime rt;
  auto rolling = tone(2.0f, 200, 44100, "roll");
  auto skid = tone(2.0f, 900, 44100, "skid");
  // The old clip loops, so it cannot end by itself and only the swap can explain the silence.
  AudioSource& src = speakerScene(rt, rolling, Vec3(0), 1, true);
  rt.frame(kFrame);
  ASSERT_TRUE(src.isPlaying());
  src.clip = skid;
  // Playback reads as stopped right after the assignment, before any frame has run. The frame that
  // follows must not start the new clip either: that takes an explicit play().
  EXPECT_FALSE(src.isPlaying());
  rt.frame(kFrame);
  EXPECT_FALSE(src.isPlaying());
  src.play();
  ASSERT_EQ(src.voices().size(), 1u);
  EXPECT_EQ(src.voices()[0].clip, skid);
  // The same clip assigned again changes nothing.
  src.clip = skid;
  EXPECT_TRUE(src.isPlaying());
}

TEST(AudioSource, OneShotsOverlapAndCountAsPlaying) {
  Runtime rt;
  // With no clip of its own, the source can only count as playing through its one-shots.
  AudioSource& src = speakerScene(rt, nullptr);
  auto step = tone(0.2f, 300, 44100, "step");
  EXPECT_FALSE(src.isPlaying());
  src.playOneShot(step);
  rt.frame(kFrame);
  src.playOneShot(step, 0.5f);
  src.playOneShot(step);
  // Voices stand in the order they were started, so index 1 is the shot played at half volume.
  EXPECT_EQ(src.voices().size(), 3u);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.voices()[1].volumeScale, 0.5f);
  // The first ends 0.2 s after it started, the later ones one frame after that.
  for (int i = 0; i < 11; ++i) rt.frame(kFrame);
  // The first shot has now had 1 + 11 = 12 frames, its whole 0.2 s, while the other two have had
  // 11.
  EXPECT_EQ(src.voices().size(), 2u);
  rt.frame(kFrame);
  EXPECT_FALSE(src.isPlaying());

  src.playOneShot(step);
  // stop() ends one-shots too, not just the source's main clip.
  src.stop();
  EXPECT_FALSE(src.isPlaying());
}

TEST(AudioSource, MutedAndPausedSources) {
  Runtime rt;
  AudioSource& src = speakerScene(rt, tone(0.5f));
  src.mute = true;
  for (int i = 0; i < 10; ++i) rt.frame(kFrame);
  EXPECT_TRUE(src.isPlaying());
  src.pause();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(src.isPaused());
  // The pause outlasts the whole 30-frame clip, so a position that kept advancing would show up in
  // the next check.
  for (int i = 0; i < 100; ++i) rt.frame(kFrame);
  EXPECT_NEAR(src.time(), 10 * kFrame, 1e-4);
  // A paused source reads as not playing, so without this call the count below would be 0. 10 of
  // the 30 frames were used before the pause, which leaves 20.
  src.unPause();
  // A muted clip still ends on time.
  EXPECT_EQ(framesUntilStopped(rt, src), 20);
}

TEST(AudioSource, DeactivationStopsAndActivationPlaysOnAwakeAgain) {
  Runtime rt;
  AudioSource& src = speakerScene(rt, tone(0.5f), Vec3(0), 1, true);
  for (int i = 0; i < 10; ++i) rt.frame(kFrame);
  src.object().setActive(false);
  EXPECT_FALSE(src.isPlaying());
  rt.frame(kFrame);
  // Activation plays the clip again because playOnAwake is still set, as the second half shows by
  // clearing it. It starts from 0 instead of resuming at the 10 frames already played.
  src.object().setActive(true);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.time(), 0);

  src.playOnAwake = false;
  // Disabling stops the sound, and with playOnAwake off, enabling the source again leaves it
  // stopped.
  src.setEnabled(false);
  src.setEnabled(true);
  EXPECT_FALSE(src.isPlaying());
}

TEST(AudioSource, PlayingADisabledSourceWarnsAndDoesNothing) {
  Runtime rt;
  AudioSource& src = speakerScene(rt, tone(0.5f));
  src.setEnabled(false);
  src.play();
  src.playOneShot(tone(0.1f));
  EXPECT_FALSE(src.isPlaying());
  // Both calls above are refused, yet this message is counted once.
  EXPECT_EQ(rt.log().count("Can not play a disabled audio source"), 1u);
}

TEST(AudioSource, ReportShowsClipNameAndState) {
  Runtime rt;
  AudioSource& src = speakerScene(rt, tone(0.5f, 440, 44100, "IdleEngine"));
  // 0.25 is exact in binary floating point, so its printed form can be matched as text. The
  // searches also depend on the report's single space after each colon.
  src.volume = 0.25f;
  rt.frame(kFrame);
  std::string json = snapshotJson(rt, {"Speaker"});
  EXPECT_NE(json.find("\"clip\": \"IdleEngine\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"isPlaying\": true"), std::string::npos) << json;
  EXPECT_NE(json.find("\"volume\": 0.25"), std::string::npos) << json;
  // With the frame before the first report this makes 31, one more than the clip's 30, so it has
  // ended.
  for (int i = 0; i < 30; ++i) rt.frame(kFrame);
  json = snapshotJson(rt, {"Speaker"});
  EXPECT_NE(json.find("\"isPlaying\": false"), std::string::npos) << json;
  src.clip = nullptr;
  json = snapshotJson(rt, {"Speaker"});
  EXPECT_NE(json.find("\"clip\": null"), std::string::npos) << json;
}

TEST(AudioSource, CopiedSourceKeepsSettingsAndStartsAfresh) {
  Runtime rt;
  AudioSource& src = speakerScene(rt, tone(0.5f), Vec3(0), 1.5f, true);
  // Clearing this does not stop the playback already under way; it keeps the copy from starting by
  // itself. The original is looping when it is copied, so the last check shows that its running
  // voice is not carried over.
  src.playOnAwake = false;
  src.volume = 0.3f;
  for (int i = 0; i < 5; ++i) rt.frame(kFrame);
  SceneObject& copy = rt.scene().instantiate(src.object());
  auto* c = copy.getComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->volume, 0.3f);
  EXPECT_FLOAT_EQ(c->pitch, 1.5f);
  // Both sources point to the same clip object; its samples are not duplicated.
  EXPECT_EQ(c->clip, src.clip);
  EXPECT_FALSE(c->isPlaying());
}

TEST(AudioSystem, NoDeviceFallsBackToNullWithOneWarning) {
  Runtime rt;
  AudioOptions o;
  o.kind = AudioBackendKind::Device;
  o.deviceName = "no such sound device";
  auto& sys = rt.addSystem(std::make_unique<AudioSystem>(rt, o));
  // The fallback has already happened when the system is added, before any scene is loaded or
  // frame run.
  EXPECT_EQ(sys.kind(), AudioBackendKind::Null);
  AudioSource& src = speakerScene(rt, tone(0.5f));
  for (int i = 0; i < 40; ++i) rt.frame(kFrame);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(rt.log().count(AudioSystem::kNoDeviceWarning), 1u);
  // The total is checked as well as the count, so neither playback nor the 40 frames may log
  // anything else.
  EXPECT_EQ(rt.log().lines().size(), 1u);
}

TEST(AudioSystem, HeadlessRuntimePicksTheNullBackendSilently) {
  Runtime rt;
  // No backend is named here, so choosing null is not a failure and logs nothing, unlike a
  // requested device that cannot be opened.
  EXPECT_EQ(addAudio(rt).kind(), AudioBackendKind::Null);
  EXPECT_TRUE(rt.log().lines().empty());
}

}  // namespace
