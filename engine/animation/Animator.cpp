/*
 * Holds the playback state of a controller's layers and parameters, and runs the evaluation step
 * that passes its results to the object's components. setController resolves the shared controller
 * and then fills parameters_ and play_ with one slot per parameter and per layer, so the indices
 * found by name in the controller also address these slots. OnEnable registers the animator with
 * the animation system, whose calls to evaluate work on those slots, write the pose, and then send
 * out events, root motion and IK callbacks. states_ and layerWeights_ are only mirrors of play_
 * for reports and are refreshed whenever play_ changes here.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Needs static lifetime, because the state name getters return references to it when there is no
// state to name.
const std::string kEmpty;

}  // namespace

// The copy shares controller and avatar and carries on from the same playback position. bones_ is
// left out because its handles point into the source's hierarchy; OnEnable sees the empty entries
// and looks the bones up below the new object.
Animator::Animator(const Animator& o)
    : Behaviour(o),
      applyRootMotion(o.applyRootMotion),
      updateMode(o.updateMode),
      speed(o.speed),
      controller_(o.controller_),
      avatar_(o.avatar_),
      parameters_(o.parameters_),
      play_(o.play_),
      states_(o.states_),
      layerWeights_(o.layerWeights_) {}

// --- set-up -------------------------------------------------------------------------

void Animator::setController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  // Must come before resetPlayback, which reads the defaultIndex that resolve works out. A null
  // controller is allowed and leaves the animator with no layers.
  if (controller_) controller_->resolve();
  resetPlayback();
}

void Animator::setAvatar(std::shared_ptr<const Skeleton> avatar) {
  avatar_ = std::move(avatar);
  resolveBones();
}

// Rebuilds both slot lists from the controller, dropping earlier parameter values, layer weights
// and transitions. Without a controller play_ stays empty, and ready() then keeps evaluate from
// running.
void Animator::resetPlayback() {
  play_.clear();
  parameters_.controller = controller_.get();
  parameters_.values.clear();
  if (!controller_) {
    refreshStateNames();
    return;
  }
  // Values go in by parameter index, the same index findParameter returns. A trigger starts unset
  // whatever its default says.
  for (auto& p : controller_->parameters)
    parameters_.values.push_back(p.type == AnimatorParameterType::Trigger ? 0 : p.defaultValue);
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    const AnimatorLayer& l = controller_->layers[i];
    LayerPlay lp;
    // The base layer ignores its defaultWeight, since it has to give a full pose for the others to
    // blend over.
    lp.weight = i == 0 ? 1.0f : l.defaultWeight;
    // A layer without states gets -1, which the name lookups test for before indexing into states.
    lp.current.state = l.states.empty() ? -1 : l.defaultIndex;
    play_.push_back(lp);
  }
  refreshStateNames();
}

void Animator::resolveBones() {
  // Cleared first, so that no bone of a former avatar survives when the new one lacks it or is
  // null.
  for (auto& b : bones_) b.reset();
  if (!avatar_) return;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const std::string& path = avatar_->bones[static_cast<size_t>(i)].path;
    // An empty path means the skeleton does not map this bone, so it stays null without a warning.
    if (path.empty()) continue;
    Transform* t = transform().find(path);
    // Inside a build the bones may not all exist yet; OnEnable looks again.
    if (!t && awakened())
      Log::warningOnce("animator-bone-path:" + name() + ":" + path,
                       "Animator on '" + name() + "' finds no bone \"" + path + "\"");
    bones_[static_cast<size_t>(i)] = t;
  }
}

void Animator::OnEnable() {
  // A bone counts as missing only if the avatar gives it a path but no transform is held for it.
  // This catches copies and bones created after setAvatar; a fully resolved animator skips the
  // search.
  bool missing = false;
  if (avatar_)
    for (int i = 0; i < kHumanBoneCount; ++i)
      missing = missing || (!avatar_->bones[static_cast<size_t>(i)].path.empty() && !bones_[static_cast<size_t>(i)]);
  if (missing) resolveBones();
  scene().system<AnimationSystem>().add(*this);
}

void Animator::OnDisable() {
  // Looks the system up without requiring it, so disabling does nothing when the scene has none.
  if (auto* s = scene().findSystem<AnimationSystem>()) s->remove(*this);
}

// Copies state names and weights out of play_ for describe. It has to run after every change of
// the current state, as resetPlayback, play and evaluate do.
void Animator::refreshStateNames() {
  states_.resize(play_.size());
  layerWeights_.resize(play_.size());
  for (size_t i = 0; i < play_.size(); ++i) {
    int s = play_[i].current.state;
    const std::string& n = s >= 0 ? controller_->layers[i].states[static_cast<size_t>(s)].name : kEmpty;
    // Compared first, so that the usual frame without a state change does no string assignment.
    if (states_[i] != n) states_[i] = n;
    layerWeights_[i] = play_[i].weight;
  }
}

// --- parameters -----------------------------------------------------------------------

void Animator::warnUnknown(const char* what, std::string_view n) const {
  // The key holds the controller's name and not the object's, so many animators sharing one
  // controller give a single warning for the same wrong name.
  std::string ctrl = controller_ ? controller_->name : std::string();
  Log::warningOnce(std::string("animator-") + what + ":" + ctrl + ":" + std::string(n),
                   "Animator on '" + name() + "': unknown " + what + " \"" + std::string(n) + "\"");
}

int Animator::param(std::string_view n) const {
  // The index is used directly on parameters_.values, which resetPlayback filled with one entry
  // per controller parameter; the two lists must keep the same length.
  int i = controller_ ? controller_->findParameter(n) : -1;
  if (i < 0) warnUnknown("parameter", n);
  return i;
}

void Animator::setFloat(std::string_view n, float value) {
  int i = param(n);
  // A NaN or infinite value is dropped and the previous one stays, so it cannot reach the
  // conditions and blends that read the parameter.
  if (i >= 0 && std::isfinite(value)) parameters_.values[static_cast<size_t>(i)] = value;
}
void Animator::setInt(std::string_view n, int value) {
  int i = param(n);
  if (i >= 0) parameters_.values[static_cast<size_t>(i)] = static_cast<float>(value);
}
void Animator::setBool(std::string_view n, bool value) {
  int i = param(n);
  if (i >= 0) parameters_.values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::setTrigger(std::string_view n) {
  int i = param(n);
  if (i >= 0) parameters_.values[static_cast<size_t>(i)] = 1;
}
void Animator::resetTrigger(std::string_view n) {
  int i = param(n);
  if (i >= 0) parameters_.values[static_cast<size_t>(i)] = 0;
}
float Animator::getFloat(std::string_view n) const {
  int i = param(n);
  return i >= 0 ? parameters_.values[static_cast<size_t>(i)] : 0.0f;
}
int Animator::getInt(std::string_view n) const {
  int i = param(n);
  // The setters do not check the parameter's type, so a slot can hold a fraction; it is rounded to
  // the nearest integer, 2.6 giving 3.
  return i >= 0 ? static_cast<int>(std::lround(parameters_.values[static_cast<size_t>(i)])) : 0;
}
bool Animator::getBool(std::string_view n) const {
  int i = param(n);
  return i >= 0 && parameters_.values[static_cast<size_t>(i)] != 0;
}
// Asks the controller directly instead of through param(), so testing for a name logs no warning.
bool Animator::hasParameter(std::string_view n) const { return controller_ && controller_->findParameter(n) >= 0; }

void Animator::ParameterValues::describeValue(JsonWriter& w) const {
  w.beginObject();
  // Bounded by both lists, because the names come from the controller and the values from this
  // animator.
  if (controller)
    for (size_t i = 0; i < values.size() && i < controller->parameters.size(); ++i) {
      const AnimatorParameter& p = controller->parameters[i];
      w.key(p.name);
      switch (p.type) {
        case AnimatorParameterType::Float:
          w.value(values[i]);
          break;
        case AnimatorParameterType::Int:
          w.value(static_cast<long long>(std::lround(values[i])));
          break;
        default:
          // Bools and triggers both land here and are shown as true or false.
          w.value(values[i] != 0);
          break;
      }
    }
  w.endObject();
}

// --- layers and states -------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(play_.size()); }

// The first layer of that name wins. Unlike the parameter lookup this does not warn, so callers
// can use it to test for a layer.
int Animator::getLayerIndex(std::string_view n) const {
  if (controller_)
    for (size_t i = 0; i < controller_->layers.size(); ++i)
      if (controller_->layers[i].name == n) return static_cast<int>(i);
  return -1;
}

float Animator::getLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? play_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::setLayerWeight(int layer, float weight) {
  // Layer 0 is refused silently since its weight is fixed at 1; any other index out of range also
  // warns.
  if (layer <= 0 || layer >= layerCount()) {
    if (layer != 0)
      Log::warningOnce("animator-layer:" + name() + ":" + std::to_string(layer),
                       "Animator on '" + name() + "': no layer " + std::to_string(layer));
    return;
  }
  if (!std::isfinite(weight)) return;
  play_[static_cast<size_t>(layer)].weight = clamp01(weight);
  // The mirror is written here too, so a report made before the next evaluation already shows the
  // new weight.
  layerWeights_[static_cast<size_t>(layer)] = clamp01(weight);
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
  if (layer < 0 || layer >= layerCount()) {
    warnUnknown("layer", std::to_string(layer));
    return;
  }
  // controller_ is not null here: play_ has entries only while a controller is set, so the range
  // check above covers it.
  int s = controller_->layers[static_cast<size_t>(layer)].find(state);
  if (s < 0) {
    warnUnknown("state", state);
    return;
  }
  LayerPlay& lp = play_[static_cast<size_t>(layer)];
  // time and previous start out equal, so the jump itself does not count as time played through;
  // fresh lets events at the very start still fire.
  lp.current = StatePlay{s, normalizedTime, normalizedTime, true};
  lp.inTransition = false;
  refreshStateNames();
}

void Animator::crossFade(std::string_view state, float seconds, int layer) {
  if (layer < 0 || layer >= layerCount()) {
    warnUnknown("layer", std::to_string(layer));
    return;
  }
  // Uses a temporary transition whose target index is set directly, since resolve only handles
  // those stored in the controller. The other fields keep their defaults, so the destination
  // starts at offset 0.
  AnimatorTransition t;
  t.target = controller_->layers[static_cast<size_t>(layer)].find(state);
  if (t.target < 0) {
    warnUnknown("state", state);
    return;
  }
  t.duration = seconds;
  startTransition(layer, t);
}

bool Animator::isInState(std::string_view state, int layer) const { return currentStateName(layer) == state; }

const std::string& Animator::currentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return kEmpty;
  int s = play_[static_cast<size_t>(layer)].current.state;
  // The reference points into the shared controller, so it is valid only as long as that state
  // exists.
  return s >= 0 ? controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name : kEmpty;
}

const std::string& Animator::nextStateName(int layer) const {
  if (layer < 0 || layer >= layerCount() || !play_[static_cast<size_t>(layer)].inTransition) return kEmpty;
  int s = play_[static_cast<size_t>(layer)].next.state;
  return s >= 0 ? controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name : kEmpty;
}

bool Animator::isInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && play_[static_cast<size_t>(layer)].inTransition;
}

float Animator::normalizedTime(int layer) const {
  // The time is not wrapped: 2.25 means two full passes and a quarter of the third.
  return layer >= 0 && layer < layerCount() ? play_[static_cast<size_t>(layer)].current.time : 0.0f;
}

// --- bones ----------------------------------------------------------------------------

Transform* Animator::getBoneTransform(HumanBone bone) const {
  int i = boneIndex(bone);
  if (i < 0 || i >= kHumanBoneCount) return nullptr;
  return bones_[static_cast<size_t>(i)].get();
}

Transform* Animator::getBoneTransform(std::string_view boneName) const {
  auto b = humanBoneFromName(boneName);
  if (!b) {
    warnUnknown("bone", boneName);
    return nullptr;
  }
  return getBoneTransform(*b);
}

// --- evaluation -------------------------------------------------------------------------

void Animator::evaluate(float dt) {
  // evaluating_ stops recursion: an event handler or callback that calls evaluate on the same
  // animator returns at once instead of advancing the layers in mid-step.
  if (!ready() || evaluating_ || !std::isfinite(dt)) return;
  evaluating_ = true;
  // A negative speed gives 0, so playback halts but never runs backwards. With dt 0.02, speed 1.5
  // advances by 0.03 and speed -1 by 0.
  dt = std::max(0.0f, dt * speed);
  // Keeps the scaled time, which velocity() divides by; at 0 velocity() returns zero.
  lastDt_ = dt;
  pendingEvents_.clear();
  for (int layer = 0; layer < layerCount(); ++layer) updateLayer(layer, dt);
  // Comes after all layers have advanced and before any event or callback, so that handlers see
  // the finished pose of this step.
  writePose();
  refreshStateNames();
  fireEvents();
  // Checked again before each of the last two stages, because an event handler or OnAnimatorMove
  // may have disabled the animator.
  if (isActiveAndEnabled()) deliverRootMotion();
  if (isActiveAndEnabled()) runIKPass();
  evaluating_ = false;
}

void Animator::fireEvents() {
  // Copied first: a handler may play another state and so change what is pending.
  std::vector<PendingEvent> events;
  events.swap(pendingEvents_);
  for (auto& pe : events) {
    const AnimationEvent& e = *pe.event;
    bool handled = false;
    const auto& comps = object().components();
    for (size_t i = 0; i < comps.size() && !handled; ++i) {
      Component* c = comps[i].get();
      // The first component in order whose class has the operation takes the event, and later ones
      // do not get it. Components need not be behaviours and are not tested for being enabled.
      if (c->classInfo().findOp(e.function)) {
        c->callOp(e.function, e.argument);
        handled = true;
      }
    }
    if (!handled)
      Log::warningOnce("animator-event:" + name() + ":" + e.function,
                       "Animation event \"" + e.function + "\" has no receiver on '" + name() + "'");
  }
}

// Calls one kind of callback on each enabled behaviour whose class declares it. Any bit other than
// kCbAnimatorMove is delivered as OnAnimatorIK, and layer matters only there.
void Animator::callBehaviours(uint32_t bit, int layer) {
  const auto& comps = object().components();
  // Goes by index and reads the size anew each turn, because a callback may add components and so
  // invalidate an iterator.
  for (size_t i = 0; i < comps.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(comps[i].get());
    if (!b || !(b->classInfo().callbacks & bit) || !b->isActiveAndEnabled()) continue;
    if (bit == kCbAnimatorMove)
      scene().guarded(*b, "OnAnimatorMove", [&] { b->OnAnimatorMove(); });
    else
      scene().guarded(*b, "OnAnimatorIK", [&] { b->OnAnimatorIK(layer); });
  }
}

void Animator::deliverRootMotion() {
  // Looks for a taker before calling anyone: one enabled OnAnimatorMove replaces the built-in
  // motion even when applyRootMotion is set. Such a component can call applyBuiltinRootMotion
  // itself to keep it.
  bool taken = false;
  for (auto& c : object().components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b && (b->classInfo().callbacks & kCbAnimatorMove) && b->isActiveAndEnabled()) taken = true;
  }
  if (taken)
    callBehaviours(kCbAnimatorMove, 0);
  else if (applyRootMotion)
    applyBuiltinRootMotion();
}

void Animator::applyBuiltinRootMotion() {
  Transform& t = transform();
  // The delta is a world-space turn and therefore goes on the left; the object turns about its own
  // position. Normalizing keeps rounding errors from building up over many steps.
  t.setPositionAndRotation(t.position() + deltaPosition_, normalized(deltaRotation_ * t.rotation()));
}
// --- reports ---------------------------------------------------------------------------

void Animator::describe(Describer<Animator>& d) {
  d.field("applyRootMotion", &Animator::applyRootMotion);
  d.field("updateMode", &Animator::updateMode);
  d.field("speed", &Animator::speed);
  // These two are the mirrors kept by refreshStateNames; the parameters after them are written by
  // describeValue.
  d.field("states", &Animator::states_);
  d.field("layerWeights", &Animator::layerWeights_);
  d.field("parameters", &Animator::parameters_);
}

}  // namespace engine
