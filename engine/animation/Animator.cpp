#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/IK.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Event passes fired per state and evaluation at most, so a huge step cannot flood the log.
constexpr int kMaxEventLoops = 64;
// A normalized time step this small is treated as no progress.
constexpr float kMinLength = 1e-4f;

const std::string kEmpty;

struct Limb {
  HumanBone upper, lower, end;
};
constexpr std::array<Limb, kIKGoalCount> kLimbs = {{
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
}};

void addQuat(Quat& acc, Quat q, float w) {
  if (glm::dot(acc, q) < 0) q = -q;
  acc = Quat(acc.w + q.w * w, acc.x + q.x * w, acc.y + q.y * w, acc.z + q.z * w);
}

size_t ix(HumanBone b) { return static_cast<size_t>(boneIndex(b)); }

}  // namespace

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
  if (controller_) controller_->resolve();
  resetPlayback();
}

void Animator::setAvatar(std::shared_ptr<const Skeleton> avatar) {
  avatar_ = std::move(avatar);
  resolveBones();
}

void Animator::resetPlayback() {
  play_.clear();
  parameters_.controller = controller_.get();
  parameters_.values.clear();
  if (!controller_) {
    refreshStateNames();
    return;
  }
  for (auto& p : controller_->parameters) parameters_.values.push_back(p.type == AnimatorParameterType::Trigger ? 0 : p.defaultValue);
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    const AnimatorLayer& l = controller_->layers[i];
    LayerPlay lp;
    lp.weight = i == 0 ? 1.0f : l.defaultWeight;
    lp.current.state = l.states.empty() ? -1 : l.defaultIndex;
    play_.push_back(lp);
  }
  refreshStateNames();
}

void Animator::resolveBones() {
  for (auto& b : bones_) b.reset();
  if (!avatar_ || !awakened()) return;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const std::string& path = avatar_->bones[static_cast<size_t>(i)].path;
    if (path.empty()) continue;
    Transform* t = transform().find(path);
    if (!t)
      Log::warningOnce("animator-bone-path:" + name() + ":" + path,
                       "Animator on '" + name() + "' finds no bone \"" + path + "\"");
    bones_[static_cast<size_t>(i)] = t;
  }
}

void Animator::OnEnable() {
  if (!bones_[ix(HumanBone::Hips)]) resolveBones();
  scene().system<AnimationSystem>().add(*this);
}

void Animator::OnDisable() {
  if (auto* s = scene().findSystem<AnimationSystem>()) s->remove(*this);
}

void Animator::refreshStateNames() {
  states_.resize(play_.size());
  layerWeights_.resize(play_.size());
  for (size_t i = 0; i < play_.size(); ++i) {
    int s = play_[i].current.state;
    const std::string& n = s >= 0 ? controller_->layers[i].states[static_cast<size_t>(s)].name : kEmpty;
    if (states_[i] != n) states_[i] = n;
    layerWeights_[i] = play_[i].weight;
  }
}

// --- parameters -----------------------------------------------------------------------

void Animator::warnUnknown(const char* what, std::string_view n) const {
  std::string ctrl = controller_ ? controller_->name : std::string();
  Log::warningOnce(std::string("animator-") + what + ":" + ctrl + ":" + std::string(n),
                   "Animator on '" + name() + "': unknown " + what + " \"" + std::string(n) + "\"");
}

int Animator::param(std::string_view n) const {
  int i = controller_ ? controller_->findParameter(n) : -1;
  if (i < 0) warnUnknown("parameter", n);
  return i;
}

void Animator::setFloat(std::string_view n, float value) {
  int i = param(n);
  if (i >= 0 && std::isfinite(value)) parameters_.values[static_cast<size_t>(i)] = value;
}
void Animator::setInteger(std::string_view n, int value) {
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
int Animator::getInteger(std::string_view n) const {
  int i = param(n);
  return i >= 0 ? static_cast<int>(std::lround(parameters_.values[static_cast<size_t>(i)])) : 0;
}
bool Animator::getBool(std::string_view n) const {
  int i = param(n);
  return i >= 0 && parameters_.values[static_cast<size_t>(i)] != 0;
}
bool Animator::hasParameter(std::string_view n) const { return controller_ && controller_->findParameter(n) >= 0; }

void Animator::ParameterValues::describeValue(JsonWriter& w) const {
  w.beginObject();
  if (controller)
    for (size_t i = 0; i < values.size() && i < controller->parameters.size(); ++i) {
      const AnimatorParameter& p = controller->parameters[i];
      w.key(p.name);
      switch (p.type) {
        case AnimatorParameterType::Float: w.value(values[i]); break;
        case AnimatorParameterType::Int: w.value(static_cast<long long>(std::lround(values[i]))); break;
        default: w.value(values[i] != 0); break;
      }
    }
  w.endObject();
}

// --- layers and states -------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(play_.size()); }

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
  if (layer <= 0 || layer >= layerCount()) {
    if (layer != 0) Log::warningOnce("animator-layer:" + name() + ":" + std::to_string(layer),
                                     "Animator on '" + name() + "': no layer " + std::to_string(layer));
    return;
  }
  if (!std::isfinite(weight)) return;
  play_[static_cast<size_t>(layer)].weight = clamp01(weight);
  layerWeights_[static_cast<size_t>(layer)] = clamp01(weight);
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
  if (layer < 0 || layer >= layerCount()) {
    warnUnknown("layer", std::to_string(layer));
    return;
  }
  int s = controller_->layers[static_cast<size_t>(layer)].find(state);
  if (s < 0) {
    warnUnknown("state", state);
    return;
  }
  LayerPlay& lp = play_[static_cast<size_t>(layer)];
  lp.current = StatePlay{s, normalizedTime, normalizedTime, true};
  lp.inTransition = false;
  refreshStateNames();
}

void Animator::crossFade(std::string_view state, float seconds, int layer) {
  if (layer < 0 || layer >= layerCount()) {
    warnUnknown("layer", std::to_string(layer));
    return;
  }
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

// --- state machines ------------------------------------------------------------------

void Animator::collectClips(const Motion& m, float weight, std::vector<ClipWeight>& out) const {
  if (weight <= 0) return;
  if (m.type == BlendTreeType::Clip) {
    if (m.clip) out.push_back({m.clip.get(), weight});
    return;
  }
  size_t n = m.children.size();
  if (n == 0) return;
  auto value = [&](int p) { return p >= 0 ? parameters_.values[static_cast<size_t>(p)] : 0.0f; };
  if (m.type == BlendTreeType::Simple1D) {
    // Thresholds are expected in rising order; outside the range the nearest end plays alone.
    float x = value(m.paramX);
    if (n == 1 || x <= m.thresholds.front()) return collectClips(m.children.front(), weight, out);
    if (x >= m.thresholds.back()) return collectClips(m.children.back(), weight, out);
    for (size_t i = 0; i + 1 < n; ++i) {
      float a = m.thresholds[i], b = m.thresholds[i + 1];
      if (x >= a && x <= b) {
        float f = b - a > 1e-6f ? (x - a) / (b - a) : 0.0f;
        collectClips(m.children[i], weight * (1 - f), out);
        collectClips(m.children[i + 1], weight * f, out);
        return;
      }
    }
    return;
  }
  // Freeform cartesian gradient bands: each child's weight falls off toward every other child.
  Vec2 p(value(m.paramX), value(m.paramY));
  float weights[32];
  size_t count = std::min<size_t>(n, 32);
  float total = 0;
  for (size_t i = 0; i < count; ++i) {
    float w = 1;
    for (size_t j = 0; j < count && w > 0; ++j) {
      if (i == j) continue;
      Vec2 ij = m.positions[j] - m.positions[i];
      float len2 = glm::dot(ij, ij);
      if (len2 < 1e-8f) continue;
      w = std::min(w, clamp01(1 - glm::dot(p - m.positions[i], ij) / len2));
    }
    weights[i] = w;
    total += w;
  }
  if (total <= 1e-6f) return collectClips(m.children.front(), weight, out);
  for (size_t i = 0; i < count; ++i) collectClips(m.children[i], weight * weights[i] / total, out);
}

float Animator::stateLength(const std::vector<ClipWeight>& clips) const {
  float len = 0, total = 0;
  for (auto& c : clips) {
    len += c.clip->length * c.weight;
    total += c.weight;
  }
  return total > 0 ? std::max(len / total, kMinLength) : 1.0f;
}

const AnimationClip* Animator::dominant(const std::vector<ClipWeight>& clips) const {
  const AnimationClip* best = nullptr;
  float bestW = -1;
  for (auto& c : clips)
    if (c.weight > bestW) {
      best = c.clip;
      bestW = c.weight;
    }
  return best;
}

void Animator::advance(int layer, StatePlay& sp, float dt) {
  if (sp.state < 0) return;
  const AnimatorState& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(sp.state)];
  scratchClips_.clear();
  collectClips(st.motion, 1, scratchClips_);
  float rate = st.speed * (st.speedParam >= 0 ? parameters_.values[static_cast<size_t>(st.speedParam)] : 1.0f);
  sp.previous = sp.time;
  sp.time += dt * rate / stateLength(scratchClips_);

  // Events of the clip that dominates the blend, once per pass over their time.
  const AnimationClip* c = dominant(scratchClips_);
  if (c && !c->events.empty() && sp.time >= sp.previous) {
    float u0 = sp.previous * c->length, u1 = sp.time * c->length;
    bool fromStart = sp.fresh;
    if (!c->loop) {
      u0 = clampf(u0, 0, c->length);
      u1 = clampf(u1, 0, c->length);
      for (auto& e : c->events)
        if ((e.time > u0 || (fromStart && e.time >= u0)) && e.time <= u1) pendingEvents_.push_back({&e});
    } else {
      int k0 = static_cast<int>(std::floor(u0 / c->length));
      int k1 = std::min(static_cast<int>(std::floor(u1 / c->length)), k0 + kMaxEventLoops);
      for (int k = k0; k <= k1; ++k)
        for (auto& e : c->events) {
          float t = e.time + static_cast<float>(k) * c->length;
          if ((t > u0 || (fromStart && t >= u0)) && t <= u1) pendingEvents_.push_back({&e});
        }
    }
  }
  sp.fresh = false;
}

bool Animator::conditionsPass(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    if (c.param < 0) return false;
    float v = parameters_.values[static_cast<size_t>(c.param)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0; break;
      case ConditionMode::IfNot: ok = v == 0; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
      case ConditionMode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::exitTimePassed(int layer, const StatePlay& sp, const AnimatorTransition& t) {
  if (!t.hasExitTime) return true;
  const AnimatorState& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(sp.state)];
  scratchClips_.clear();
  collectClips(st.motion, 1, scratchClips_);
  const AnimationClip* c = dominant(scratchClips_);
  bool loops = c && c->loop;
  // A looping state passes an exit time below 1 once in every cycle.
  if (loops && t.exitTime < 1)
    return std::floor(sp.previous - t.exitTime) < std::floor(sp.time - t.exitTime);
  return sp.time >= t.exitTime;
}

void Animator::startTransition(int layer, const AnimatorTransition& t) {
  LayerPlay& lp = play_[static_cast<size_t>(layer)];
  // Triggers are used up by the transition they fire.
  for (auto& c : t.conditions)
    if (c.param >= 0 && controller_->parameters[static_cast<size_t>(c.param)].type == AnimatorParameterType::Trigger)
      parameters_.values[static_cast<size_t>(c.param)] = 0;
  StatePlay next{t.target, t.offset, t.offset, true};
  if (t.duration <= 0) {
    lp.current = next;
    lp.inTransition = false;
  } else {
    lp.next = next;
    lp.inTransition = true;
    lp.fadeElapsed = 0;
    lp.fadeDuration = t.duration;
  }
}

void Animator::updateLayer(int layer, float dt) {
  const AnimatorLayer& l = controller_->layers[static_cast<size_t>(layer)];
  LayerPlay& lp = play_[static_cast<size_t>(layer)];
  if (lp.current.state < 0) return;
  advance(layer, lp.current, dt);
  if (lp.inTransition) {
    advance(layer, lp.next, dt);
    lp.fadeElapsed += dt;
    if (lp.fadeElapsed >= lp.fadeDuration) {
      lp.current = lp.next;
      lp.inTransition = false;
    }
    return;
  }
  auto usable = [&](const AnimatorTransition& t) {
    return t.target >= 0 && (t.hasExitTime || !t.conditions.empty()) && conditionsPass(t) &&
           exitTimePassed(layer, lp.current, t);
  };
  for (auto& t : l.anyState)
    if ((t.target != lp.current.state || t.canTransitionToSelf) && usable(t)) {
      startTransition(layer, t);
      return;
    }
  for (auto& t : l.states[static_cast<size_t>(lp.current.state)].transitions)
    if (usable(t)) {
      startTransition(layer, t);
      return;
    }
}

// --- pose ------------------------------------------------------------------------------

void Animator::samplePose(int layer, const StatePlay& sp, float weight, Pose& out) {
  if (sp.state < 0 || weight <= 0) return;
  const AnimatorState& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(sp.state)];
  scratchClips_.clear();
  collectClips(st.motion, weight, scratchClips_);
  for (auto& cw : scratchClips_) {
    const AnimationClip& c = *cw.clip;
    float t = c.clipTime(sp.time * c.length);
    for (int b = 0; b < kHumanBoneCount; ++b) {
      const RotationTrack* tr = c.track(static_cast<HumanBone>(b));
      addQuat(out.rotation[static_cast<size_t>(b)], tr ? sampleKeys(tr->keys, t) : identityQuat(), cw.weight);
    }
    out.hips += c.sampleHips(t) * cw.weight;
    Vec3 dp;
    float dy;
    c.rootDelta(sp.previous * c.length, sp.time * c.length, dp, dy);
    out.rootPosition += dp * cw.weight;
    out.rootYaw += dy * cw.weight;
    for (auto& curve : c.curves) {
      int p = controller_->findParameter(curve.name);
      if (p < 0 || controller_->parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float) continue;
      out.curves[static_cast<size_t>(p)] += c.sampleCurve(curve, t) * cw.weight;
      out.curveWeights[static_cast<size_t>(p)] += cw.weight;
    }
  }
}

void Animator::writePose() {
  size_t nParams = parameters_.values.size();
  auto clear = [&](Pose& p) {
    p.rotation.fill(Quat(0, 0, 0, 0));
    p.hips = Vec3(0);
    p.rootPosition = Vec3(0);
    p.rootYaw = 0;
    p.curves.assign(nParams, 0);
    p.curveWeights.assign(nParams, 0);
  };
  auto sampleLayer = [&](int layer, Pose& out) {
    clear(out);
    const LayerPlay& lp = play_[static_cast<size_t>(layer)];
    float f = lp.inTransition ? clamp01(lp.fadeElapsed / std::max(lp.fadeDuration, 1e-6f)) : 0.0f;
    samplePose(layer, lp.current, 1 - f, out);
    if (lp.inTransition) samplePose(layer, lp.next, f, out);
    for (auto& q : out.rotation) q = normalized(q);
  };

  sampleLayer(0, basePose_);
  for (int layer = 1; layer < layerCount(); ++layer) {
    float w = play_[static_cast<size_t>(layer)].weight;
    if (w <= 0) continue;
    sampleLayer(layer, layerPose_);
    const auto& mask = controller_->layers[static_cast<size_t>(layer)].masked;
    for (size_t b = 0; b < basePose_.rotation.size(); ++b)
      if (mask[b]) basePose_.rotation[b] = slerp(basePose_.rotation[b], layerPose_.rotation[b], w);
    if (mask[ix(HumanBone::Hips)]) basePose_.hips += (layerPose_.hips - basePose_.hips) * w;
  }

  if (avatar_)
    for (size_t b = 0; b < bones_.size(); ++b) {
      Transform* t = bones_[b].get();
      if (!t) continue;
      const Skeleton::Bone& bind = avatar_->bones[b];
      // Positions too: a ragdoll or a blend may have moved bones off their bind offsets.
      Vec3 position = b == ix(HumanBone::Hips) ? bind.bindPosition + basePose_.hips : bind.bindPosition;
      t->setLocalPosition(position);
      t->setLocalRotation(bind.bindRotation * basePose_.rotation[b]);
    }

  // Curves drive the float parameters of the same name.
  for (size_t p = 0; p < nParams; ++p)
    if (basePose_.curveWeights[p] > 0) parameters_.values[p] = basePose_.curves[p] / basePose_.curveWeights[p];

  Quat rot = transform().rotation();
  deltaPosition_ = rot * basePose_.rootPosition;
  deltaRotation_ = angleAxis(basePose_.rootYaw, rot * axis::up);
}

// --- evaluation -------------------------------------------------------------------------

void Animator::evaluate(float dt) {
  if (!ready() || evaluating_ || !std::isfinite(dt)) return;
  evaluating_ = true;
  dt = std::max(0.0f, dt * speed);
  lastDt_ = dt;
  pendingEvents_.clear();
  for (int layer = 0; layer < layerCount(); ++layer) updateLayer(layer, dt);
  writePose();
  refreshStateNames();
  fireEvents();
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

void Animator::callBehaviours(uint32_t bit, int layer) {
  const auto& comps = object().components();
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
  bool taken = false;
  for (auto& c : object().components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b && (b->classInfo().callbacks & kCbAnimatorMove) && b->isActiveAndEnabled()) taken = true;
  }
  if (taken) callBehaviours(kCbAnimatorMove, 0);
  else if (applyRootMotion) applyBuiltinRootMotion();
}

void Animator::applyBuiltinRootMotion() {
  Transform& t = transform();
  t.setPositionAndRotation(t.position() + deltaPosition_, normalized(deltaRotation_ * t.rotation()));
}

// --- IK ---------------------------------------------------------------------------------

void Animator::runIKPass() {
  bool any = false;
  for (auto& l : controller_->layers) any = any || l.ikPass;
  if (!any || !avatar_) return;
  goals_ = {};
  lookAtSet_ = false;
  lookWeight_ = 0;
  inIKPass_ = true;
  for (int layer = 0; layer < layerCount(); ++layer)
    if (controller_->layers[static_cast<size_t>(layer)].ikPass) callBehaviours(kCbAnimatorIK, layer);
  inIKPass_ = false;
  applyIK();
}

void Animator::setIKPosition(AvatarIKGoal goal, Vec3 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
  auto& g = goals_[static_cast<size_t>(goal)];
  g.position = position;
  g.positionSet = true;
}
void Animator::setIKRotation(AvatarIKGoal goal, Quat rotation) {
  auto& g = goals_[static_cast<size_t>(goal)];
  g.rotation = normalized(rotation);
  g.rotationSet = true;
}
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
  if (std::isfinite(weight)) goals_[static_cast<size_t>(goal)].positionWeight = clamp01(weight);
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
  if (std::isfinite(weight)) goals_[static_cast<size_t>(goal)].rotationWeight = clamp01(weight);
}
Vec3 Animator::getIKPosition(AvatarIKGoal goal) const {
  auto& g = goals_[static_cast<size_t>(goal)];
  if (g.positionSet) return g.position;
  Transform* end = getBoneTransform(kLimbs[static_cast<size_t>(goal)].end);
  return end ? end->position() : transform().position();
}
Quat Animator::getIKRotation(AvatarIKGoal goal) const {
  auto& g = goals_[static_cast<size_t>(goal)];
  if (g.rotationSet) return g.rotation;
  HumanBone b = kLimbs[static_cast<size_t>(goal)].end;
  Transform* end = getBoneTransform(b);
  return end && avatar_ ? normalized(end->rotation() * inverse(avatar_->bone(b).bindModelRotation)) : transform().rotation();
}
float Animator::getIKPositionWeight(AvatarIKGoal goal) const { return goals_[static_cast<size_t>(goal)].positionWeight; }
float Animator::getIKRotationWeight(AvatarIKGoal goal) const { return goals_[static_cast<size_t>(goal)].rotationWeight; }

void Animator::setLookAtPosition(Vec3 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
  lookAtPosition_ = position;
  lookAtSet_ = true;
}

void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  auto ok = [](float v) { return std::isfinite(v) ? clamp01(v) : 0.0f; };
  lookWeight_ = ok(weight);
  lookBody_ = ok(bodyWeight);
  lookHead_ = ok(headWeight);
  lookEyes_ = ok(eyesWeight);
  lookClamp_ = ok(clampWeight);
}

Vec3 Animator::bodyPosition() const {
  Transform* hips = getBoneTransform(HumanBone::Hips);
  return hips ? hips->position() : transform().position();
}

void Animator::setBodyPosition(Vec3 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
  if (Transform* hips = getBoneTransform(HumanBone::Hips)) hips->setPosition(position);
}

Quat Animator::bodyRotation() const {
  Transform* hips = getBoneTransform(HumanBone::Hips);
  if (!hips || !avatar_) return transform().rotation();
  return normalized(hips->rotation() * inverse(avatar_->bone(HumanBone::Hips).bindModelRotation));
}

void Animator::setBodyRotation(Quat rotation) {
  Transform* hips = getBoneTransform(HumanBone::Hips);
  if (!hips || !avatar_ || !std::isfinite(rotation.w)) return;
  hips->setRotation(normalized(normalized(rotation) * avatar_->bone(HumanBone::Hips).bindModelRotation));
}

void Animator::applyIK() {
  if (lookAtSet_ && lookWeight_ > 0) applyLookAt();
  for (int g = 0; g < kIKGoalCount; ++g) applyLimb(static_cast<AvatarIKGoal>(g));
}

void Animator::applyLimb(AvatarIKGoal goal) {
  const IKGoalState& g = goals_[static_cast<size_t>(goal)];
  const Limb& limb = kLimbs[static_cast<size_t>(goal)];
  Transform* upper = getBoneTransform(limb.upper);
  Transform* lower = getBoneTransform(limb.lower);
  Transform* end = getBoneTransform(limb.end);
  if (!upper || !lower || !end) return;
  Quat endRotation = end->rotation();
  if (g.positionSet && g.positionWeight > 0) {
    // Knees bend forward, elbows back, when the animation leaves the limb straight.
    bool leg = goal == AvatarIKGoal::LeftFoot || goal == AvatarIKGoal::RightFoot;
    Vec3 hint = transform().rotation() * (leg ? axis::forward : -axis::forward);
    solveTwoBone(*upper, *lower, *end, g.position, g.positionWeight, hint);
  }
  if (g.rotationSet && g.rotationWeight > 0) {
    Quat want = normalized(g.rotation * avatar_->bone(limb.end).bindModelRotation);
    end->setRotation(slerp(endRotation, want, g.rotationWeight));
  }
}

void Animator::applyLookAt() {
  Transform* head = getBoneTransform(HumanBone::Head);
  if (!head) return;
  Quat headBindInv = inverse(avatar_->bone(HumanBone::Head).bindModelRotation);
  auto headForward = [&] { return normalized(head->rotation() * headBindInv * axis::forward); };

  Vec3 forward0 = headForward();
  Vec3 want = normalized(lookAtPosition_ - head->position());
  if (sqrLength(want) < 0.5f || sqrLength(forward0) < 0.5f) return;
  // The clamp limits how far from the animated gaze the look may turn.
  float maxAngle = 180.0f * (1 - lookClamp_);
  float a = angle(forward0, want);
  if (a > maxAngle && a > 1e-3f) want = normalized(slerp(forward0, want, maxAngle / a));

  float body = clamp01(lookWeight_ * lookBody_);
  float headShare = std::max(body, clamp01(lookWeight_ * lookHead_));

  // Each bone turns by a share of what is left, so that together they reach the wanted share.
  std::vector<Transform*> spine;
  for (HumanBone b : {HumanBone::Spine, HumanBone::Chest, HumanBone::UpperChest})
    if (Transform* t = getBoneTransform(b)) spine.push_back(t);
  auto turn = [&](Transform& bone, float fraction) {
    if (fraction <= 0) return;
    rotateBoneWorld(bone, slerp(identityQuat(), fromToRotation(headForward(), want), fraction));
  };
  if (!spine.empty() && body > 0) {
    float f = 1 - std::pow(1 - std::min(body, 0.999f), 1.0f / static_cast<float>(spine.size()));
    for (Transform* t : spine) turn(*t, f);
  }
  float left = 1 - std::min(body, 0.999f);
  float g = clamp01(1 - (1 - headShare) / left);
  Transform* neck = getBoneTransform(HumanBone::Neck);
  if (neck) {
    float f = 1 - std::sqrt(1 - g);
    turn(*neck, f);
    turn(*head, f);
  } else {
    turn(*head, g);
  }
}

// --- reports ---------------------------------------------------------------------------

void Animator::describe(Describer<Animator>& d) {
  d.field("applyRootMotion", &Animator::applyRootMotion);
  d.field("updateMode", &Animator::updateMode);
  d.field("speed", &Animator::speed);
  d.field("states", &Animator::states_);
  d.field("layerWeights", &Animator::layerWeights_);
  d.field("parameters", &Animator::parameters_);
}

}  // namespace engine
