/*
 * Converts between humanoid bones and their names, and records a rig's bind pose. Both name
 * lookups share one table indexed by the HumanBone value. The capture step takes its transforms in
 * that same order and stores each one's path, local pose and pose relative to the root.
 */
#include "engine/animation/Skeleton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// The order must match HumanBone, since an index here is cast straight to the enum and back.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",         "Spine",         "Chest",        "UpperChest",    "Neck",         "Head",
    "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm",
    "LeftHand",     "RightHand",     "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
    "LeftFoot",     "RightFoot",     "LeftToes",     "RightToes"};

std::string pathBelow(const Transform& root, const Transform& t) {
  std::string path;
  // Walks up the parents, putting each name in front, and stops before root. Root itself gives an
  // empty path, which Skeleton::has reads as a missing bone.
  for (const Transform* p = &t; p && p != &root; p = p->parent())
    path = path.empty() ? p->object().name() : p->object().name() + "/" + path;
  return path;
}
}  // namespace

std::string_view humanBoneName(HumanBone b) {
  int i = boneIndex(b);
  return i >= 0 && i < kHumanBoneCount ? kNames[static_cast<size_t>(i)] : std::string_view("None");
}

std::optional<HumanBone> humanBoneFromName(std::string_view name) {
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<HumanBone>(i);
  return std::nullopt;
}

Skeleton Skeleton::capture(const Transform& root, const std::array<Transform*, kHumanBoneCount>& map) {
  Skeleton s;
  Mat4 rootInv = root.worldToLocal();
  Quat rootRotInv = inverse(root.rotation());
  for (size_t i = 0; i < map.size(); ++i) {
    Transform* t = map[i];
    if (!t) continue;
    Bone& b = s.bones[i];
    b.path = pathBelow(root, *t);
    b.bindPosition = t->localPosition();
    b.bindRotation = t->localRotation();
    b.bindModelRotation = normalized(rootRotInv * t->rotation());
    b.bindModelPosition = Vec3(rootInv * Vec4(t->position(), 1));
  }
  return s;
}

}  // namespace engine
