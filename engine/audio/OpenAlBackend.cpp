/*
 * Mirrors a per-frame list of voices onto OpenAL sources. mix() matches voices by id: an unknown
 * id gets a buffer and a source, a known one is updated, and one no longer listed gives its source
 * back to a pool. Clip samples are uploaded once and cached until the clip dies. For loopback,
 * render() must follow mix() so that the samples it pulls contain the current voices. Each entry
 * point that makes al* calls first makes this context current.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

struct OpenAlBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int sampleRate = 0;
  bool floatBuffers = false;

  // The map key is a bare address that a later clip may reuse; the weak pointer tells the two
  // apart without keeping the clip alive.
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers;

  struct Playing {
    ALuint source = 0;
    std::shared_ptr<AudioClip> clip;  // kept alive while OpenAL reads its buffer
    // Tells a source that was never played from one that has run to its end.
    bool started = false;
    bool seen = false;
  };
  std::unordered_map<uint64_t, Playing> playing;
  // Stopped sources without a buffer, kept for reuse with their relative placement already set.
  std::vector<ALuint> freeSources;

  std::vector<float> rendered;
  // Fraction of a sample frame left over from earlier render() calls.
  double pendingFrames = 0;

  ~Impl() {
    // Also runs after a half-finished open, when context or device may be null. The order matters:
    // OpenAL refuses to delete a buffer still attached to a source, and a device can not be closed
    // while it has a context.
    if (context) {
      alcMakeContextCurrent(context);
      for (auto& [id, p] : playing) {
        alSourceStop(p.source);
        alDeleteSources(1, &p.source);
      }
      if (!freeSources.empty()) alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
      for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // Several runtimes (tests) may each own a context; calls go to this one.
  void makeCurrent() {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  bool finishSetup(std::string* error) {
    alcMakeContextCurrent(context);
    // Distance attenuation and direction come from the engine; sources are placed around the
    // listener at unit distance.
    alDistanceModel(AL_NONE);
    // Extension queries need a current context, so this can not move ahead of
    // alcMakeContextCurrent.
    floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // The device may run at another rate than the one requested; render() must count frames at the
    // real one.
    if (rate > 0) sampleRate = rate;
    if (alGetError() != AL_NO_ERROR) {
      if (error) *error = "OpenAL context set-up failed";
      return false;
    }
    return true;
  }

  ALuint acquireSource() {
    if (!freeSources.empty()) {
      ALuint s = freeSources.back();
      freeSources.pop_back();
      return s;
    }
    // Clears any older error, so the check below speaks only for alGenSources. The same is done in
    // bufferFor().
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    // 0 is never a valid source name, so it can stand for failure.
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    return s;
  }

  void releaseSource(ALuint s) {
    // A playing source does not accept a buffer change, so it is stopped first. Detaching the
    // buffer lets sweepBuffers() delete it later.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    freeSources.push_back(s);
  }

  // Returns the cached buffer of a clip, or uploads its samples and caches the result. Returns 0
  // on failure and caches nothing, so the next call tries again.
  ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      if (it->second.clip.lock() == clip) return it->second.id;
      // A clip freed earlier left its buffer under the same address.
      alDeleteBuffers(1, &it->second.id);
      buffers.erase(it);
    }
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& s = clip->samples();
    if (floatBuffers) {
      alBufferData(id, AL_FORMAT_MONO_FLOAT32, s.data(), static_cast<ALsizei>(s.size() * sizeof(float)),
                   clip->sampleRate());
    } else {
      // Without float support the samples become 16-bit: 0.5 gives 16384, and 1.5 is clamped to 1
      // and gives 32767 instead of overflowing. OpenAL copies the data, so a local vector is
      // enough.
      std::vector<int16_t> pcm(s.size());
      for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
      alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                   clip->sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers[clip.get()] = {clip, id};
    return id;
  }

  // Entries in playing hold their clips, so an expired clip has no voice left using its buffer.
  void sweepBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.id);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr needs the complete Impl to destroy it.
OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(const std::string& deviceName, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!impl->device) {
    if (error) *error = "no sound device could be opened";
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context) {
    if (error) *error = "the sound device refused a context";
    return nullptr;
  }
  // On this and the earlier failures, Impl's destructor closes whatever was already opened.
  if (!impl->finishSetup(error)) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, std::string* error) {
  // Asked with a null device because none is open yet; the loopback calls below exist only with
  // this extension.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (error) *error = "OpenAL has no loopback extension";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->loopback = true;
  impl->sampleRate = sampleRate;
  impl->device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!impl->device || !alcIsRenderFormatSupportedSOFT(impl->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    if (error) *error = "OpenAL loopback device unavailable";
    return nullptr;
  }
  // Plain stereo panning (no head-related filtering) keeps left and right easy to compare.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          0};
  impl->context = alcCreateContext(impl->device, attrs);
  if (!impl->context) {
    if (error) *error = "OpenAL loopback context refused";
    return nullptr;
  }
  if (!impl->finishSetup(error)) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

void OpenAlBackend::mix(std::span<const MixVoice> voices) {
  Impl& m = *impl_;
  m.makeCurrent();
  for (auto& [id, p] : m.playing) p.seen = false;

  for (const MixVoice& v : voices) {
    // An empty clip would make the last valid offset below -1.
    if (!v.clip || v.clip->sampleCount() == 0) continue;
    auto it = m.playing.find(v.id);
    if (it == m.playing.end()) {
      ALuint buffer = m.bufferFor(v.clip);
      ALuint source = buffer ? m.acquireSource() : 0;
      if (!source) {
        Log::warningOnce("OpenAlBackend voices", "Too many sounds at once; some are not heard");
        // The voice is not recorded, so it is tried again next frame and, if a source is free by
        // then, joins at its current position.
        continue;
      }
      alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
      double frames = std::floor(v.position * v.clip->sampleRate());
      // OpenAL rejects an offset past the end, so it stops at the last sample. 0.25 s at 44100 Hz
      // is frame 11025.
      frames = std::clamp(frames, 0.0, static_cast<double>(v.clip->sampleCount() - 1));
      alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(frames));
      it = m.playing.emplace(v.id, Impl::Playing{source, v.clip, false, false}).first;
    }
    Impl::Playing& p = it->second;
    p.seen = true;
    ALuint s = p.source;
    alSourcef(s, AL_GAIN, std::clamp(v.gain, 0.0f, 1.0f));
    alSourcef(s, AL_PITCH, std::max(v.pitch, 0.0f));
    alSourcei(s, AL_LOOPING, v.looping ? AL_TRUE : AL_FALSE);
    // The engine is left-handed (z forward); OpenAL's listener looks down -z.
    alSource3f(s, AL_POSITION, v.direction.x, v.direction.y, -v.direction.z);

    // A source that has played to its end reads as stopped with started set, and is left so:
    // playing it again would repeat the sound before the source's clock drops the voice. A voice
    // first seen while paused stays unstarted until it is unpaused.
    ALint state = AL_INITIAL;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (v.paused) {
      if (state == AL_PLAYING) alSourcePause(s);
    } else if (!p.started || state == AL_PAUSED) {
      alSourcePlay(s);
      p.started = true;
    }
  }

  for (auto it = m.playing.begin(); it != m.playing.end();) {
    if (!it->second.seen) {
      m.releaseSource(it->second.source);
      it = m.playing.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the releases above, which detach buffers and let go of clips.
  m.sweepBuffers();
}

void OpenAlBackend::render(double seconds) {
  Impl& m = *impl_;
  if (!m.loopback || seconds <= 0) return;
  m.makeCurrent();
  // Carrying the fraction keeps long runs exact: 1/48 s at 44100 Hz is 918.75 frames, so the first
  // call renders 918 and the next 919, with 0.5 carried on.
  m.pendingFrames += seconds * m.sampleRate;
  auto frames = static_cast<ALCsizei>(std::floor(m.pendingFrames));
  m.pendingFrames -= frames;
  if (frames <= 0) return;
  size_t at = m.rendered.size();
  m.rendered.resize(at + static_cast<size_t>(frames) * 2);
  alcRenderSamplesSOFT(m.device, m.rendered.data() + at, frames);
}

std::vector<float> OpenAlBackend::takeRendered() { return std::exchange(impl_->rendered, {}); }

bool OpenAlBackend::connected() const {
  // Without the extension a loss can not be detected, so the device counts as connected.
  if (impl_->loopback || !alcIsExtensionPresent(impl_->device, "ALC_EXT_disconnect")) return true;
  ALCint on = ALC_TRUE;
  alcGetIntegerv(impl_->device, ALC_CONNECTED, 1, &on);
  return on != ALC_FALSE;
}

bool OpenAlBackend::loopback() const { return impl_->loopback; }
int OpenAlBackend::sampleRate() const { return impl_->sampleRate; }
// Includes paused voices and those that ended in OpenAL but are still listed by their source.
int OpenAlBackend::voiceCount() const { return static_cast<int>(impl_->playing.size()); }

std::string OpenAlBackend::deviceName() const {
  const ALCchar* n = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
  return n ? n : "";
}

}  // namespace engine
