#pragma once
// A clip: keyframe tracks of humanoid bone rotations and the hips offset, the root's path
// (root motion), named float curves and events, looping or not.

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Skeleton.h"
#include "engine/core/ClassInfo.h"
#include "engine/math/Math.h"

namespace engine {

template <class V>
struct Keyframe {
  float time = 0;  // seconds
  V value{};
};

// Rotations are relative to the bind pose: identity keeps the bone as bound.
struct RotationTrack {
  HumanBone bone = HumanBone::Hips;
  std::vector<Keyframe<Quat>> keys;
};

struct FloatCurve {
  std::string name;
  std::vector<Keyframe<float>> keys;
};

// Calls the operation `function` on the animated object when the clip passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string function;
  OpArg argument;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;  // seconds
  bool loop = true;

  std::vector<RotationTrack> rotations;
  // Hips offset from its bind position, metres in the animated object's space.
  std::vector<Keyframe<Vec3>> hipsOffset;
  // The root's path through the clip: position in metres and yaw in degrees, in the object's
  // space at the clip's start. Consecutive samples give the root motion.
  std::vector<Keyframe<Vec3>> rootPosition;
  std::vector<Keyframe<float>> rootYaw;
  std::vector<FloatCurve> curves;
  std::vector<AnimationEvent> events;

  // --- authoring ---
  void key(HumanBone bone, float time, Quat rotation);
  // Euler angles in degrees (turned about z, then x, then y).
  void key(HumanBone bone, float time, Vec3 eulerDegrees) { key(bone, time, euler(eulerDegrees)); }
  void keyHips(float time, Vec3 offset);
  void keyRoot(float time, Vec3 position, float yawDegrees = 0);
  void keyCurve(const std::string& curve, float time, float value);
  void addEvent(float time, std::string function, OpArg argument = {});
  // Keys a bone at `samples` evenly spaced times over the clip from a function of phase in [0, 1).
  void sample(HumanBone bone, int samples, const std::function<Vec3(float phase)>& eulerAt);
  // Sorts keys and events; a looping clip gets a closing key at its end equal to its first.
  void finish();

  // --- sampling ---
  // Clip time of an unwrapped state time: wrapped for loops, clamped otherwise.
  float clipTime(float t) const;
  const RotationTrack* track(HumanBone bone) const;
  Vec3 sampleHips(float clipTime) const;
  float sampleCurve(const FloatCurve& c, float clipTime) const;
  // Root displacement and yaw change between two unwrapped times (t1 >= t0), in clip space.
  void rootDelta(float t0, float t1, Vec3& position, float& yawDegrees) const;
  bool hasRootMotion() const { return !rootPosition.empty() || !rootYaw.empty(); }

 private:
  // Track of each bone, filled by finish(); -1 for bones the clip leaves at the bind pose.
  std::array<int, kHumanBoneCount> trackOf_ = [] {
    std::array<int, kHumanBoneCount> a{};
    a.fill(-2);  // not indexed yet
    return a;
  }();
};

Quat sampleKeys(const std::vector<Keyframe<Quat>>& keys, float t);
Vec3 sampleKeys(const std::vector<Keyframe<Vec3>>& keys, float t);
float sampleKeys(const std::vector<Keyframe<float>>& keys, float t);

}  // namespace engine
