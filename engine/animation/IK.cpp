#include "engine/animation/IK.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {
// Shorter than this (metres) counts as no length at all.
constexpr float kTinyLength = 1e-5f;

Vec3 anyPerpendicular(Vec3 v) {
  Vec3 p = cross(v, std::fabs(v.y) < 0.9f ? axis::up : axis::right);
  return normalized(p);
}
}  // namespace

void rotateBoneWorld(Transform& bone, Quat worldDelta) { bone.setRotation(normalized(worldDelta * bone.rotation())); }

void solveTwoBone(Transform& upper, Transform& lower, const Transform& end, Vec3 target, float weight, Vec3 bendHint) {
  weight = clamp01(weight);
  if (weight <= 0 || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return;
  Vec3 root = upper.position();
  Vec3 mid = lower.position();
  Vec3 tip = end.position();
  float a = distance(root, mid);
  float b = distance(mid, tip);
  if (a < kTinyLength || b < kTinyLength) return;

  Vec3 goal = tip + (target - tip) * weight;
  Vec3 toGoal = goal - root;
  float d = length(toGoal);
  if (d < kTinyLength) return;
  Vec3 dir = toGoal / d;

  // The bend plane: where the middle joint points now, else the hint, else any side.
  Vec3 pole = (mid - root) - dir * dot(mid - root, dir);
  if (length(pole) < 1e-3f * a) pole = bendHint - dir * dot(bendHint, dir);
  Vec3 poleDir = normalized(pole);
  if (sqrLength(poleDir) < 0.5f) poleDir = anyPerpendicular(dir);

  Vec3 newMid;
  Vec3 tipGoal;
  if (d >= a + b) {
    newMid = root + dir * a;
    tipGoal = root + dir * (a + b);
  } else {
    // Law of cosines for the angle at the root; a goal closer than |a - b| is pushed out to it.
    float dc = std::max(d, std::fabs(a - b) + kTinyLength);
    float cosA = clampf((a * a + dc * dc - b * b) / (2 * a * dc), -1, 1);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    newMid = root + (dir * cosA + poleDir * sinA) * a;
    tipGoal = root + dir * dc;
  }

  rotateBoneWorld(upper, fromToRotation(mid - root, newMid - root));
  Vec3 midNow = lower.position();
  Vec3 tipNow = end.position();
  rotateBoneWorld(lower, fromToRotation(tipNow - midNow, tipGoal - midNow));
}

}  // namespace engine
