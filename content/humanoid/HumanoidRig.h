#pragma once
// The game's humanoid: a bone hierarchy about 1.8 m tall (hips 1 m up, T-pose bind with every
// bone unrotated, facing +z) and a figure of simple shapes on the bones. The rider, the
// passenger and the player on foot share it with different colours.

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/SceneObject.h"

namespace content {

struct HumanoidLook {
  engine::Color skin{0.87f, 0.68f, 0.54f};
  engine::Color hair{0.16f, 0.11f, 0.08f};
  engine::Color shirt{0.20f, 0.38f, 0.70f};
  engine::Color trousers{0.18f, 0.18f, 0.22f};
  engine::Color shoes{0.10f, 0.09f, 0.08f};
  bool helmet = false;  // a rounder, shirt-coloured head cover instead of hair

  static HumanoidLook player() { return {}; }
  static HumanoidLook rider();
  static HumanoidLook passenger();
};

enum class ShapePrimitive { Box = 0, Capsule = 1, Sphere = 2 };

// What a renderer draws for one bone: the shape object sits at the shape's centre and turned so
// that a capsule's axis is its local y. Size: box full extents; capsule (radius, length with
// both caps, radius);
// sphere (radius, radius, radius). Metres.
class BoneShape : public engine::Component {
 public:
  ShapePrimitive primitive = ShapePrimitive::Box;
  engine::Vec3 size{0.1f};
  engine::Color color = engine::Color::white();
  engine::HumanBone bone = engine::HumanBone::Hips;

  static void describe(engine::Describer<BoneShape>& d);
};

struct Humanoid {
  engine::Animator* animator = nullptr;
  std::shared_ptr<const engine::Skeleton> skeleton;
};

// Builds the bones under root (the character's own object), the shapes on them, and an
// animator on root with the skeleton; the caller gives it a controller.
Humanoid buildHumanoid(engine::SceneObject& root, const HumanoidLook& look = {});

// The rig without shapes or animator, for tests and tools; returns the bone map.
std::array<engine::Transform*, engine::kHumanBoneCount> buildHumanoidBones(engine::SceneObject& root);

}  // namespace content
