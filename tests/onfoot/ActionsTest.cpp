// The input step and the actions: jumping, crouching against running, rolling, suspended
// movement and punches, through the input facade and the character's animator.

#include "OnFootFixture.h"
#include "content/character/PunchEffect.h"
#include "engine/animation/Animator.h"
#include "game/character/pending/CamPivotController.h"
#include "game/vehicles/Vehicle.h"

namespace onfoot {

namespace {
// Index of the animator layer whose weight must drop to zero while movement is suspended.
constexpr int kArmedLayer = 1;
}

// Two flags differ only in case: IsJumping covers the short take-off state, while isJumping is the
// two-second lock that refuses another jump. The refused press comes about 1.3 s after take-off,
// when the character has already landed, so only the lock can be what stops it.
TEST_F(OnFootTest, SecondJumpWithinTwoSecondsOfTakeOffIsRefused) {
  ThirdPersonController& c = build();
  frames(10);
  const float groundY = c.transform().position().y;
  press("Jump");
  EXPECT_TRUE(c.IsJumping);
  EXPECT_TRUE(c.isJumping);
  EXPECT_GT(c.rb->velocity().y, 3);  // 500 N s on the prefab's 113 kg
  seconds(1.3);
  EXPECT_NEAR(c.transform().position().y, groundY, 0.02f);  // landed
  EXPECT_TRUE(c.IsGrounded);
  press("Jump");
  EXPECT_FALSE(c.IsJumping);
  EXPECT_NEAR(c.rb->velocity().y, 0, 0.2f);
  // Counting the presses, 1 + 78 + 1 + 42 frames have now run since take-off: 122 / 60 = 2.03 s.
  seconds(0.7);  // past the lock
  EXPECT_FALSE(c.isJumping);
  press("Jump");
  EXPECT_TRUE(c.IsJumping);
  EXPECT_GT(c.rb->velocity().y, 3);
}

// The lock is normally ended by a routine, and deactivating the object kills that routine. The
// flag is therefore still set on return, although 3.5 s have passed, and the controller has to
// clear it itself within two frames or the character could never jump again.
TEST_F(OnFootTest, JumpLockEndsEvenWhenTheCharacterWasAwayDuringIt) {
  ThirdPersonController& c = build();
  frames(10);
  press("Jump");
  seconds(0.5);
  c.object().setActive(false);  // boarding a motorbike in mid-air
  seconds(3);
  c.object().setActive(true);
  EXPECT_TRUE(c.isJumping);  // its routine died with the deactivation
  frames(2);
  EXPECT_FALSE(c.isJumping);
  // Leaves time to come down from the mid-air boarding before the next press.
  seconds(1);
  press("Jump");
  EXPECT_TRUE(c.IsJumping);
}

TEST_F(OnFootTest, NotGroundedForHalfASecondAfterTakeOffThoughTheBoxTouchesGround) {
  ThirdPersonController& c = build();
  // The class's own ground box, 1 m either side of the feet: it touches the ground all jump long.
  c.GroundCheckHeighOfsset = 0;
  c.GroundCheckSize = 1;
  frames(10);
  press("Jump");
  int touching = 0;
  // Runs 28 frames, up to 0.467 s, so it stops just short of the half second being tested.
  for (double t = kDt; t < 0.48; t += kDt) {
    frames(1);
    EXPECT_FALSE(c.IsGrounded) << t;
    EXPECT_TRUE(c.IsJumping) << t;
    const Vec3 centre = c.transform().position() + c.transform().up() * c.GroundCheckHeighOfsset;
    const Vec3 half(c.GroundCheckRadious, c.GroundCheckSize, c.GroundCheckRadious);
    touching += physics().overlapBox(centre, half, c.transform().rotation(), c.WhatIsGround).empty() ? 0 : 1;
  }
  // Guards the test's premise: the box has to overlap ground in most of the 28 frames, or the
  // ungrounded result would prove nothing about the take-off state.
  EXPECT_GT(touching, 20);
  seconds(0.1);
  EXPECT_FALSE(c.IsJumping);
  EXPECT_TRUE(c.IsGrounded);
  EXPECT_TRUE(c.anim->getBool("isgrounded"));
}

TEST_F(OnFootTest, ThePrefabsGroundBoxSeesTheJumpLeaveAndLand) {
  ThirdPersonController& c = build();
  frames(10);
  press("Jump");
  // A take-off at 4.4 m/s stays up for roughly 0.9 s, so this moment lies between the end of the
  // take-off state and the landing.
  seconds(0.55);  // past the take-off state, still in the air
  EXPECT_FALSE(c.IsJumping);
  EXPECT_GT(c.transform().position().y, 0.3f);
  EXPECT_FALSE(c.IsGrounded);
  seconds(1);
  EXPECT_TRUE(c.IsGrounded);
  EXPECT_NEAR(c.transform().position().y, 0, 0.02f);
}

TEST_F(OnFootTest, TheJumpPeaksAboutAMetreUpAtADesktopAndAPhonesFrameRate) {
  for (double dt : {1.0 / 60, 0.02}) {
    // build() reloads the scene, so the controller must be fetched anew for each frame rate.
    ThirdPersonController& c = build();
    for (int i = 0; i < 20; ++i) rt.frame(dt);
    const float ground = c.transform().position().y;
    float top = ground;
    hold("Jump", true);
    rt.frame(dt);
    hold("Jump", false);
    for (int i = 0; i < static_cast<int>(1.5 / dt); ++i) {
      rt.frame(dt);
      top = std::max(top, c.transform().position().y);
    }
    // The expected metre follows from the take-off speed: 500 / 113 = 4.4 m/s, and 4.4² / (2 *
    // 9.81) is about 1.0 m.
    EXPECT_NEAR(top - ground, 1.0f, 0.06f) << "frame time " << dt;
    EXPECT_NEAR(c.transform().position().y, ground, 0.02f) << "landed again";
  }
}

TEST_F(OnFootTest, RunningBeatsCrouching) {
  ThirdPersonController& c = build();
  press("Crouch");
  frames(2);
  EXPECT_TRUE(c.IsCrouched);
  EXPECT_TRUE(c.anim->getBool("crouched"));
  // Crouch is a toggle: the first press stays in force after its release, and this second one ends
  // it.
  press("Crouch");
  frames(2);
  EXPECT_FALSE(c.IsCrouched);

  hold("Run", true);
  hold("Crouch", true);
  axis("Vertical", 1);
  seconds(0.5);
  EXPECT_TRUE(c.IsRunning);
  EXPECT_FALSE(c.IsCrouched);
  EXPECT_FALSE(c.anim->getBool("crouched"));
  EXPECT_TRUE(c.anim->getBool("running"));
  hold("Run", false);
  hold("Crouch", false);
}

TEST_F(OnFootTest, RollStartsOnlyOnTheGroundAndItsClipDrivesTheState) {
  ThirdPersonController& c = build();
  frames(10);
  press("Jump");
  frames(3);
  press("Roll");
  // A pending _disableroll call is the sign that a roll was accepted, so none may be waiting after
  // a press in mid-air.
  EXPECT_FALSE(c.isInvoking("_disableroll"));
  seconds(2.5);  // landed
  ASSERT_TRUE(c.IsGrounded);

  const Vec3 start = c.transform().position();
  press("Roll");
  EXPECT_TRUE(c.isInvoking("_disableroll"));
  seconds(0.3);
  EXPECT_TRUE(c.anim->isInState("Roll"));
  EXPECT_TRUE(c.IsRolling);  // the clip's "roll" event
  EXPECT_FALSE(c.InverseKinematics);
  EXPECT_FALSE(c.CanMove);
  seconds(1.2);
  EXPECT_FALSE(c.IsRolling);
  EXPECT_TRUE(c.InverseKinematics);  // "rollout" at the clip's end
  EXPECT_TRUE(c.CanMove);
  // The roll carried the character about 4 m/s along its facing for about a second.
  EXPECT_GT(c.transform().position().z - start.z, 3);
}

TEST_F(OnFootTest, WhileDrivingNoJumpRollOrPunchAndTheGroundIsNotChecked) {
  ThirdPersonController& c = build();
  frames(5);
  c.VehicleInArea = &rt.scene().createObject("Vehicle").addComponent<game::Vehicle>();
  c.IsDriving = true;
  // Set by hand as a marker. A ground check made 5 m up would find nothing and clear it, so
  // finding it still true shows that the check did not run.
  c.IsGrounded = true;
  c.transform().setPosition(Vec3(0, 5, 0));  // seated high above the ground
  c.rb->isKinematic = true;
  for (const char* b : {"Jump", "Roll", "Fire1"}) press(b);
  frames(2);
  EXPECT_TRUE(c.IsGrounded);  // kept from before
  EXPECT_FALSE(c.IsJumping);
  EXPECT_FALSE(c.isInvoking("_disableroll"));
  EXPECT_FALSE(c.IsAttacking);
  EXPECT_FALSE(c.anim->isInState("Roll"));
}

TEST_F(OnFootTest, SuspendedMovementHoldsTheArmedLayerAndHandIKAtZero) {
  ThirdPersonController& c = build();
  // Both weights start above zero, so the zeros read below must come from the suspension.
  c.IsArmedWeight = 1;
  c.WeightIK = 0.8f;
  c.DisableLocomotionForTime(0.5f);
  EXPECT_TRUE(c.DisableAllMove);
  axis("Vertical", 1);
  frames(5);
  EXPECT_EQ(c.anim->getLayerWeight(kArmedLayer), 0);
  EXPECT_EQ(c.WeightIK, 0);
  EXPECT_EQ(c.VerticalY, 0);  // the input step does not run
  EXPECT_EQ(c.VelocityMultiplier, 0);
  // With the five frames above this makes 41 frames, or 0.68 s, which is past the 0.5 s
  // suspension. The stick is held throughout, so input returns without a new push.
  seconds(0.6);
  EXPECT_FALSE(c.DisableAllMove);
  EXPECT_EQ(c.VerticalY, 1);
  EXPECT_GT(c.VelocityMultiplier, 0);
  axis("Vertical", 0);
}

// Calls the punch operations directly, with and without a wall whose near face is 0.4 m ahead. The
// forward push comes either way; the effect and the camera shake need a hit.
TEST_F(OnFootTest, PunchSpawnsTheEffectOnlyWhenItHitsSomething) {
  struct Hit {
    const char* op;
    float push, shake;
  } hits[] = {{"Rpunch", 3, 3}, {"Lpunch", 2, 2}, {"uppunch", 4, 4}};
  for (bool wall : {true, false}) {
    for (const Hit& h : hits) {
      build(Vec3(0), [&](Scene& s) {
        if (wall) slab(s, "Wall", Vec3(0, 1.5f, 0.6f), Vec3(4, 3, 0.4f), "Concrete", "Walls");
        s.createObject("CameraRig").addComponent<game::CamPivotController>();
      });
      // With the controller disabled, its own update cannot change the velocity or the attack flag
      // before they are read.
      ThirdPersonController& c = byHand();
      ASSERT_TRUE(c.MyPivotCamera);
      c.callOp(h.op);
      EXPECT_TRUE(c.IsAttacking);
      EXPECT_NEAR(c.rb->velocity().z, h.push, 1e-4f) << h.op;
      SceneObject* effect = rt.scene().find(content::kPunchEffectName);
      EXPECT_EQ(effect != nullptr, wall) << h.op;
      // The camera turns by half the shake value: 1.5 for Rpunch, 1 for Lpunch and 2 for uppunch.
      EXPECT_NEAR(c.MyPivotCamera->rotX, wall ? 0.5f * h.shake : 0, 1e-5f) << h.op;
      if (effect) {
        seconds(1.1);
        EXPECT_EQ(rt.scene().find(content::kPunchEffectName), nullptr) << "the effect outlives its second";
      }
    }
  }
}

TEST_F(OnFootTest, ShotButtonPunchesThroughTheAnimatorAndTheAttackEnds) {
  ThirdPersonController& c =
      build(Vec3(0), [](Scene& s) { slab(s, "Wall", Vec3(0, 1.5f, 0.6f), Vec3(4, 3, 0.4f), "Concrete", "Walls"); });
  frames(5);
  press("Fire1");
  EXPECT_TRUE(c.IsAttacking);
  bool spawned = false;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    // Collected over all 30 frames, because the clip's event fires at some point within them and
    // not on the press itself.
    spawned |= rt.scene().find(content::kPunchEffectName) != nullptr;
  }
  EXPECT_TRUE(c.anim->isInState("Punch 1"));
  EXPECT_TRUE(spawned);  // the clip's "Rpunch" landed on the wall
  seconds(1.5);
  EXPECT_FALSE(c.IsAttacking);

  // Armed, or with punches off, the shot button does not punch.
  c.IsArmed = true;
  press("Fire1");
  EXPECT_FALSE(c.IsAttacking);
  // Cleared again so that only the punch switch can refuse the next press.
  c.IsArmed = false;
  c.EnabledPunchAttacks = false;
  press("Fire1");
  EXPECT_FALSE(c.IsAttacking);
}

}  // namespace onfoot
