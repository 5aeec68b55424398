/*
 * Collects keys in any order while a clip is authored, then samples them as rotations, offsets,
 * curves and root movement. finish() must follow the last key and precede sampling, because key
 * lookup is a binary search over sorted times. The pose samplers take a time within the clip, as
 * clipTime() gives, while rootDelta() takes unwrapped times so that it can count whole cycles.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class V>
void sortKeys(std::vector<Keyframe<V>>& keys) {
  // Stable, so keys at the same time keep the order they were added in.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

template <class V>
void closeLoop(std::vector<Keyframe<V>>& keys, float length) {
  // Keys at 0 and 0.5 in a 1 s clip gain a third at 1 with the first one's value. Without it the
  // last pose would hold from 0.5 and then jump at the wrap.
  if (!keys.empty() && keys.back().time < length - 1e-5f) keys.push_back({length, keys.front().value});
}

// Index of the key at or before t and the blend factor toward the next.
template <class V>
bool bracket(const std::vector<Keyframe<V>>& keys, float t, size_t& i, float& f) {
  if (keys.empty()) return false;
  // At or beyond either end the end key holds with f = 0, which tells callers not to read key i +
  // 1.
  if (t <= keys.front().time) {
    i = 0;
    f = 0;
    return true;
  }
  if (t >= keys.back().time) {
    i = keys.size() - 1;
    f = 0;
    return true;
  }
  // t is now strictly between the first and last times, so i + 1 exists. For keys at 0, 1 and 3
  // with t = 2, this finds the key at 3, giving i = 1 and f = 0.5.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.time; });
  i = static_cast<size_t>(it - keys.begin()) - 1;
  float span = keys[i + 1].time - keys[i].time;
  f = span > 1e-6f ? (t - keys[i].time) / span : 0;
  return true;
}

}  // namespace

Quat sampleKeys(const std::vector<Keyframe<Quat>>& keys, float t) {
  size_t i;
  float f;
  if (!bracket(keys, t, i, f)) return identityQuat();
  if (f <= 0) return keys[i].value;
  return slerp(keys[i].value, keys[i + 1].value, f);
}

Vec3 sampleKeys(const std::vector<Keyframe<Vec3>>& keys, float t) {
  size_t i;
  float f;
  if (!bracket(keys, t, i, f)) return Vec3(0);
  if (f <= 0) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

float sampleKeys(const std::vector<Keyframe<float>>& keys, float t) {
  size_t i;
  float f;
  if (!bracket(keys, t, i, f)) return 0;
  if (f <= 0) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

void AnimationClip::key(HumanBone bone, float time, Quat rotation) {
  for (auto& tr : rotations)
    if (tr.bone == bone) {
      tr.keys.push_back({time, normalized(rotation)});
      return;
    }
  rotations.push_back({bone, {{time, normalized(rotation)}}});
}

void AnimationClip::keyHips(float time, Vec3 offset) { hipsOffset.push_back({time, offset}); }

void AnimationClip::keyRoot(float time, Vec3 position, float yawDegrees) {
  rootPosition.push_back({time, position});
  rootYaw.push_back({time, yawDegrees});
}

void AnimationClip::keyCurve(const std::string& curve, float time, float value) {
  for (auto& c : curves)
    if (c.name == curve) {
      c.keys.push_back({time, value});
      return;
    }
  curves.push_back({curve, {{time, value}}});
}

void AnimationClip::addEvent(float time, std::string function, OpArg argument) {
  events.push_back({time, std::move(function), std::move(argument)});
}

void AnimationClip::sample(HumanBone bone, int samples, const std::function<Vec3(float)>& eulerAt) {
  for (int i = 0; i < samples; ++i) {
    // Uses length and loop as they are now, so set both first. Four samples over 1 s fall at 0,
    // 0.25, 0.5 and 0.75; a looping clip gets its end key from finish().
    float phase = static_cast<float>(i) / static_cast<float>(samples);
    key(bone, phase * length, eulerAt(phase));
  }
  if (!loop) key(bone, length, eulerAt(1.0f));
}

void AnimationClip::finish() {
  // Keeps the divisions and fmod by length away from zero.
  if (length < 1e-3f) length = 1e-3f;
  for (auto& tr : rotations) {
    sortKeys(tr.keys);
    // Neighbouring keys on opposite hemispheres would interpolate the long way round.
    for (size_t i = 1; i < tr.keys.size(); ++i)
      if (glm::dot(tr.keys[i - 1].value, tr.keys[i].value) < 0) tr.keys[i].value = -tr.keys[i].value;
  }
  sortKeys(hipsOffset);
  sortKeys(rootPosition);
  sortKeys(rootYaw);
  for (auto& c : curves) sortKeys(c.keys);
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  // Indices point into rotations, so adding or reordering tracks calls for another finish().
  trackOf_.fill(-1);
  for (size_t i = 0; i < rotations.size(); ++i)
    trackOf_[static_cast<size_t>(boneIndex(rotations[i].bone))] = static_cast<int>(i);
  if (loop) {
    for (auto& tr : rotations) closeLoop(tr.keys, length);
    // The root tracks are left unclosed: a copy of the first key at the end would cancel the
    // distance travelled per cycle.
    closeLoop(hipsOffset, length);
    for (auto& c : curves) closeLoop(c.keys, length);
  }
}

float AnimationClip::clipTime(float t) const {
  if (loop) {
    float w = std::fmod(t, length);
    // fmod keeps the sign of t: -0.25 in a 1 s clip becomes 0.75.
    return w < 0 ? w + length : w;
  }
  return clampf(t, 0, length);
}

const RotationTrack* AnimationClip::track(HumanBone bone) const {
  int i = trackOf_[static_cast<size_t>(boneIndex(bone))];
  if (i >= 0) return &rotations[static_cast<size_t>(i)];
  // -1 means finish() found no track for the bone; any other negative value means it has not run,
  // so search instead.
  if (i == -1) return nullptr;
  for (auto& tr : rotations)
    if (tr.bone == bone) return &tr;
  return nullptr;
}

Vec3 AnimationClip::sampleHips(float t) const { return sampleKeys(hipsOffset, t); }

float AnimationClip::sampleCurve(const FloatCurve& c, float t) const { return sampleKeys(c.keys, t); }

void AnimationClip::rootDelta(float t0, float t1, Vec3& position, float& yawDegrees) const {
  position = Vec3(0);
  yawDegrees = 0;
  if (!hasRootMotion() || t1 <= t0) return;
  if (!loop) {
    // Past the end both times clamp to length, so the movement becomes zero.
    float a = clampf(t0, 0, length), b = clampf(t1, 0, length);
    position = sampleKeys(rootPosition, b) - sampleKeys(rootPosition, a);
    yawDegrees = sampleKeys(rootYaw, b) - sampleKeys(rootYaw, a);
    return;
  }
  // A looping root path continues from where the last cycle ended.
  Vec3 cyclePos = sampleKeys(rootPosition, length) - sampleKeys(rootPosition, 0);
  float cycleYaw = sampleKeys(rootYaw, length) - sampleKeys(rootYaw, 0);
  // With 2 m of steady travel per 1 s cycle, going from 0.9 to 1.1 gives 1.8 and 2 + 0.2, a step
  // of 0.4 m across the wrap.
  auto unwrapped = [&](float t, Vec3& p, float& y) {
    float cycles = std::floor(t / length);
    float local = t - cycles * length;
    p = cyclePos * cycles + sampleKeys(rootPosition, local);
    y = cycleYaw * cycles + sampleKeys(rootYaw, local);
  };
  Vec3 p0, p1;
  float y0, y1;
  unwrapped(t0, p0, y0);
  unwrapped(t1, p1, y1);
  position = p1 - p0;
  yawDegrees = y1 - y0;
}

}  // namespace engine
