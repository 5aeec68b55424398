#pragma once
// Plays an animator controller on a humanoid skeleton below its object. Each evaluation, in
// this order: the state machines advance and the pose is written to the bones; animation events
// call operations by name on the object's components; the root motion goes to the
// OnAnimatorMove callbacks (the object moves only if told to); for every layer with an IK pass
// the OnAnimatorIK callbacks set goals, then the IK is applied.
// A disabled animator evaluates nothing and leaves the pose as it is.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Component.h"

namespace engine {

class Transform;
class JsonWriter;

// Normal evaluates in the frame's animation stage; AnimatePhysics in every fixed step.
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1 };

class Animator : public Behaviour {
 public:
  Animator() = default;
  Animator(const Animator& o);

  // --- set-up ---
  void setController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  void setAvatar(std::shared_ptr<const Skeleton> avatar);
  const std::shared_ptr<const Skeleton>& avatar() const { return avatar_; }

  // Designer settings.
  bool applyRootMotion = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;  // playback rate of every layer

  // --- parameters (unknown names warn once each and are ignored; reads give 0/false) ---
  void setFloat(std::string_view name, float value);
  void setInt(std::string_view name, int value);
  void setBool(std::string_view name, bool value);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  float getFloat(std::string_view name) const;
  int getInt(std::string_view name) const;
  bool getBool(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  // --- layers and states ---
  int layerCount() const;
  int getLayerIndex(std::string_view name) const;  // -1 when unknown
  float getLayerWeight(int layer) const;
  void setLayerWeight(int layer, float weight);  // layer 0 stays at 1
  // Jumps to a state at a normalized time (0: its start), cancelling any transition.
  void play(std::string_view state, int layer = 0, float normalizedTime = 0);
  // Blends from the current pose into a state over `seconds`.
  void crossFade(std::string_view state, float seconds, int layer = 0);
  // The state the layer plays (during a transition: the one being left).
  bool isInState(std::string_view state, int layer = 0) const;
  const std::string& currentStateName(int layer = 0) const;
  // The destination of the running transition, or "" when none runs.
  const std::string& nextStateName(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
  float normalizedTime(int layer = 0) const;

  // --- bones ---
  // The transform of a humanoid bone, or null when the skeleton lacks it.
  Transform* getBoneTransform(HumanBone bone) const;
  // By name ("LeftHand"); an unknown name warns once and gives null.
  Transform* getBoneTransform(std::string_view boneName) const;
  bool isHuman() const { return static_cast<bool>(avatar_); }

  // --- IK, set during OnAnimatorIK; every goal starts each pass at weight 0 ---
  void setIKPosition(AvatarIKGoal goal, Vec3 position);
  void setIKRotation(AvatarIKGoal goal, Quat rotation);
  void setIKPositionWeight(AvatarIKGoal goal, float weight);
  void setIKRotationWeight(AvatarIKGoal goal, float weight);
  // The goal set this pass, else where the limb end is now.
  Vec3 getIKPosition(AvatarIKGoal goal) const;
  Quat getIKRotation(AvatarIKGoal goal) const;
  float getIKPositionWeight(AvatarIKGoal goal) const;
  float getIKRotationWeight(AvatarIKGoal goal) const;
  void setLookAtPosition(Vec3 position);
  // Overall weight, then the shares of the spine (body), the neck and head, and the eyes (the
  // humanoid rig has no eye bones); clamp 0 lets the head turn all the way, 1 not at all.
  void setLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  // The body is the hips: position in world space; rotation such that the bind pose reads as
  // the object's rotation. Writable at any time, meant for the IK pass.
  Vec3 bodyPosition() const;
  void setBodyPosition(Vec3 position);
  Quat bodyRotation() const;
  void setBodyRotation(Quat rotation);
  bool inIKPass() const { return inIKPass_; }

  // --- root motion of the last evaluation, in world space ---
  Vec3 deltaPosition() const { return deltaPosition_; }
  // World-space turn: the object's new rotation would be deltaRotation() * rotation.
  Quat deltaRotation() const { return deltaRotation_; }
  Vec3 velocity() const { return lastDt_ > 0 ? deltaPosition_ / lastDt_ : Vec3(0); }
  // Moves the object by the last evaluation's root motion (what the animator does by itself
  // when applyRootMotion is set and no component takes OnAnimatorMove).
  void applyBuiltinRootMotion();

  // Advances and applies the animator by dt seconds now (the animation system calls this).
  void evaluate(float dt);

  void OnEnable() override;
  void OnDisable() override;

  static void describe(Describer<Animator>& d);

  // What a report shows of the parameters: {"speed": 3, "grounded": true, ...}.
  struct ParameterValues {
    const AnimatorController* controller = nullptr;
    std::vector<float> values;
    void describeValue(JsonWriter& w) const;
  };

 private:
  struct StatePlay {
    int state = -1;
    float time = 0;      // normalized, unwrapped
    float previous = 0;  // normalized time before the last advance
    bool fresh = true;   // entered since the last advance: events at its very start fire
  };
  struct LayerPlay {
    StatePlay current, next;
    bool inTransition = false;
    float fadeElapsed = 0, fadeDuration = 0;
    float weight = 1;
  };
  struct ClipWeight {
    const AnimationClip* clip;
    float weight;
  };
  struct Pose {
    std::array<Quat, kHumanBoneCount> rotation;
    Vec3 hips{0};
    Vec3 rootPosition{0};
    float rootYaw = 0;
    std::vector<float> curves, curveWeights;  // by parameter index
  };
  struct IKGoalState {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0, rotationWeight = 0;
    bool positionSet = false, rotationSet = false;
  };
  struct PendingEvent {
    const AnimationEvent* event;
  };

  bool ready() const { return controller_ && !play_.empty(); }
  int param(std::string_view name) const;
  void warnUnknown(const char* what, std::string_view name) const;
  void resetPlayback();
  void resolveBones();
  void refreshStateNames();
  void collectClips(const Motion& m, float weight, std::vector<ClipWeight>& out) const;
  float stateLength(const std::vector<ClipWeight>& clips) const;
  const AnimationClip* dominant(const std::vector<ClipWeight>& clips) const;
  void advance(int layer, StatePlay& sp, float dt);
  bool conditionsPass(const AnimatorTransition& t) const;
  bool exitTimePassed(int layer, const StatePlay& sp, const AnimatorTransition& t);
  void startTransition(int layer, const AnimatorTransition& t);
  void updateLayer(int layer, float dt);
  void samplePose(int layer, const StatePlay& sp, float weight, Pose& out);
  void writePose();
  void fireEvents();
  void deliverRootMotion();
  void runIKPass();
  void applyIK();
  void applyLookAt();
  void applyLimb(AvatarIKGoal goal);
  void callBehaviours(uint32_t bit, int layer);

  std::shared_ptr<AnimatorController> controller_;
  std::shared_ptr<const Skeleton> avatar_;
  std::array<Handle<Transform>, kHumanBoneCount> bones_;
  ParameterValues parameters_;
  std::vector<LayerPlay> play_;
  std::vector<std::string> states_;  // current state per layer, for reports
  std::vector<float> layerWeights_;  // for reports
  std::vector<PendingEvent> pendingEvents_;
  std::vector<ClipWeight> scratchClips_;
  Pose basePose_, layerPose_, fadePose_;

  Vec3 deltaPosition_{0};
  Quat deltaRotation_{1, 0, 0, 0};
  float lastDt_ = 0;

  std::array<IKGoalState, kIKGoalCount> goals_;
  Vec3 lookAtPosition_{0};
  bool lookAtSet_ = false;
  float lookWeight_ = 0, lookBody_ = 0, lookHead_ = 1, lookEyes_ = 0, lookClamp_ = 0.5f;
  bool inIKPass_ = false;
  bool evaluating_ = false;
};

}  // namespace engine
