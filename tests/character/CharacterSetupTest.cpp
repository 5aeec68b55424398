/*
 * Checks what a third-person character holds once its set-up has run: default values, found
 * references, the chosen spine bone, hidden weapons and helper children. Each scene test describes
 * its scene in a callback to `build`, which loads it and runs one frame, and then looks the
 * character up again and inspects its fields. Some tests use the full prefab, others a bare
 * character whose skeleton and components they can vary. The callbacks go on changing the
 * character after its controller is added, so the tests depend on set-up running only after the
 * callback has returned.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "content/humanoid/HumanoidRig.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/character/AdvancedRagdollController.h"
#include "game/character/KorvFootPlacement.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/CamPivotController.h"
#include "game/character/pending/Weapon.h"
#include "game/character/pending/WeaponAimRotationCenter.h"
#include "game/input/GameManagerAndUI.h"

using namespace engine;
using game::ThirdPersonController;

namespace {

constexpr double kDt = 1.0 / 60;

// A humanoid character without the prefab's extras, its skeleton missing the bones asked.
ThirdPersonController& bareCharacter(Scene& s, const std::vector<HumanBone>& missing) {
  SceneObject& o = s.createObject("Bare");
  auto bones = content::buildHumanoidBones(o);
  // Only the entry in the bone table is cleared; the bone's object stays in the hierarchy. This
  // has to come before the capture below, which builds the avatar from the table.
  for (HumanBone b : missing) bones[static_cast<size_t>(boneIndex(b))] = nullptr;
  auto& anim = o.addComponent<Animator>();
  anim.setAvatar(std::make_shared<Skeleton>(Skeleton::capture(o.transform(), bones)));
  o.addComponent<RigidBody>();
  o.addComponent<CapsuleCollider>();
  SceneObject& pivot = s.createObject("Pivot", &o.transform());
  pivot.addComponent<game::WeaponAimRotationCenter>();
  auto& c = o.addComponent<ThirdPersonController>();
  // Assigned after the component is added, as are the weapons and the preset spine in the tests
  // below; set-up still has to see them.
  c.PivotWeapons = &pivot;
  return c;
}

}  // namespace

class CharacterSetupTest : public ::testing::Test {
 protected:
  Runtime rt{RuntimeOptions::quiet()};
  template <class F>
  void build(F&& f) {
    rt.loadSceneNow("character", f);
    // One frame lets set-up finish before the test reads any field.
    rt.frame(kDt);
  }
  ThirdPersonController& player() {
    // Both the lookup and the component are dereferenced unchecked, so the callback given to
    // `build` must have added the prefab character.
    return *rt.scene().findIncludingInactive(content::kPlayerCharacterName)->getComponent<ThirdPersonController>();
  }
};

TEST_F(CharacterSetupTest, DefaultsAreTheDesignersStartingValues) {
  // Built on its own, outside a scene, so these are the plain initial values, before set-up could
  // change any of them.
  ThirdPersonController c;
  EXPECT_EQ(c.Speed, 3);
  EXPECT_EQ(c.RotationSpeed, 3);
  EXPECT_EQ(c.JumpForce, 2.5f);
  EXPECT_EQ(c.AirInfluenceControll, 0.5f);
  EXPECT_EQ(c.FootstepHeight, 0.55f);
  EXPECT_EQ(c.ForwardStepOffset, 0.3f);
  EXPECT_EQ(c.StepHeight, 0.05f);
  EXPECT_EQ(c.MaxFootstepTime, 0.45f);
  EXPECT_EQ(c.GroundCheckRadious, 0.1f);
  EXPECT_EQ(c.GroundCheckSize, 1);
  EXPECT_EQ(c.WeaponID, -1);
  EXPECT_EQ(c.Health, 100);
  EXPECT_TRUE(c.IsGrounded && c.InverseKinematics && c.CurvedMovement && c.BodyInclination && c.RootMotionRotation &&
              c.EnableStepCorrection);
  EXPECT_FALSE(c.IsDead || c.IsArmed || c.RootMotion || c.EnabledPunchAttacks || c.RagdollWhenDie);
  EXPECT_TRUE(c.FootstepAudioClips.empty());
  // The list is empty but has room reserved for four clips; the same holds for the nested footstep
  // type below.
  EXPECT_GE(c.FootstepAudioClips.capacity(), 4u);
  EXPECT_GE(ThirdPersonController::FootstepAudios().AudioClips.capacity(), 4u);
  EXPECT_EQ(static_cast<int>(ThirdPersonController::Forward), 0);
  EXPECT_EQ(static_cast<int>(ThirdPersonController::Backward), 1);
}

TEST_F(CharacterSetupTest, SetUpFindsItsReferences) {
  build([](Scene& s) {
    s.createObject("Cam").addComponent<Camera>();
    content::addOnFootHud(s, false);
    content::addPlayerCharacter(s);
  });
  ThirdPersonController& p = player();
  EXPECT_EQ(p.Game.get(), rt.scene().findObjectOfType<game::GameManagerAndUI>());
  EXPECT_EQ(p.anim.get(), p.getComponent<Animator>());
  EXPECT_EQ(p.rb.get(), p.getComponent<RigidBody>());
  EXPECT_EQ(p.AudioS.get(), p.getComponent<AudioSource>());
  EXPECT_EQ(p.MyCamera.get(), rt.scene().find("Cam")->getComponent<Camera>());
  ASSERT_TRUE(p.WeaponPositions);
  // The weapon positions component must be the one sitting on the weapon pivot object itself.
  EXPECT_EQ(&p.WeaponPositions->object(), p.PivotWeapons.get());
  EXPECT_FALSE(p.MyPivotCamera);
  EXPECT_EQ(p.advancedRagdollController.get(), p.getComponent<game::AdvancedRagdollController>());
  // The prefab comes without foot placement, and the reference then stays empty; a later test
  // covers a character that has it.
  EXPECT_FALSE(p.FootPlacerIK);
  LayerMask expected = 0;
  // Each layer name gives an index, and the mask has that bit set. Comparing the whole mask means
  // an extra layer fails the test as much as a missing one.
  for (const char* n : {"Default", "Terrain", "Vehicle Mesh Collider", "Walls", "Weapon"})
    expected |= 1u << Layers::instance().nameToLayer(n);
  EXPECT_EQ(p.WeaponLayer, expected);
  EXPECT_EQ(p.object().tag(), "Player");
  // The HUD manager takes the character as its player.
  EXPECT_EQ(p.Game->PlayerCharacter.get(), &p);
}

TEST_F(CharacterSetupTest, SpineIsKeptOrFallsBackFromUpperChestToChest) {
  // The rows cover the first choice, the fallback, no candidate left, and a spine assigned
  // beforehand. With both chest bones missing the result is null; no further bone is tried.
  struct Case {
    std::vector<HumanBone> missing;
    bool preset;
    const char* expected;  // bone object name, or null for none
  } cases[] = {
      {{}, false, "UpperChest"},
      {{HumanBone::UpperChest}, false, "Chest"},
      {{HumanBone::UpperChest, HumanBone::Chest}, false, nullptr},
      {{}, true, "Neck"},
  };
  for (const Case& c : cases) {
    // Every row loads a scene of its own, so the lookup by name below finds the character of this
    // row.
    build([&](Scene& s) {
      ThirdPersonController& t = bareCharacter(s, c.missing);
      // The neck is not one of the fallback bones, so finding it afterwards proves that the preset
      // was kept and not chosen anew.
      if (c.preset) t.HumanoidSpine = &s.findIncludingInactive("Neck")->transform();
    });
    auto* t = rt.scene().find("Bare")->getComponent<ThirdPersonController>();
    if (c.expected) {
      ASSERT_TRUE(t->HumanoidSpine) << c.expected;
      EXPECT_EQ(t->HumanoidSpine->object().name(), c.expected);
    } else {
      EXPECT_FALSE(t->HumanoidSpine);
    }
  }
}

TEST_F(CharacterSetupTest, CarriedWeaponsStartHiddenOnLayerZeroWithoutColliders) {
  const int weaponLayer = Layers::instance().nameToLayer("Weapon");
  build([&](Scene& s) {
    ThirdPersonController& c = bareCharacter(s, {});
    for (const char* n : {"Pistol", "Rifle"}) {
      SceneObject& w = s.createObject(n, &c.PivotWeapons->transform());
      // Starts on the weapon layer so that the later check for layer 0 shows a real change.
      w.setLayer(weaponLayer);
      w.addComponent<BoxCollider>();
      c.Weapons.emplace_back(&w.addComponent<game::Weapon>());
    }
    c.Weapons.emplace_back(nullptr);  // an empty slot is skipped
    // Set-up must clear a weapon already marked as in use: the reference ends up null and the
    // index goes from 1 back to -1.
    c.WeaponInUse = c.Weapons[0];
    c.WeaponID = 1;
  });
  auto* c = rt.scene().find("Bare")->getComponent<ThirdPersonController>();
  for (const char* n : {"Pistol", "Rifle"}) {
    // The weapons are inactive by now, so the lookup has to include inactive objects.
    SceneObject& w = *rt.scene().findIncludingInactive(n);
    EXPECT_FALSE(w.activeSelf()) << n;
    EXPECT_EQ(w.layer(), 0) << n;
    EXPECT_FALSE(w.getComponent<BoxCollider>()->enabled()) << n;
  }
  EXPECT_FALSE(c->WeaponInUse);
  EXPECT_EQ(c->WeaponID, -1);
}

TEST_F(CharacterSetupTest, AuxiliaryChildrenSitAtTheCharacter) {
  const Vec3 at(3, 0.5f, -2);
  build([&](Scene& s) {
    s.createObject(content::kSpawnPointName).transform().setPosition(at);
    content::addPlayerCharacter(s);
  });
  ThirdPersonController& p = player();
  // Pairs the expected object name with a pointer to the controller field that should refer to it,
  // so one loop can check all three.
  struct Child {
    const char* name;
    Handle<Transform> ThirdPersonController::*field;
  } children[] = {
      {"Direction Transform", &ThirdPersonController::DirectionTransform},
      {"Left Hand IK Target", &ThirdPersonController::IKPositionLeftHand},
      {"Right Hand IK Target", &ThirdPersonController::IKPositionRightHand},
  };
  for (const Child& c : children) {
    Transform* t = (p.*c.field).get();
    ASSERT_TRUE(t) << c.name;
    EXPECT_EQ(t->object().name(), c.name);
    EXPECT_EQ(t->parent(), &p.transform());
    // Measured against the character's current position, not the spawn point, as the body may have
    // moved slightly during the first frame.
    EXPECT_LT(glm::length(t->position() - p.transform().position()), 1e-5f) << c.name;
  }
  // The wider tolerance leaves room for that first frame of physics, with no ground in this scene
  // to hold the body.
  EXPECT_LT(glm::length(p.transform().position() - at), 0.05f);
  // Made in that order, after every bone and part of the prefab.
  auto kids = p.transform().children();
  // Stops the test here if there are too few children; the unsigned subtractions below would
  // otherwise wrap round to a huge index.
  ASSERT_GE(kids.size(), 3u);
  EXPECT_EQ(kids[kids.size() - 3]->object().name(), "Direction Transform");
  EXPECT_EQ(kids[kids.size() - 2]->object().name(), "Left Hand IK Target");
  EXPECT_EQ(kids[kids.size() - 1]->object().name(), "Right Hand IK Target");
}

TEST_F(CharacterSetupTest, EmptyWeaponsArrayLeavesTheCharacterUnarmed) {
  build([](Scene& s) { content::addPlayerCharacter(s); });
  ThirdPersonController& p = player();
  EXPECT_TRUE(p.Weapons.empty());
  // Half a second of frames, so that the regular updates, and not just set-up, are shown to cope
  // with an empty list.
  for (int i = 0; i < 30; ++i) rt.frame(kDt);
  EXPECT_FALSE(p.IsArmed);
  EXPECT_FALSE(p.WeaponInUse);
  EXPECT_EQ(p.WeaponID, -1);
  // The run must also be silent: not one line logged.
  EXPECT_EQ(rt.log().lines().size(), 0u);
}

TEST_F(CharacterSetupTest, OptionalComponentsAreTakenWhenPresent) {
  build([](Scene& s) {
    ThirdPersonController& c = bareCharacter(s, {});
    // Both components are added after the controller, so the order in which they are attached must
    // not matter.
    c.object().addComponent<game::AdvancedRagdollController>();
    c.object().addComponent<game::KorvFootPlacement>();
  });
  auto* c = rt.scene().find("Bare")->getComponent<ThirdPersonController>();
  EXPECT_EQ(c->advancedRagdollController.get(), c->getComponent<game::AdvancedRagdollController>());
  EXPECT_EQ(c->FootPlacerIK.get(), c->getComponent<game::KorvFootPlacement>());
}

TEST_F(CharacterSetupTest, PrefabBodyTurnsOnlyByCodeAndRestsOnTheGround) {
  build([](Scene& s) {
    SceneObject& ground = s.createObject("Ground");
    // The box is 1 high and centred at -0.5, which puts its top face at height 0, where the
    // character should come to rest.
    ground.transform().setPosition(Vec3(0, -0.5f, 0));
    ground.addComponent<BoxCollider>().size = Vec3(20, 1, 20);
    content::addPlayerCharacter(s);
  });
  ThirdPersonController& p = player();
  // Masked and compared with the full value because a body with only one axis frozen would still
  // give a non-zero result.
  EXPECT_EQ(p.rb->constraints & kFreezeRotation, kFreezeRotation);
  // One second for the body to settle before its height is checked.
  for (int i = 0; i < 60; ++i) rt.frame(kDt);
  // The jump itself, with the locomotion's sink in the air, is tuned in the on-foot tests.
  EXPECT_NEAR(p.transform().position().y, 0, 0.05f);
}
