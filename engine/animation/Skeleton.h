#pragma once
// The humanoid bone map: which transform under an animated object plays which humanoid bone,
// and the bind pose the clips are authored against.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class Transform;

enum class HumanBone {
  Hips,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftShoulder,
  RightShoulder,
  LeftUpperArm,
  RightUpperArm,
  LeftLowerArm,
  RightLowerArm,
  LeftHand,
  RightHand,
  LeftUpperLeg,
  RightUpperLeg,
  LeftLowerLeg,
  RightLowerLeg,
  LeftFoot,
  RightFoot,
  LeftToes,
  RightToes,
  Count
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);
inline constexpr int boneIndex(HumanBone b) { return static_cast<int>(b); }

// "Hips", "LeftUpperArm", ...
std::string_view humanBoneName(HumanBone b);
std::optional<HumanBone> humanBoneFromName(std::string_view name);

// The limb ends IK can pull.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kIKGoalCount = 4;

// An avatar: for each humanoid bone the path of its transform below the animated object
// ("Hips/Spine/Chest"), empty when the rig lacks the bone, and its bind pose.
// Bind rotations are local; model rotations are relative to the animated object.
struct Skeleton {
  struct Bone {
    std::string path;
    Vec3 bindPosition{0};
    Quat bindRotation{1, 0, 0, 0};
    Quat bindModelRotation{1, 0, 0, 0};
    Vec3 bindModelPosition{0};
  };
  std::array<Bone, kHumanBoneCount> bones;

  bool has(HumanBone b) const { return !bones[static_cast<size_t>(boneIndex(b))].path.empty(); }
  const Bone& bone(HumanBone b) const { return bones[static_cast<size_t>(boneIndex(b))]; }

  // Records the bone map from transforms under root, with their current local poses as the bind
  // pose. Bones left null are absent.
  static Skeleton capture(const Transform& root, const std::array<Transform*, kHumanBoneCount>& map);
};

}  // namespace engine
