#include "content/humanoid/HumanoidRagdoll.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace content {

using engine::HumanBone;
using engine::Vec3;

namespace {

enum class Shape { Box, Sphere, CapsuleX, CapsuleY };

// One ragdoll part. Shapes and anchors are in the bone's space (T-pose bind, unrotated bones);
// the joint twists about `axis` and swings about `swingAxis` (limit 1) and across it (limit 2).
struct Part {
  HumanBone bone;
  float massShare;
  Shape shape;
  Vec3 size;    // box: full extents; sphere: (radius); capsule: (radius, length with caps)
  Vec3 center;  // of the shape
  Vec3 anchor;  // of the joint
  Vec3 axis, swingAxis;
  float twist, swing1, swing2;  // degrees
};

constexpr Vec3 kLeft{-1, 0, 0}, kRight{1, 0, 0}, kUp{0, 1, 0}, kDown{0, -1, 0}, kAcross{1, 0, 0};

// Listed parents first: each joint needs its parent's body, and bodies are simulated in order.
// clang-format off
const Part kParts[] = {
    {HumanBone::Hips, 0.16f, Shape::Box, {0.30f, 0.20f, 0.20f}, {0, 0.02f, 0}, {}, kUp, kAcross, 0, 0, 0},
    // The chest body bends at the spine, below it.
    {HumanBone::Chest, 0.22f, Shape::Box, {0.34f, 0.36f, 0.20f}, {0, 0.16f, 0}, {0, -0.15f, 0}, kUp, kAcross, 15, 25, 20},
    {HumanBone::Head, 0.08f, Shape::Sphere, {0.11f, 0, 0}, {0, 0.10f, 0.01f}, {0, -0.10f, 0}, kUp, kAcross, 40, 40, 30},
    {HumanBone::LeftUpperArm, 0.03f, Shape::CapsuleX, {0.05f, 0.28f, 0}, {-0.14f, 0, 0}, {}, kLeft, kUp, 30, 85, 85},
    {HumanBone::RightUpperArm, 0.03f, Shape::CapsuleX, {0.05f, 0.28f, 0}, {0.14f, 0, 0}, {}, kRight, kUp, 30, 85, 85},
    // Forearms carry the hands; elbows hinge about the up axis.
    {HumanBone::LeftLowerArm, 0.02f, Shape::CapsuleX, {0.04f, 0.34f, 0}, {-0.17f, 0, 0}, {}, kLeft, kUp, 10, 70, 5},
    {HumanBone::RightLowerArm, 0.02f, Shape::CapsuleX, {0.04f, 0.34f, 0}, {0.17f, 0, 0}, {}, kRight, kUp, 10, 70, 5},
    {HumanBone::LeftUpperLeg, 0.10f, Shape::CapsuleY, {0.075f, 0.44f, 0}, {0, -0.22f, 0}, {}, kDown, kAcross, 15, 80, 30},
    {HumanBone::RightUpperLeg, 0.10f, Shape::CapsuleY, {0.075f, 0.44f, 0}, {0, -0.22f, 0}, {}, kDown, kAcross, 15, 80, 30},
    // Shins carry the feet; knees hinge about the across axis.
    {HumanBone::LeftLowerLeg, 0.045f, Shape::CapsuleY, {0.055f, 0.50f, 0}, {0, -0.23f, 0}, {}, kDown, kAcross, 5, 70, 5},
    {HumanBone::RightLowerLeg, 0.045f, Shape::CapsuleY, {0.055f, 0.50f, 0}, {0, -0.23f, 0}, {}, kDown, kAcross, 5, 70, 5},
};
// clang-format on

void addCollider(engine::SceneObject& o, const Part& p) {
  switch (p.shape) {
    case Shape::Box: {
      auto& c = o.addComponent<engine::BoxCollider>();
      c.size = p.size;
      c.center = p.center;
      break;
    }
    case Shape::Sphere: {
      auto& c = o.addComponent<engine::SphereCollider>();
      c.radius = p.size.x;
      c.center = p.center;
      break;
    }
    case Shape::CapsuleX:
    case Shape::CapsuleY: {
      auto& c = o.addComponent<engine::CapsuleCollider>();
      c.radius = p.size.x;
      c.height = p.size.y;
      c.direction = p.shape == Shape::CapsuleX ? 0 : 1;
      c.center = p.center;
      break;
    }
  }
}

// A limb's moments about its bone's axes: a rod's about the two across its length, and about
// its length half of those. A thin capsule's own moment about its length is so small that the
// joint's twist limit makes it spin and shake instead of resting.
Vec3 limbInertia(const Part& p, float mass) {
  constexpr float kAlongShare = 0.5f;
  const float r = p.size.x, l = p.size.y;
  const float across = mass * (3 * r * r + l * l) / 12;
  const float along = across * kAlongShare;
  return p.shape == Shape::CapsuleX ? Vec3(along, across, across) : Vec3(across, along, across);
}

}  // namespace

void buildHumanoidRagdoll(engine::Animator& animator, const RagdollSettings& settings) {
  float shares = 0;
  for (const Part& p : kParts) shares += p.massShare;
  for (const Part& p : kParts) {
    engine::Transform* bone = animator.getBoneTransform(p.bone);
    if (!bone) continue;
    engine::SceneObject& o = bone->object();
    if (settings.layer >= 0) o.setLayer(settings.layer);
    auto& body = o.addComponent<engine::RigidBody>();
    body.mass = settings.totalMass * p.massShare / shares;
    body.isKinematic = settings.startKinematic;
    body.angularDrag = 0.5f;
    addCollider(o, p);
    o.getComponent<engine::Collider>()->bounciness = settings.bounciness;
    if (settings.steadyLimbs && (p.shape == Shape::CapsuleX || p.shape == Shape::CapsuleY))
      body.setInertiaTensor(limbInertia(p, body.mass));
    if (p.bone == HumanBone::Hips) continue;
    // The nearest body up the hierarchy holds this one.
    engine::RigidBody* parentBody = nullptr;
    for (engine::Transform* t = bone->parent(); t && !parentBody; t = t->parent())
      parentBody = t->object().getComponent<engine::RigidBody>();
    if (!parentBody) continue;
    auto& joint = o.addComponent<engine::ConeTwistJoint>();
    joint.connectedBody = parentBody;
    joint.anchor = p.anchor;
    joint.axis = p.axis;
    joint.swingAxis = p.swingAxis;
    joint.twistLimit = p.twist;
    joint.swingLimit1 = p.swing1;
    joint.swingLimit2 = p.swing2;
  }
}

}  // namespace content
