#include "content/character/PlayerCharacter.h"

#include "content/character/PunchEffect.h"
#include "content/humanoid/HumanoidControllers.h"
#include "content/humanoid/HumanoidMeshes.h"
#include "content/humanoid/HumanoidRagdoll.h"
#include "content/humanoid/HumanoidRig.h"
#include "content/sounds/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/character/AdvancedRagdollController.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/WeaponAimRotationCenter.h"

namespace content {

using namespace engine;

namespace {

// The jump impulse is 200 x JumpForce = 500 N s, so v = 500 / m; the locomotion sinks the
// character 1 m/s in the air, so the jump peaks at (v - 1)^2 / 2g: about 1 m with this mass.
constexpr float kMass = 90;                    // kg
constexpr float kCapsuleRadius = 0.3f;         // m
constexpr float kCapsuleHeight = 1.8f;         // m, caps included
constexpr float kFeetFriction = 0.6f;          // against the ground's; takes ~5% off the set speeds
constexpr float kGroundBoxCentre = 0.2f;       // m above the feet
constexpr float kGroundBoxHalfHeight = 0.45f;  // m: from 0.25 below the feet to 0.65 above
constexpr float kTriggerRadius = 0.4f;         // m: reaches vehicle and pickup zones a little early
constexpr float kTriggerHeight = 1.9f;         // m
constexpr Vec3 kWeaponPivotAt{0, 1.35f, 0};    // m above the feet, at the chest

LayerMask maskOf(std::initializer_list<const char*> names) {
  LayerMask m = 0;
  for (const char* n : names)
    if (int layer = Layers::instance().nameToLayer(n); layer >= 0) m |= 1u << layer;
  return m;
}

// Footsteps per ground tag: the Hub's surfaces, with untagged ground sounding like concrete.
void addFootsteps(game::ThirdPersonController& c) {
  const std::pair<const char*, Surface> table[] = {
      {"street", Surface::Asphalt},    {"Dirt", Surface::Dirt}, {"Grass", Surface::Grass},
      {"Concrete", Surface::Concrete}, {"Wood", Surface::Wood}, {"Untagged", Surface::Concrete},
      {"Loop", Surface::Wood},  // the loop's track is planked
  };
  for (auto& [tag, surface] : table) {
    game::ThirdPersonController::FootstepAudios entry;
    entry.SurfaceTag = tag;
    for (auto& clip : sounds::footsteps(surface)) entry.AudioClips.push_back(clip);
    c.FootstepAudioClips.push_back(std::move(entry));
  }
}

void buildCharacter(SceneObject& root) {
  root.setName(kPlayerCharacterName);
  root.setTag("Player");
  if (int layer = Layers::instance().nameToLayer("Player"); layer >= 0) root.setLayer(layer);

  Humanoid h = buildHumanoid(root, HumanoidLook::player());
  h.animator->setController(characterController());
  attachShapeRenderers(root);
  // On "Ragdoll", which the capsule on "Player" never touches.
  RagdollSettings ragdoll;
  ragdoll.layer = Layers::instance().nameToLayer("Ragdoll");
  ragdoll.steadyLimbs = true;
  ragdoll.bounciness = 0.5f;
  buildHumanoidRagdoll(*h.animator, ragdoll);

  auto& body = root.addComponent<RigidBody>();
  body.mass = kMass;
  // Only code turns the character.
  body.constraints = kFreezeRotation;
  body.collisionDetectionMode = CollisionDetection::Continuous;

  auto& capsule = root.addComponent<CapsuleCollider>();
  capsule.radius = kCapsuleRadius;
  capsule.height = kCapsuleHeight;
  capsule.center = Vec3(0, kCapsuleHeight / 2, 0);
  // Locomotion sets the velocity while walking; what it leaves alone (the push of a punch, the run
  // carried out of a roll) the feet's friction brings to rest within about a metre.
  capsule.friction = kFeetFriction;

  auto& trigger = root.addComponent<CapsuleCollider>();
  trigger.isTrigger = true;
  trigger.radius = kTriggerRadius;
  trigger.height = kTriggerHeight;
  trigger.center = Vec3(0, kTriggerHeight / 2, 0);

  auto& audio = root.addComponent<AudioSource>();
  audio.playOnAwake = false;

  SceneObject& pivot = root.scene().createObject("WeaponPivot", &root.transform());
  pivot.transform().setLocalPosition(kWeaponPivotAt);
  pivot.addComponent<game::WeaponAimRotationCenter>();

  auto& c = root.addComponent<game::ThirdPersonController>();
  c.PivotWeapons = &pivot;
  // The player punches when unarmed; on mobile the shoot button then stays for it.
  c.EnabledPunchAttacks = true;
  c.PunchCollisionParticle = punchEffectPrefab();
  c.WhatIsGround = maskOf({"Default", "Terrain", "Walls", "Vehicle Mesh Collider"});
  // The ground box reaches a stair riser below the feet (so going down stairs stays on the
  // ground) and not much more, so a jump leaves the ground and a landing is seen when it happens.
  c.GroundCheckHeighOfsset = kGroundBoxCentre;
  c.GroundCheckSize = kGroundBoxHalfHeight;
  c.CrosshairHitMask = maskOf({"Default", "Terrain", "Walls", "Vehicle", "Vehicle Mesh Collider", "Ragdoll"});
  addFootsteps(c);
  // Death throws the body down as a ragdoll in slow motion; G does it on foot at any time.
  c.RagdollWhenDie = true;
  c.SlowmotionWhenDie = true;
  root.addComponent<game::AdvancedRagdollController>().RagdollWhenPressKeyG = true;
}

}  // namespace

Prefab playerCharacterPrefab() { return Prefab{"PlayerCharacter", buildCharacter}; }

SceneObject& addPlayerCharacter(Scene& scene, Vec3 position, Quat rotation) {
  return scene.instantiate(playerCharacterPrefab(), position, rotation);
}

SceneObject& addPlayerCharacter(Scene& scene) {
  // Come from another scene, the player steps out where its way in arrives.
  const std::string& from = scene.runtime().previousSceneName();
  SceneObject* spawn = nullptr;
  if (!from.empty() && from != scene.name()) spawn = scene.find(std::string(kSpawnPointName) + " " + from);
  if (!spawn) spawn = scene.find(kSpawnPointName);
  if (spawn) return addPlayerCharacter(scene, spawn->transform().position(), spawn->transform().rotation());
  return addPlayerCharacter(scene, Vec3(0), Quat(1, 0, 0, 0));
}

}  // namespace content
