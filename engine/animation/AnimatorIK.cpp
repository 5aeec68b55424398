// The animator's IK pass: goals reset, the OnAnimatorIK callbacks, then look-at and the four
// two-bone limbs are solved on the animated pose.

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/IK.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The three bones of a two-bone chain, from the root of the limb to its hand or foot.
struct Limb {
  HumanBone upper, lower, end;
};
// Indexed by the value of AvatarIKGoal, so the rows must stay in the order of that enum.
constexpr std::array<Limb, kIKGoalCount> kLimbs = {{
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
}};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// --- IK ---------------------------------------------------------------------------------

void Animator::runIKPass() {
  // Without an IK layer or an avatar the whole pass is skipped. The avatar test here is also what
  // lets applyLimb and applyLookAt use avatar_ without checking it.
  bool any = false;
  for (auto& l : controller_->layers) any = any || l.ikPass;
  if (!any || !avatar_) return;
  // Cleared before the callbacks, so a goal that is not set again in this pass has no effect
  // instead of lingering from the last one.
  goals_ = {};
  lookAtSet_ = false;
  lookWeight_ = 0;
  inIKPass_ = true;
  // The callbacks of all IK layers write to the same goals, so a later layer overrides an earlier
  // one. The solving happens once, after the last of them.
  for (int layer = 0; layer < layerCount(); ++layer)
    if (controller_->layers[static_cast<size_t>(layer)].ikPass) callBehaviours(kCbAnimatorIK, layer);
  inIKPass_ = false;
  applyIK();
}

void Animator::setIKPosition(AvatarIKGoal goal, Vec3 position) {
  // A position that is not finite is ignored and the goal keeps what it had. The position alone
  // moves nothing; it also needs a weight above 0.
  if (!finite(position)) return;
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
  // With no goal set the limb end's present position is returned, or the object's own if that bone
  // is missing.
  Transform* end = getBoneTransform(kLimbs[static_cast<size_t>(goal)].end);
  return end ? end->position() : transform().position();
}
Quat Animator::getIKRotation(AvatarIKGoal goal) const {
  auto& g = goals_[static_cast<size_t>(goal)];
  if (g.rotationSet) return g.rotation;
  HumanBone b = kLimbs[static_cast<size_t>(goal)].end;
  Transform* end = getBoneTransform(b);
  // Taking out the bind rotation gives a rotation relative to how the limb end rests in the bind
  // pose. applyLimb multiplies it back in, so a value read here and set again leaves the bone as
  // it is.
  return end && avatar_ ? normalized(end->rotation() * inverse(avatar_->bone(b).bindModelRotation))
                        : transform().rotation();
}
float Animator::getIKPositionWeight(AvatarIKGoal goal) const {
  return goals_[static_cast<size_t>(goal)].positionWeight;
}
float Animator::getIKRotationWeight(AvatarIKGoal goal) const {
  return goals_[static_cast<size_t>(goal)].rotationWeight;
}

void Animator::setLookAtPosition(Vec3 position) {
  if (!finite(position)) return;
  lookAtPosition_ = position;
  lookAtSet_ = true;
}

void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  // Each weight is limited to 0..1, and one that is not finite counts as 0.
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
  if (!finite(position)) return;
  if (Transform* hips = getBoneTransform(HumanBone::Hips)) hips->setPosition(position);
}

Quat Animator::bodyRotation() const {
  Transform* hips = getBoneTransform(HumanBone::Hips);
  if (!hips || !avatar_) return transform().rotation();
  // In the bind pose the hips' rotation is the object's rotation times the bind rotation, so
  // removing the latter leaves the object's rotation.
  return normalized(hips->rotation() * inverse(avatar_->bone(HumanBone::Hips).bindModelRotation));
}

void Animator::setBodyRotation(Quat rotation) {
  Transform* hips = getBoneTransform(HumanBone::Hips);
  if (!hips || !avatar_ || !std::isfinite(rotation.w)) return;
  // The inverse of bodyRotation: the bind rotation is put back on the right, so reading after
  // setting gives the same rotation.
  hips->setRotation(normalized(normalized(rotation) * avatar_->bone(HumanBone::Hips).bindModelRotation));
}

void Animator::applyIK() {
  // Look-at goes first because it turns the spine, which carries the arms; solved the other way
  // round, hands already on their goals would be pulled off.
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
  // Read before the solver turns the upper and lower bones, which carry the end with them. The
  // rotation blend below thus starts from the animated rotation.
  Quat endRotation = end->rotation();
  if (g.positionSet && g.positionWeight > 0) {
    // Knees bend forward, elbows back, when the animation leaves the limb straight.
    bool leg = goal == AvatarIKGoal::LeftFoot || goal == AvatarIKGoal::RightFoot;
    Vec3 hint = transform().rotation() * (leg ? axis::forward : -axis::forward);
    solveTwoBone(*upper, *lower, *end, g.position, g.positionWeight, hint);
  }
  if (g.rotationSet && g.rotationWeight > 0) {
    // Brings the goal from the bind-relative form of getIKRotation to the bone's own world
    // rotation.
    Quat want = normalized(g.rotation * avatar_->bone(limb.end).bindModelRotation);
    // Independent of the position goal: a weight of 0.25 goes a quarter of the way from the
    // animated rotation to the goal.
    end->setRotation(slerp(endRotation, want, g.rotationWeight));
  }
}

void Animator::applyLookAt() {
  Transform* head = getBoneTransform(HumanBone::Head);
  if (!head) return;
  // Undoing the bind rotation makes the head's forward axis the direction of the face, however the
  // bone's own axes are laid out.
  Quat headBindInv = inverse(avatar_->bone(HumanBone::Head).bindModelRotation);
  // A lambda and not a stored value, because every bone turned below changes where the head
  // points.
  auto headForward = [&] { return normalized(head->rotation() * headBindInv * axis::forward); };

  Vec3 forward0 = headForward();
  Vec3 want = normalized(lookAtPosition_ - head->position());
  // A unit vector has squared length 1, so less than a half means there is no usable direction,
  // for example when the target lies at the head itself.
  if (sqrLength(want) < 0.5f || sqrLength(forward0) < 0.5f) return;
  // The clamp limits how far from the animated gaze the look may turn.
  float maxAngle = 180.0f * (1 - lookClamp_);
  float a = angle(forward0, want);
  // With clamp 0.5 maxAngle is 90 degrees; a target 120 degrees off is brought to 90 / 120 = 0.75
  // of the way. The second test avoids dividing by an angle near 0 when the clamp is 1.
  if (a > maxAngle && a > 1e-3f) want = normalized(slerp(forward0, want, maxAngle / a));

  float body = clamp01(lookWeight_ * lookBody_);
  // The share reached by spine, neck and head together. It is never below the body's share,
  // because the head rides on the spine and has already turned that far.
  float headShare = std::max(body, clamp01(lookWeight_ * lookHead_));

  // Each bone turns by a share of what is left, so that together they reach the wanted share.
  std::vector<Transform*> spine;
  for (HumanBone b : {HumanBone::Spine, HumanBone::Chest, HumanBone::UpperChest})
    if (Transform* t = getBoneTransform(b)) spine.push_back(t);
  // Turns a bone by a fraction of the rotation that still separates the gaze from the target. The
  // rest is measured anew at each call, so the fractions multiply instead of adding up.
  auto turn = [&](Transform& bone, float fraction) {
    if (fraction <= 0) return;
    rotateBoneWorld(bone, slerp(identityQuat(), fromToRotation(headForward(), want), fraction));
  };
  if (!spine.empty() && body > 0) {
    // Equal fractions for n bones leave (1 - f)^n of the turn. For a body share of 0.488 and three
    // bones, 0.512 must be left, whose cube root is 0.8, so each turns by 0.2.
    float f = 1 - std::pow(1 - std::min(body, 0.999f), 1.0f / static_cast<float>(spine.size()));
    for (Transform* t : spine) turn(*t, f);
  }
  // The cap at 0.999 keeps this above 0, as the next line divides by it.
  float left = 1 - std::min(body, 0.999f);
  // The part of the remaining turn that neck and head must make. With body 0.5 and headShare 0.8,
  // half is left and 0.2 may stay, so g is 1 - 0.2 / 0.5 = 0.6.
  float g = clamp01(1 - (1 - headShare) / left);
  Transform* neck = getBoneTransform(HumanBone::Neck);
  if (neck) {
    // The same split for two bones: g = 0.64 leaves 0.36, whose root is 0.6, so neck and head each
    // turn by 0.4 of what they find.
    float f = 1 - std::sqrt(1 - g);
    // The neck goes first since it carries the head, which then corrects from where the neck has
    // brought it.
    turn(*neck, f);
    turn(*head, f);
  } else {
    // Without a neck the head makes the whole remaining turn alone.
    turn(*head, g);
  }
}

}  // namespace engine
