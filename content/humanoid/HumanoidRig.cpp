/*
 * Turns two constant tables, one of bones and one of shapes, into a figure in the scene. Bones are
 * created first, because each shape is then hung on its bone through a map indexed by bone; the
 * skeleton is captured from that same map and handed to the animator. The shapes carry only
 * primitive, size, colour and bone, and attachShapeRenderers later turns them into meshes.
 * HumanoidLook affects only colours and the choice between hair and helmet, so the bones are the
 * same for each look.
 */
#include "content/humanoid/HumanoidRig.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace content {

using engine::Color;
using engine::HumanBone;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

// Bind pose: each bone's position relative to its parent, metres.
struct BoneDef {
  HumanBone bone;
  HumanBone parent;  // Hips for the hips themselves (attached to the root)
  // Bones are unrotated in the bind pose, so these offsets simply add up along the chain: the head
  // joint is at 1.0 + 0.10 + 0.15 + 0.13 + 0.14 + 0.10 = 1.62.
  Vec3 local;
};

// Chosen with the leg lengths so the soles meet the root's ground: 1.0 - 0.05 - 0.44 - 0.42 puts
// the ankle at 0.09, and the foot box reaches 0.05 + 0.04 below it. Changing a leg length means
// changing this too.
constexpr float kHipsHeight = 1.0f;
// The limb lengths set both the next joint's offset and the drawn capsule, so the two stay
// matched. The ragdoll's part table has its own literal sizes and has to be adjusted by hand.
constexpr float kUpperArm = 0.28f;
constexpr float kLowerArm = 0.26f;
constexpr float kUpperLeg = 0.44f;
constexpr float kLowerLeg = 0.42f;

// Parents must come before their children: buildHumanoidBones looks up the parent in the map while
// creating the child, and a row placed too early would find a null pointer.
const BoneDef kBones[] = {
    {HumanBone::Hips, HumanBone::Hips, {0, kHipsHeight, 0}},
    {HumanBone::Spine, HumanBone::Hips, {0, 0.10f, 0}},
    {HumanBone::Chest, HumanBone::Spine, {0, 0.15f, 0}},
    {HumanBone::UpperChest, HumanBone::Chest, {0, 0.13f, 0}},
    {HumanBone::Neck, HumanBone::UpperChest, {0, 0.14f, 0}},
    {HumanBone::Head, HumanBone::Neck, {0, 0.10f, 0}},
    {HumanBone::LeftShoulder, HumanBone::UpperChest, {-0.04f, 0.10f, 0}},
    {HumanBone::RightShoulder, HumanBone::UpperChest, {0.04f, 0.10f, 0}},
    {HumanBone::LeftUpperArm, HumanBone::LeftShoulder, {-0.14f, 0, 0}},
    {HumanBone::RightUpperArm, HumanBone::RightShoulder, {0.14f, 0, 0}},
    {HumanBone::LeftLowerArm, HumanBone::LeftUpperArm, {-kUpperArm, 0, 0}},
    {HumanBone::RightLowerArm, HumanBone::RightUpperArm, {kUpperArm, 0, 0}},
    {HumanBone::LeftHand, HumanBone::LeftLowerArm, {-kLowerArm, 0, 0}},
    {HumanBone::RightHand, HumanBone::RightLowerArm, {kLowerArm, 0, 0}},
    {HumanBone::LeftUpperLeg, HumanBone::Hips, {-0.09f, -0.05f, 0}},
    {HumanBone::RightUpperLeg, HumanBone::Hips, {0.09f, -0.05f, 0}},
    {HumanBone::LeftLowerLeg, HumanBone::LeftUpperLeg, {0, -kUpperLeg, 0}},
    {HumanBone::RightLowerLeg, HumanBone::RightUpperLeg, {0, -kUpperLeg, 0}},
    {HumanBone::LeftFoot, HumanBone::LeftLowerLeg, {0, -kLowerLeg, 0}},
    {HumanBone::RightFoot, HumanBone::RightLowerLeg, {0, -kLowerLeg, 0}},
    {HumanBone::LeftToes, HumanBone::LeftFoot, {0, -0.05f, 0.13f}},
    {HumanBone::RightToes, HumanBone::RightFoot, {0, -0.05f, 0.13f}},
};

// Selects a colour of the look. Hair has no row in kShapes, because the head cover is chosen when
// the figure is built.
enum class Part { Skin, Hair, Shirt, Trousers, Shoes };

struct ShapeDef {
  HumanBone bone;
  ShapePrimitive primitive;
  Vec3 size;
  Vec3 offset;        // centre in bone space
  // Zero leaves a capsule upright along y, as the neck and legs need.
  Vec3 axisEuler{0};  // turns the capsule's y axis along the limb
  Part part;
};

// One constant serves both arms, since a capsule looks the same from either end.
constexpr Vec3 kAlongX{0, 0, 90};  // capsule axis along the arm

// Each limb capsule is centred half its length from its joint, so it spans joint to joint: the
// upper arm, 0.28 long and centred at 0.14, runs from shoulder to elbow. Each bone named here
// needs a row in kBones, because buildHumanoid dereferences its map entry unchecked.
const ShapeDef kShapes[] = {
    {HumanBone::Hips, ShapePrimitive::Box, {0.30f, 0.16f, 0.18f}, {0, 0, 0}, {}, Part::Trousers},
    {HumanBone::Spine, ShapePrimitive::Box, {0.28f, 0.16f, 0.17f}, {0, 0.07f, 0}, {}, Part::Shirt},
    {HumanBone::Chest, ShapePrimitive::Box, {0.32f, 0.15f, 0.19f}, {0, 0.07f, 0}, {}, Part::Shirt},
    {HumanBone::UpperChest, ShapePrimitive::Box, {0.36f, 0.15f, 0.20f}, {0, 0.07f, 0}, {}, Part::Shirt},
    {HumanBone::Neck, ShapePrimitive::Capsule, {0.05f, 0.12f, 0.05f}, {0, 0.05f, 0}, {}, Part::Skin},
    {HumanBone::Head, ShapePrimitive::Sphere, {0.11f, 0.11f, 0.11f}, {0, 0.10f, 0.01f}, {}, Part::Skin},
    {HumanBone::LeftUpperArm,
     ShapePrimitive::Capsule,
     {0.05f, kUpperArm, 0.05f},
     {-kUpperArm / 2, 0, 0},
     kAlongX,
     Part::Shirt},
    {HumanBone::RightUpperArm,
     ShapePrimitive::Capsule,
     {0.05f, kUpperArm, 0.05f},
     {kUpperArm / 2, 0, 0},
     kAlongX,
     Part::Shirt},
    {HumanBone::LeftLowerArm,
     ShapePrimitive::Capsule,
     {0.04f, kLowerArm, 0.04f},
     {-kLowerArm / 2, 0, 0},
     kAlongX,
     Part::Skin},
    {HumanBone::RightLowerArm,
     ShapePrimitive::Capsule,
     {0.04f, kLowerArm, 0.04f},
     {kLowerArm / 2, 0, 0},
     kAlongX,
     Part::Skin},
    {HumanBone::LeftHand, ShapePrimitive::Box, {0.09f, 0.03f, 0.07f}, {-0.05f, 0, 0}, {}, Part::Skin},
    {HumanBone::RightHand, ShapePrimitive::Box, {0.09f, 0.03f, 0.07f}, {0.05f, 0, 0}, {}, Part::Skin},
    {HumanBone::LeftUpperLeg,
     ShapePrimitive::Capsule,
     {0.075f, kUpperLeg, 0.075f},
     {0, -kUpperLeg / 2, 0},
     {},
     Part::Trousers},
    {HumanBone::RightUpperLeg,
     ShapePrimitive::Capsule,
     {0.075f, kUpperLeg, 0.075f},
     {0, -kUpperLeg / 2, 0},
     {},
     Part::Trousers},
    {HumanBone::LeftLowerLeg,
     ShapePrimitive::Capsule,
     {0.055f, kLowerLeg, 0.055f},
     {0, -kLowerLeg / 2, 0},
     {},
     Part::Trousers},
    {HumanBone::RightLowerLeg,
     ShapePrimitive::Capsule,
     {0.055f, kLowerLeg, 0.055f},
     {0, -kLowerLeg / 2, 0},
     {},
     Part::Trousers},
    {HumanBone::LeftFoot, ShapePrimitive::Box, {0.10f, 0.08f, 0.16f}, {0, -0.05f, 0.04f}, {}, Part::Shoes},
    {HumanBone::RightFoot, ShapePrimitive::Box, {0.10f, 0.08f, 0.16f}, {0, -0.05f, 0.04f}, {}, Part::Shoes},
    {HumanBone::LeftToes, ShapePrimitive::Box, {0.10f, 0.05f, 0.07f}, {0, -0.01f, 0.03f}, {}, Part::Shoes},
    {HumanBone::RightToes, ShapePrimitive::Box, {0.10f, 0.05f, 0.07f}, {0, -0.01f, 0.03f}, {}, Part::Shoes},
};

Color colorOf(const HumanoidLook& look, Part p) {
  switch (p) {
    case Part::Skin:
      return look.skin;
    case Part::Hair:
      return look.hair;
    case Part::Shirt:
      return look.shirt;
    case Part::Trousers:
      return look.trousers;
    case Part::Shoes:
      return look.shoes;
  }
  // Reached only by a value outside the enumerators.
  return look.skin;
}

// Puts the shape on a child object of its own instead of on the bone. The bone thus stays
// unrotated for the bind pose, and the scale that attachShapeRenderers sets on the shape does not
// stretch the bones further down. The suffix tells the two shapes on the head apart by name.
void addShape(engine::Scene& scene, Transform& bone, const ShapeDef& s, Color color, const char* suffix = " Shape") {
  engine::SceneObject& o = scene.createObject(std::string(engine::humanBoneName(s.bone)) + suffix, &bone);
  o.transform().setLocalPosition(s.offset);
  o.transform().setLocalRotation(engine::euler(s.axisEuler));
  auto& shape = o.addComponent<BoneShape>();
  shape.primitive = s.primitive;
  shape.size = s.size;
  shape.color = color;
  shape.bone = s.bone;
}

}  // namespace

// Starts from the default look and changes only what differs. The helmet takes the shirt colour,
// and the hair colour goes unused.
HumanoidLook HumanoidLook::rider() {
  HumanoidLook l;
  l.shirt = {0.75f, 0.12f, 0.10f};
  l.trousers = {0.12f, 0.12f, 0.14f};
  l.helmet = true;
  return l;
}

HumanoidLook HumanoidLook::passenger() {
  HumanoidLook l;
  l.skin = {0.78f, 0.58f, 0.44f};
  l.shirt = {0.92f, 0.78f, 0.22f};
  l.trousers = {0.25f, 0.30f, 0.45f};
  l.helmet = true;
  return l;
}

// Registers the fields by name with the engine; a field added to BoneShape also needs a line here
// to be described.
void BoneShape::describe(engine::Describer<BoneShape>& d) {
  d.field("primitive", &BoneShape::primitive);
  d.field("size", &BoneShape::size);
  d.field("color", &BoneShape::color);
  d.field("bone", &BoneShape::bone);
}

// Creates one object per kBones row and returns the transforms indexed by boneIndex. Entries of
// bones without a row stay null, so callers must check any bone the table lacks. The pointers
// refer to scene objects and own nothing.
std::array<Transform*, engine::kHumanBoneCount> buildHumanoidBones(engine::SceneObject& root) {
  std::array<Transform*, engine::kHumanBoneCount> map{};
  engine::Scene& scene = root.scene();
  for (const BoneDef& b : kBones) {
    // The hips row names itself as parent, and its map entry is still null at this point, so the
    // root is used instead.
    Transform* parent =
        b.bone == HumanBone::Hips ? &root.transform() : map[static_cast<size_t>(engine::boneIndex(b.parent))];
    engine::SceneObject& o = scene.createObject(std::string(engine::humanBoneName(b.bone)), parent);
    // Only the position is set; the untouched rotation is what keeps the bind pose unrotated.
    o.transform().setLocalPosition(b.local);
    map[static_cast<size_t>(engine::boneIndex(b.bone))] = &o.transform();
  }
  return map;
}

// Meant to run once per root, since each call adds another set of bones and another animator.
Humanoid buildHumanoid(engine::SceneObject& root, const HumanoidLook& look) {
  auto map = buildHumanoidBones(root);
  engine::Scene& scene = root.scene();
  for (const ShapeDef& s : kShapes)
    addShape(scene, *map[static_cast<size_t>(engine::boneIndex(s.bone))], s, colorOf(look, s.part));
  // Hair or a helmet over the head sphere.
  Transform& head = *map[static_cast<size_t>(engine::boneIndex(HumanBone::Head))];
  // Both covers sit higher and further back than the head sphere. The head reaches z = 0.01 + 0.11
  // = 0.12 in front, the hair only -0.014 + 0.114 = 0.10, so the face stays visible; behind, the
  // hair reaches -0.128 against the head's -0.10. The colour is passed directly, so the part in
  // these rows does not choose it.
  if (look.helmet)
    addShape(scene, head,
             {HumanBone::Head, ShapePrimitive::Sphere, {0.125f, 0.125f, 0.125f}, {0, 0.12f, -0.005f}, {}, Part::Shirt},
             look.shirt, " Helmet");
  else
    addShape(scene, head,
             {HumanBone::Head, ShapePrimitive::Sphere, {0.114f, 0.114f, 0.114f}, {0, 0.118f, -0.014f}, {}, Part::Hair},
             look.hair, " Hair");

  Humanoid h;
  // Captured while the bones still stand in their bind pose, so nothing may pose them earlier.
  h.skeleton = std::make_shared<engine::Skeleton>(engine::Skeleton::capture(root.transform(), map));
  // The returned animator pointer does not own the component, which belongs to root.
  h.animator = &root.addComponent<engine::Animator>();
  h.animator->setAvatar(h.skeleton);
  return h;
}

}  // namespace content
