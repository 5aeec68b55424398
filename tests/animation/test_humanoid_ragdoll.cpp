// The humanoid's ragdoll on the physics world: kinematic while animated, a limp body that holds
// together and comes to rest on the ground once dynamic.

#include <gtest/gtest.h>

#include <cmath>

#include "content/humanoid/HumanoidControllers.h"
#include "content/humanoid/HumanoidRagdoll.h"
#include "content/humanoid/HumanoidRig.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

struct RagdollScene {
  Runtime rt;
  SceneObject* root = nullptr;
  Animator* animator = nullptr;
  explicit RagdollScene(content::RagdollSettings settings = {}) {
    rt.loadSceneNow("t", [&](Scene& s) {
      SceneObject& ground = s.createObject("Ground");
      ground.transform().setPosition({0, -0.5f, 0});
      ground.addComponent<BoxCollider>().size = {20, 1, 20};
      root = &s.createObject("Figure");
      animator = content::buildHumanoid(*root).animator;
      animator->setController(content::characterController());
      content::buildHumanoidRagdoll(*animator, settings);
    });
  }
  std::vector<RigidBody*> bodies() { return root->getComponentsInChildren<RigidBody>(); }
  Transform& bone(HumanBone b) { return *animator->getBoneTransform(b); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(1.0 / 60);
  }
  // Thrown forward as by a hit, the way a ragdoll inherits the character's velocity.
  void throwForward() {
    for (RigidBody* b : bodies()) b->setVelocity({0, 0.5f, 2.5f});
  }
  // Fallen, in one piece, at rest on the ground.
  void expectLyingInOnePiece() {
    EXPECT_LT(bone(HumanBone::Hips).position().y, 0.4f);
    for (RigidBody* b : bodies()) {
      Vec3 p = b->transform().position();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << b->name();
      EXPECT_GT(p.y, -0.05f) << b->name();
      EXPECT_LT(length(b->velocity()), 0.3f) << b->name();
    }
    struct Link {
      HumanBone child, parent;
      float length;  // bind distance, metres
    };
    const Link links[] = {{HumanBone::LeftLowerLeg, HumanBone::LeftUpperLeg, 0.44f},
                          {HumanBone::RightLowerArm, HumanBone::RightUpperArm, 0.28f},
                          {HumanBone::Head, HumanBone::Neck, 0.10f}};
    for (const Link& l : links)
      EXPECT_NEAR(distance(bone(l.child).position(), bone(l.parent).position()), l.length, 0.05f);
  }
};

}  // namespace

TEST(HumanoidRagdoll, BodiesJointsAndMassOnTheMajorBones) {
  RagdollScene r;
  auto bodies = r.bodies();
  EXPECT_EQ(bodies.size(), 11u);
  float mass = 0;
  for (RigidBody* b : bodies) {
    mass += b->mass;
    EXPECT_TRUE(b->isKinematic);
  }
  EXPECT_NEAR(mass, 70, 0.01f);
  EXPECT_EQ(r.root->getComponentsInChildren<ConeTwistJoint>().size(), 10u);
  EXPECT_EQ(r.bone(HumanBone::LeftUpperLeg).object().getComponent<ConeTwistJoint>()->connectedBody.get(),
            r.bone(HumanBone::Hips).object().getComponent<RigidBody>());
  // The chest hangs from the hips although the spine between them has no body.
  EXPECT_EQ(r.bone(HumanBone::Chest).object().getComponent<ConeTwistJoint>()->connectedBody.get(),
            r.bone(HumanBone::Hips).object().getComponent<RigidBody>());
}

TEST(HumanoidRagdoll, KinematicBodiesFollowTheAnimation) {
  RagdollScene r;
  r.animator->setFloat("velocity", 1);
  r.frames(40);
  for (RigidBody* b : r.bodies()) EXPECT_LT(distance(b->position(), b->transform().position()), 0.02f) << b->name();
}

TEST(HumanoidRagdoll, ALimpBodyHoldsTogetherAndRestsOnTheGround) {
  content::RagdollSettings limp;
  limp.startKinematic = false;
  RagdollScene r(limp);
  r.animator->setEnabled(false);
  r.throwForward();
  r.frames(300);
  r.expectLyingInOnePiece();
}

// Turning the kinematic bodies dynamic is how the game starts a ragdoll. Disabled while the
// physics world re-adds a body that turns dynamic before giving it its mass, which leaves it
// static in the simulation.
TEST(HumanoidRagdoll, AnimatedBodyGoesLimpWhenMadeDynamic) {
  RagdollScene r;
  r.frames(5);
  r.animator->setEnabled(false);
  for (RigidBody* b : r.bodies()) b->isKinematic = false;
  r.throwForward();
  r.frames(300);
  r.expectLyingInOnePiece();
}
