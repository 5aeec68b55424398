#pragma once
// Small helpers shared by the audio tests: clips, fixture scenes, signal measurements.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace audiotest {

constexpr double kFrame = 1.0 / 60.0;

inline std::shared_ptr<engine::AudioClip> tone(float seconds, float hz = 440, int rate = 44100,
                                               const char* name = "tone") {
  std::vector<float> s(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / rate);
  return engine::AudioClip::make(name, rate, std::move(s));
}

// One object named "Speaker" with an audio source at a position; the source plays on awake.
inline engine::AudioSource& speakerScene(engine::Runtime& rt, std::shared_ptr<engine::AudioClip> clip,
                                         engine::Vec3 at = engine::Vec3(0), float pitch = 1, bool loop = false) {
  engine::AudioSource* out = nullptr;
  rt.loadSceneNow("t", [&](engine::Scene& s) {
    engine::SceneObject& o = s.createObject("Speaker");
    o.transform().setPosition(at);
    auto& src = o.addComponent<engine::AudioSource>();
    src.clip = clip;
    src.pitch = pitch;
    src.loop = loop;
    out = &src;
  });
  return *out;
}

// Root mean square of one channel of interleaved stereo, over frames [from, to).
inline double rms(const std::vector<float>& stereo, int channel, size_t from, size_t to) {
  to = std::min(to, stereo.size() / 2);
  if (to <= from) return 0;
  double sum = 0;
  for (size_t f = from; f < to; ++f) {
    double v = stereo[f * 2 + static_cast<size_t>(channel)];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace audiotest
