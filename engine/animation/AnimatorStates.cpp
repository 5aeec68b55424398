// The animator's state machines and blend trees: advancing states, firing transitions, and
// sampling and blending the layers' poses.

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Event passes fired per state and evaluation at most, so a huge step cannot flood the log.
constexpr int kMaxEventLoops = 64;
// Shortest state length (seconds) a blend may give, so normalized time stays finite.
constexpr float kMinLength = 1e-4f;

// Adds q to a weighted running sum. q and -q are the same rotation, so q is flipped to acc's side
// first; otherwise two nearly equal rotations could cancel out. The sum is not of unit length, and
// writePose normalizes it once everything is added.
void addQuat(Quat& acc, Quat q, float w) {
  if (glm::dot(acc, q) < 0) q = -q;
  acc = Quat(acc.w + q.w * w, acc.x + q.x * w, acc.y + q.y * w, acc.z + q.z * w);
}

size_t ix(HumanBone b) { return static_cast<size_t>(boneIndex(b)); }

}  // namespace

// --- state machines ------------------------------------------------------------------

void Animator::collectClips(const Motion& m, float weight, std::vector<ClipWeight>& out) const {
  // Branches without weight end here, so a child whose share is zero adds no clip.
  if (weight <= 0) return;
  if (m.type == BlendTreeType::Clip) {
    if (m.clip) out.push_back({m.clip.get(), weight});
    return;
  }
  size_t n = m.children.size();
  if (n == 0) return;
  // An unset parameter index, below zero, reads as 0.
  auto value = [&](int p) { return p >= 0 ? parameters_.values[static_cast<size_t>(p)] : 0.0f; };
  if (m.type == BlendTreeType::Simple1D) {
    // Thresholds are expected in rising order; outside the range the nearest end plays alone.
    float x = value(m.paramX);
    // With a single child the thresholds are not read at all.
    if (n == 1 || x <= m.thresholds.front()) return collectClips(m.children.front(), weight, out);
    if (x >= m.thresholds.back()) return collectClips(m.children.back(), weight, out);
    for (size_t i = 0; i + 1 < n; ++i) {
      float a = m.thresholds[i], b = m.thresholds[i + 1];
      if (x >= a && x <= b) {
        // With thresholds 0 and 2 and x at 0.5, f is 0.25, so the children get 0.75 and 0.25 of
        // the weight. Two equal thresholds give 0 instead of dividing by zero.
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
  // The buffer is of fixed size, so only the first 32 children take part in the blend.
  float weights[32];
  size_t count = std::min<size_t>(n, 32);
  float total = 0;
  for (size_t i = 0; i < count; ++i) {
    // A child's weight is the smallest it gets against any other child. With children at (0,0) and
    // (1,0) and p at (0.25,0), the first gets 1 - 0.25 = 0.75 and the second 1 - 0.75 = 0.25.
    float w = 1;
    for (size_t j = 0; j < count && w > 0; ++j) {
      if (i == j) continue;
      Vec2 ij = m.positions[j] - m.positions[i];
      float len2 = glm::dot(ij, ij);
      // Children at the same spot have no direction between them, and len2 would divide by zero.
      if (len2 < 1e-8f) continue;
      w = std::min(w, clamp01(1 - glm::dot(p - m.positions[i], ij) / len2));
    }
    weights[i] = w;
    total += w;
  }
  // When no child has any weight, the first one plays alone, which also keeps total out of the
  // division below.
  if (total <= 1e-6f) return collectClips(m.children.front(), weight, out);
  for (size_t i = 0; i < count; ++i) collectClips(m.children[i], weight * weights[i] / total, out);
}

// Weighted mean of the clip lengths: 1 s at 0.75 and 2 s at 0.25 give 1.25 s. Dividing by total
// means the weights need not sum to 1. A state without clips counts as one second long, so its
// time still moves on.
float Animator::stateLength(const std::vector<ClipWeight>& clips) const {
  float len = 0, total = 0;
  for (auto& c : clips) {
    len += c.clip->length * c.weight;
    total += c.weight;
  }
  return total > 0 ? std::max(len / total, kMinLength) : 1.0f;
}

// The first clip wins a tie, and the result is null when there are no clips.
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

// Moves a state's normalized time, where 1 is one pass through the blended motion, and queues the
// events passed on the way. At speed 2, a dt of 0.1 over a length of 1.25 s adds 0.16. The time is
// not wrapped, so the whole part counts finished loops.
void Animator::advance(int layer, StatePlay& sp, float dt) {
  if (sp.state < 0) return;
  const AnimatorState& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(sp.state)];
  scratchClips_.clear();
  collectClips(st.motion, 1, scratchClips_);
  float rate = st.speed * (st.speedParam >= 0 ? parameters_.values[static_cast<size_t>(st.speedParam)] : 1.0f);
  // The old time is kept because exitTimePassed and the root motion in samplePose both work on the
  // span from previous to time.
  sp.previous = sp.time;
  sp.time += dt * rate / stateLength(scratchClips_);

  // Events of the clip that dominates the blend, once per pass over their time.
  const AnimationClip* c = dominant(scratchClips_);
  // A state playing backward queues no events.
  if (c && !c->events.empty() && sp.time >= sp.previous) {
    float u0 = sp.previous * c->length, u1 = sp.time * c->length;
    // The span leaves out its start and includes its end, so an event right on the border between
    // two updates fires once. A state just entered includes its start too, or an event at time 0
    // would be missed.
    bool fromStart = sp.fresh;
    if (!c->loop) {
      u0 = clampf(u0, 0, c->length);
      u1 = clampf(u1, 0, c->length);
      for (auto& e : c->events)
        if ((e.time > u0 || (fromStart && e.time >= u0)) && e.time <= u1) pendingEvents_.push_back({&e});
    } else {
      // Each loop shifts the events by one clip length. For a 1 s clip going from 0.9 to 2.2, k
      // runs from 0 to 2, and an event at 0.5 is tried at 0.5, 1.5 and 2.5; only 1.5 lies in the
      // span.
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

// Every condition must hold, and an empty list passes. A condition without a parameter blocks the
// transition.
bool Animator::conditionsPass(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    if (c.param < 0) return false;
    float v = parameters_.values[static_cast<size_t>(c.param)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        // All parameter types are stored as floats, so any nonzero value counts as set.
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        // Rounding both sides compares them as whole numbers, so small float errors do not matter.
        ok = std::lround(v) == std::lround(c.threshold);
        break;
      case ConditionMode::NotEqual:
        ok = std::lround(v) != std::lround(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::exitTimePassed(int layer, const StatePlay& sp, const AnimatorTransition& t) {
  if (!t.hasExitTime) return true;
  const AnimatorState& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(sp.state)];
  // This is the same scratch buffer that advance and samplePose fill, so its contents do not
  // survive a call to any of them.
  scratchClips_.clear();
  collectClips(st.motion, 1, scratchClips_);
  const AnimationClip* c = dominant(scratchClips_);
  bool loops = c && c->loop;
  // A looping state passes an exit time below 1 once in every cycle.
  if (loops && t.exitTime < 1) return std::floor(sp.previous - t.exitTime) < std::floor(sp.time - t.exitTime);
  return sp.time >= t.exitTime;
}

void Animator::startTransition(int layer, const AnimatorTransition& t) {
  LayerPlay& lp = play_[static_cast<size_t>(layer)];
  // Triggers are used up by the transition they fire.
  for (auto& c : t.conditions)
    if (c.param >= 0 && controller_->parameters[static_cast<size_t>(c.param)].type == AnimatorParameterType::Trigger)
      parameters_.values[static_cast<size_t>(c.param)] = 0;
  // Time and previous both begin at the offset, so the jump to it gives no root motion, and the
  // state is marked fresh for advance.
  StatePlay next{t.target, t.offset, t.offset, true};
  // Without a duration the new state takes over at once and no fade is run.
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

// Advances the playing states first, then either carries on a running fade or looks for a
// transition to start. At most one transition starts per update, and the first usable one wins.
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
    // Transitions are not looked at during a fade, nor in the update that ends it, so a fade
    // always runs to its end.
    return;
  }
  // A transition with neither an exit time nor conditions never fires.
  auto usable = [&](const AnimatorTransition& t) {
    return t.target >= 0 && (t.hasExitTime || !t.conditions.empty()) && conditionsPass(t) &&
           exitTimePassed(layer, lp.current, t);
  };
  // Transitions from any state come before the state's own. Unless allowed, they skip the state
  // already playing, which they would otherwise restart for as long as their conditions hold.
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
    // Clips in a blend share one normalized time, each scaled by its own length, so clips of
    // different lengths stay in step.
    float t = c.clipTime(sp.time * c.length);
    for (int b = 0; b < kHumanBoneCount; ++b) {
      const RotationTrack* tr = c.track(static_cast<HumanBone>(b));
      // A clip without a track for the bone still adds its share as no rotation. Leaving it out
      // would give the other clips full effect after normalizing.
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
      // The weight is summed beside the value so that clips lacking the curve do not pull it down:
      // a value of 2 at weight 0.25 adds 0.5, and writePose divides it by 0.25 to get 2 again.
      out.curveWeights[static_cast<size_t>(p)] += cw.weight;
    }
  }
}

// Blends the layers into basePose_, then writes it to the bones, the float parameters and the root
// motion deltas.
void Animator::writePose() {
  size_t nParams = parameters_.values.size();
  auto clear = [&](Pose& p) {
    // All zeros rather than identity, because addQuat builds a sum and an identity start would
    // count as an extra rotation.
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
    // A fade 0.1 s into 0.25 s gives 0.4, so the next state gets 0.4 and the current one 0.6.
    float f = lp.inTransition ? clamp01(lp.fadeElapsed / std::max(lp.fadeDuration, 1e-6f)) : 0.0f;
    samplePose(layer, lp.current, 1 - f, out);
    if (lp.inTransition) samplePose(layer, lp.next, f, out);
    for (auto& q : out.rotation) q = normalized(q);
  };

  // Layer 0 is the base and is used in full, whatever its weight or mask.
  sampleLayer(0, basePose_);
  for (int layer = 1; layer < layerCount(); ++layer) {
    float w = play_[static_cast<size_t>(layer)].weight;
    if (w <= 0) continue;
    // Only rotations and hips are taken from the upper layers; root motion and curves come from
    // layer 0 alone.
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
      // Clip rotations are relative to the bind pose, so an identity rotation leaves the bone at
      // its bind rotation.
      t->setLocalRotation(bind.bindRotation * basePose_.rotation[b]);
    }

  // Curves drive the float parameters of the same name.
  for (size_t p = 0; p < nParams; ++p)
    if (basePose_.curveWeights[p] > 0) parameters_.values[p] = basePose_.curves[p] / basePose_.curveWeights[p];

  // The root motion was summed in the object's own space and is turned into world space here.
  Quat rot = transform().rotation();
  deltaPosition_ = rot * basePose_.rootPosition;
  deltaRotation_ = angleAxis(basePose_.rootYaw, rot * axis::up);
}

}  // namespace engine
