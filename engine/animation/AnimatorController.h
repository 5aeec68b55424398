#pragma once
// What an animator plays: parameters, layers with weights and bone masks, and on each layer a
// state machine whose states play clips or blend trees and whose transitions test parameters.
// Shared by every animator that uses it; built once by content code.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // ints and bools are kept as floats (bools 0 or 1)
};

enum class BlendTreeType { Clip, Simple1D, Freeform2D };

// A clip or a blend tree of motions. 1D children blend by threshold on one parameter; 2D
// children by position on two parameters (gradient-band interpolation).
struct Motion {
  BlendTreeType type = BlendTreeType::Clip;
  std::shared_ptr<const AnimationClip> clip;
  std::string parameterX, parameterY;
  std::vector<Motion> children;
  std::vector<float> thresholds;
  std::vector<Vec2> positions;
  // Filled by AnimatorController::resolve.
  int paramX = -1, paramY = -1;

  static Motion of(std::shared_ptr<const AnimationClip> clip);
  static Motion blend1D(std::string parameter);
  static Motion blend2D(std::string parameterX, std::string parameterY);
  Motion& add(Motion child, float threshold);
  Motion& add(Motion child, Vec2 position);
  Motion& add(std::shared_ptr<const AnimationClip> clip, float threshold) {
    return add(of(std::move(clip)), threshold);
  }
  Motion& add(std::shared_ptr<const AnimationClip> clip, Vec2 position) { return add(of(std::move(clip)), position); }
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  int param = -1;  // resolved
};

struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                // normalized time of the source state
  float duration = 0.2f;             // cross-fade, seconds
  float offset = 0;                  // normalized start time in the destination
  bool canTransitionToSelf = false;  // any-state transitions only
  int target = -1;                   // resolved

  AnimatorTransition& when(std::string parameter, ConditionMode mode = ConditionMode::If, float threshold = 0);
  AnimatorTransition& exitAt(float normalizedTime);
  AnimatorTransition& fade(float seconds);
};

struct AnimatorState {
  std::string name;
  Motion motion;
  float speed = 1;
  std::string speedParameter;  // optional float multiplier
  std::vector<AnimatorTransition> transitions;
  int speedParam = -1;  // resolved

  AnimatorTransition& to(std::string state);
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;  // layer 0 is always at full weight
  bool ikPass = false;
  // Bones this layer overrides; empty means every bone.
  std::vector<HumanBone> mask;
  // Deques, so references to states and layers stay valid while more are added.
  std::deque<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;
  std::string defaultState;                    // empty: the first state
  int defaultIndex = 0;                        // resolved
  std::array<bool, kHumanBoneCount> masked{};  // resolved

  AnimatorState& state(std::string name, Motion motion);
  AnimatorTransition& fromAny(std::string state);
  int find(std::string_view state) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::deque<AnimatorLayer> layers;

  void addFloat(std::string name, float value = 0);
  void addInt(std::string name, int value = 0);
  void addBool(std::string name, bool value = false);
  void addTrigger(std::string name);
  AnimatorLayer& layer(std::string name, float defaultWeight = 1);

  int findParameter(std::string_view name) const;
  // Turns the names of states and parameters into indices; unknown names warn once and the
  // transitions or conditions using them never pass.
  void resolve();
  bool resolved() const { return resolved_; }

 private:
  bool resolved_ = false;
};

}  // namespace engine
