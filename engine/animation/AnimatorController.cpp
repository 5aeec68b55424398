/*
 * Builds controllers through chained calls that store states and parameters by name, and then
 * turns those names into indices. Building only appends, so a transition may name a state that is
 * added later. resolve then walks every layer, state, motion and transition once and writes the
 * indices next to the names. It runs when an animator is first given the controller, so building
 * has to be finished by then.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

Motion Motion::of(std::shared_ptr<const AnimationClip> clip) {
  Motion m;
  m.type = BlendTreeType::Clip;
  m.clip = std::move(clip);
  return m;
}

Motion Motion::blend1D(std::string parameter) {
  Motion m;
  m.type = BlendTreeType::Simple1D;
  m.parameterX = std::move(parameter);
  return m;
}

Motion Motion::blend2D(std::string parameterX, std::string parameterY) {
  Motion m;
  m.type = BlendTreeType::Freeform2D;
  m.parameterX = std::move(parameterX);
  m.parameterY = std::move(parameterY);
  return m;
}

// children, thresholds and positions are parallel lists, so both overloads append to all three. A
// threshold of 2 is also stored as position (2, 0).
Motion& Motion::add(Motion child, float threshold) {
  children.push_back(std::move(child));
  thresholds.push_back(threshold);
  positions.push_back(Vec2(threshold, 0));
  return *this;
}

Motion& Motion::add(Motion child, Vec2 position) {
  children.push_back(std::move(child));
  // The x coordinate doubles as the threshold: position (0.5, 1) stores 0.5.
  thresholds.push_back(position.x);
  positions.push_back(position);
  return *this;
}

AnimatorTransition& AnimatorTransition::when(std::string parameter, ConditionMode mode, float threshold) {
  // The index stays -1 until resolve looks the parameter up.
  conditions.push_back({std::move(parameter), mode, threshold, -1});
  return *this;
}

AnimatorTransition& AnimatorTransition::exitAt(float normalizedTime) {
  // exitTime is 1 by default even when none was asked for, so this flag is what marks the
  // transition as having one.
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimatorTransition& AnimatorTransition::fade(float seconds) {
  duration = seconds;
  return *this;
}

// Returns a reference into a vector, so finish chaining when, exitAt or fade before adding another
// transition to this state, which may move the earlier ones.
AnimatorTransition& AnimatorState::to(std::string state) {
  transitions.push_back({});
  transitions.back().to = std::move(state);
  return transitions.back();
}

AnimatorState& AnimatorLayer::state(std::string stateName, Motion motion) {
  states.push_back({});
  // The reference returned here stays usable while more states are added, since the states are in
  // a deque.
  states.back().name = std::move(stateName);
  states.back().motion = std::move(motion);
  return states.back();
}

// As with AnimatorState::to, the returned reference may become invalid at the next fromAny on this
// layer.
AnimatorTransition& AnimatorLayer::fromAny(std::string state) {
  anyState.push_back({});
  anyState.back().to = std::move(state);
  return anyState.back();
}

// Compares exact names in order of adding, so with duplicates only the first state can be reached
// by name.
int AnimatorLayer::find(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

void AnimatorController::addFloat(std::string n, float value) {
  parameters.push_back({std::move(n), AnimatorParameterType::Float, value});
}
void AnimatorController::addInt(std::string n, int value) {
  // Stored as a float like every parameter; whole numbers are exact up to 16777216.
  parameters.push_back({std::move(n), AnimatorParameterType::Int, static_cast<float>(value)});
}
void AnimatorController::addBool(std::string n, bool value) {
  parameters.push_back({std::move(n), AnimatorParameterType::Bool, value ? 1.0f : 0.0f});
}
void AnimatorController::addTrigger(std::string n) {
  parameters.push_back({std::move(n), AnimatorParameterType::Trigger, 0});
}

AnimatorLayer& AnimatorController::layer(std::string n, float defaultWeight) {
  layers.push_back({});
  layers.back().name = std::move(n);
  layers.back().defaultWeight = defaultWeight;
  return layers.back();
}

// Names are not checked for duplicates when added; the first one is found and a later one cannot
// be reached by name.
int AnimatorController::findParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

int resolveParameter(const AnimatorController& c, const std::string& n) {
  // An empty name means that no parameter is wanted, as for a state without a speedParameter, so
  // it gives -1 without a warning.
  if (n.empty()) return -1;
  int i = c.findParameter(n);
  if (i < 0)
    Log::warningOnce("animator-controller-param:" + c.name + ":" + n,
                     "Animator controller '" + c.name + "' uses unknown parameter \"" + n + "\"");
  return i;
}

void resolveMotion(const AnimatorController& c, Motion& m) {
  // Clips are the leaves that end the recursion; they use no parameter.
  if (m.type == BlendTreeType::Clip) return;
  m.paramX = resolveParameter(c, m.parameterX);
  // Only a 2D tree has a second parameter; a 1D tree keeps paramY at -1.
  if (m.type == BlendTreeType::Freeform2D) m.paramY = resolveParameter(c, m.parameterY);
  for (auto& child : m.children) resolveMotion(c, child);
}

void resolveTransition(const AnimatorController& c, const AnimatorLayer& l, AnimatorTransition& t) {
  t.target = l.find(t.to);
  if (t.target < 0)
    Log::warningOnce("animator-controller-state:" + c.name + ":" + t.to,
                     "Animator controller '" + c.name + "' has a transition to unknown state \"" + t.to + "\"");
  // Done even when the target is unknown, so that wrong parameter names are reported in the same
  // run.
  for (auto& cond : t.conditions) cond.param = resolveParameter(c, cond.parameter);
}

}  // namespace

void AnimatorController::resolve() {
  // The controller is shared, so only the first animator to receive it does the work; later calls
  // return here.
  if (resolved_) return;
  resolved_ = true;
  for (auto& l : layers) {
    // No name means the first state. An unknown name gives -1, which is reported and then also
    // replaced by 0.
    l.defaultIndex = l.defaultState.empty() ? 0 : l.find(l.defaultState);
    if (l.defaultIndex < 0) {
      Log::warningOnce("animator-controller-state:" + name + ":" + l.defaultState,
                       "Animator controller '" + name + "' has unknown default state \"" + l.defaultState + "\"");
      l.defaultIndex = 0;
    }
    // An empty mask fills the table with true, so the layer covers the whole body. Otherwise the
    // table starts all false and only the listed bones are switched on: a mask with just Head
    // leaves every other bone out.
    l.masked.fill(l.mask.empty());
    for (HumanBone b : l.mask) l.masked[static_cast<size_t>(boneIndex(b))] = true;
    for (auto& s : l.states) {
      resolveMotion(*this, s.motion);
      s.speedParam = resolveParameter(*this, s.speedParameter);
      for (auto& t : s.transitions) resolveTransition(*this, l, t);
    }
    for (auto& t : l.anyState) resolveTransition(*this, l, t);
  }
}

}  // namespace engine
