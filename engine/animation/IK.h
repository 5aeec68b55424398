#pragma once
// Inverse kinematics on bone transforms: the two-bone limb solve and world-space bone turns.

#include "engine/math/Math.h"

namespace engine {

class Transform;

// Turns a bone by a world-space rotation (applied after its current world rotation).
void rotateBoneWorld(Transform& bone, Quat worldDelta);

// Bends upper and lower so that end reaches target, keeping the limb's current bend plane
// (bendHint, a world direction the middle joint should point toward, is used only when the limb
// is straight). An out-of-reach target straightens the limb toward it. weight blends from the
// animated end position to the target.
void solveTwoBone(Transform& upper, Transform& lower, const Transform& end, Vec3 target, float weight, Vec3 bendHint);

}  // namespace engine
