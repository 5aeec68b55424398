/*
 * Keeps one source's playback as plain data: a main clip with its position and pause flag, and a
 * list of one-shots. The control calls change that data, voices() hands out a snapshot of it for
 * mixing, and advance() moves the positions and drops what has ended. Methods that change state_
 * finish with refreshReport(), so the reported values stay in step.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioScene.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Counts from 1, so 0 stays the id of a voice that was never started. The counter is shared by all
// sources, as the mixer keys its voices by id alone.
uint64_t nextVoiceId() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// A clip counts as finished once fewer than half a sample remain.
bool finished(double position, const AudioClip& c) { return position + 0.5 / c.sampleRate() >= c.lengthExact(); }

// Keeps the overshoot, so a loop stays in time: 5.3 s into a 2 s clip becomes 1.3 s. An empty clip
// gives 0 instead of a division by zero.
double wrapped(double position, const AudioClip& c) {
  double len = c.lengthExact();
  return len > 0 ? std::fmod(position, len) : 0;
}

}  // namespace

// A copy keeps the settings and starts silent.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance) {}

void AudioSource::play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::warningOnce("AudioSource::play disabled", "Can not play a disabled audio source");
    return;
  }
  state_.active = true;
  state_.paused = false;
  // The new id makes the mixer drop the old voice and start another, even for the same clip.
  // One-shots are left alone.
  state_.id = nextVoiceId();
  state_.playingClip = clip;
  state_.position = 0;
  refreshReport();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  if (!shot) {
    Log::warningOnce("AudioSource::playOneShot null", "PlayOneShot was called with a null AudioClip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::warningOnce("AudioSource::play disabled", "Can not play a disabled audio source");
    return;
  }
  Voice v;
  v.id = nextVoiceId();
  v.clip = std::move(shot);
  v.volumeScale = volumeScale;
  state_.oneShots.push_back(std::move(v));
  refreshReport();
}

void AudioSource::stop() {
  state_.active = false;
  state_.paused = false;
  state_.playingClip.reset();
  state_.position = 0;
  state_.oneShots.clear();
  refreshReport();
}

void AudioSource::pause() {
  if (mainActive()) state_.paused = true;
  refreshReport();
}

void AudioSource::unPause() {
  if (mainActive()) state_.paused = false;
  refreshReport();
}

bool AudioSource::isPlaying() const { return (mainActive() && !state_.paused) || !state_.oneShots.empty(); }

bool AudioSource::isPaused() const { return mainActive() && state_.paused; }

float AudioSource::time() const { return mainActive() ? static_cast<float>(state_.position) : 0.0f; }

void AudioSource::setTime(float seconds) {
  if (!mainActive()) return;
  // mainActive() has already ensured that clip is set and is the one playing, so its length is the
  // right limit.
  state_.position = std::clamp(static_cast<double>(seconds), 0.0, clip->lengthExact());
  // A jump is a new start for a backend.
  state_.id = nextVoiceId();
  refreshReport();
}

std::vector<AudioSource::Voice> AudioSource::voices() const {
  std::vector<Voice> out;
  out.reserve(state_.oneShots.size() + 1);
  // One-shots carry their own paused flag, which stays false, so pausing the source holds only the
  // main clip.
  if (mainActive()) out.push_back({state_.id, state_.playingClip, state_.position, 1.0f, loop, state_.paused});
  for (const Voice& v : state_.oneShots) out.push_back(v);
  return out;
}

void AudioSource::advance(double seconds) {
  double step = seconds * std::max(0.0f, pitch);
  // Assigning clip directly runs no code here, so the change is noticed by comparison.
  // mainActive() already reports the old clip as stopped; this clears what is left of it.
  if (state_.active && clip != state_.playingClip) {
    state_.active = false;
    state_.playingClip.reset();
    state_.position = 0;
  }
  if (state_.active && !state_.paused) {
    state_.position += step;
    // loop is read each frame, so switching it off in mid-play lets the clip run to its end and
    // stop.
    if (loop)
      state_.position = wrapped(state_.position, *state_.playingClip);
    else if (finished(state_.position, *state_.playingClip)) {
      state_.active = false;
      state_.playingClip.reset();
      state_.position = 0;
    }
  }
  // One-shots move on even while the main clip is paused, and they end after one pass whatever
  // loop says.
  for (Voice& v : state_.oneShots) v.position += step;
  std::erase_if(state_.oneShots, [](const Voice& v) { return finished(v.position, *v.clip); });
  refreshReport();
}

// describe() can only bind data members, so the results of isPlaying() and time() are copied into
// fields for it.
void AudioSource::refreshReport() {
  reportPlaying_ = isPlaying();
  reportTime_ = time();
}

void AudioSource::OnEnable() {
  scene().system<AudioScene>().add(*this);
  if (playOnAwake) play();
}

void AudioSource::OnDisable() {
  stop();
  if (AudioScene* s = scene().findSystem<AudioScene>()) s->remove(*this);
}

void AudioSource::describe(Describer<AudioSource>& d) {
  d.field("clip", &AudioSource::clip);
  d.field("volume", &AudioSource::volume);
  d.field("pitch", &AudioSource::pitch);
  d.field("loop", &AudioSource::loop);
  d.field("mute", &AudioSource::mute);
  d.field("playOnAwake", &AudioSource::playOnAwake);
  d.field("spatialBlend", &AudioSource::spatialBlend);
  d.field("minDistance", &AudioSource::minDistance);
  d.field("maxDistance", &AudioSource::maxDistance);
  d.field("isPlaying", &AudioSource::reportPlaying_);
  d.field("time", &AudioSource::reportTime_);
  d.op("Play", &AudioSource::play);
  d.op("Stop", &AudioSource::stop);
  d.op("Pause", &AudioSource::pause);
  d.op("UnPause", &AudioSource::unPause);
}

}  // namespace engine
