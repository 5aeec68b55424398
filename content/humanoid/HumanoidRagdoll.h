#pragma once
// The humanoid's ragdoll: on each major bone a rigid body, a collider and a cone-twist joint to
// the body of its parent bone, limited like a human joint. The bodies start kinematic, so they
// follow the animation; a ragdoll controller makes them dynamic (and turns the animator off).

#include "engine/animation/Animator.h"

namespace content {

struct RagdollSettings {
  float totalMass = 70;  // kg, shared out over the bodies by a table of proportions
  // Physics layer of the bone objects; -1 keeps theirs. Kinematic bones push dynamic bodies, so
  // a character's own capsule belongs on a layer that does not collide with this one.
  int layer = -1;
  bool startKinematic = true;  // false: a limp body from the first step
  // Limbs turn about their length as if they were thicker, so a body that must come to rest
  // (the player's, which gets up when it does) lies still instead of shaking.
  bool steadyLimbs = false;
  // Restitution of the parts; the physics multiplies it with the ground's, so it only shows on
  // springy ground (a trampoline's mat) and never on plain ground of 0.
  float bounciness = 0;
};

// Adds the ragdoll to the bones of a humanoid built by buildHumanoid (bones missing from the
// skeleton are skipped; a bone whose parent body is missing hangs from the nearest one up).
void buildHumanoidRagdoll(engine::Animator& animator, const RagdollSettings& settings = {});

}  // namespace content
