/*
 * Connects the scene's audio state to the mixer once per frame. The constructor tries to open the
 * requested backend and stays on Null if that fails. render() then finds the listener pose, turns
 * each source's voices into MixVoices with final gain and direction, passes them to the backend,
 * and last of all advances the clocks. That last step also runs without a backend, so playback
 * timing does not depend on sound output.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Spatial.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime, AudioOptions options) : runtime_(runtime) {
  std::string error;
  if (options.kind == AudioBackendKind::Device) {
    backend_ = OpenAlBackend::openDevice(options.deviceName, &error);
    if (!backend_) runtime_.log().write(LogLevel::Warning, kNoDeviceWarning);
  } else if (options.kind == AudioBackendKind::Loopback) {
    backend_ = OpenAlBackend::openLoopback(options.loopbackSampleRate, &error);
    if (!backend_) runtime_.log().write(LogLevel::Warning, "No loopback audio (" + error + "); playing silently");
  }
  // kind_ changes only once a backend exists, so kind() reports Null after a failed open.
  if (backend_) {
    kind_ = options.kind;
    deviceName_ = backend_->deviceName();
  }
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::render() {
  AudioScene* audio = runtime_.scene().findSystem<AudioScene>();
  // Checked before mixing, so a lost device gets no more calls. Setting kind_ to Null and dropping
  // the backend also keeps the warning from repeating.
  if (backend_ && kind_ == AudioBackendKind::Device && !backend_->connected()) {
    runtime_.log().write(LogLevel::Warning, kDeviceLostWarning);
    backend_.reset();
    kind_ = AudioBackendKind::Null;
  }
  if (backend_) {
    ListenerPose ears;
    if (audio && audio->listener()) {
      Transform& t = audio->listener()->transform();
      ears = {t.position(), t.rotation()};
    } else if (fallbackListener) {
      // An empty optional leaves the default pose in place.
      if (std::optional<ListenerPose> pose = fallbackListener()) ears = *pose;
    }
    float master = std::clamp(volume, 0.0f, 1.0f);
    voices_.clear();
    if (audio) {
      for (AudioSource* src : audio->sources()) {
        std::vector<AudioSource::Voice> sounding = src->voices();
        if (sounding.empty()) continue;
        Spatialized where =
            spatialize(ears, src->transform().position(), src->spatialBlend, src->minDistance, src->maxDistance);
        // Muting sets the gain to 0 but still lists the voice, so the mixer keeps it running and
        // unmuting resumes in the right place. With volume 0.8, distance gain 0.5 and master 0.5
        // the gain is 0.2; a one-shot scaled by 0.5 gets 0.1.
        float gain = src->mute ? 0.0f : std::clamp(src->volume, 0.0f, 1.0f) * where.gain * master;
        for (AudioSource::Voice& v : sounding)
          voices_.push_back({v.id, std::move(v.clip), v.position, gain * v.volumeScale, std::max(src->pitch, 0.0f),
                             v.looping, v.paused, where.direction});
      }
    }
    // Called even with an empty list, since that is how the mixer learns to stop voices that have
    // gone.
    backend_->mix(voices_);
    backend_->render(runtime_.clock().unscaledDeltaTime());
  }
  // The clocks move after the mixer has heard this frame, so a clip started now is heard from its start.
  if (audio) audio->advanceFrame();
}

std::vector<float> AudioSystem::takeRendered() { return backend_ ? backend_->takeRendered() : std::vector<float>{}; }
int AudioSystem::sampleRate() const { return backend_ ? backend_->sampleRate() : 0; }
int AudioSystem::voiceCount() const { return backend_ ? backend_->voiceCount() : 0; }

AudioSystem& addAudio(Runtime& runtime, AudioBackendKind kind) {
  AudioOptions o;
  o.kind = kind;
  return runtime.addSystem(std::make_unique<AudioSystem>(runtime, o));
}

AudioSystem& addAudio(Runtime& runtime) {
  return addAudio(runtime, runtime.options().headless ? AudioBackendKind::Null : AudioBackendKind::Device);
}

}  // namespace engine
