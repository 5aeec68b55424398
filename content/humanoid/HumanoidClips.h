#pragma once
// The humanoid's clips, authored as procedural keyframes against the rig of HumanoidRig.h.
// Angles are degrees relative to the T-pose; positive x pitches a bone's far end forward for
// the spine and backward for the legs, positive y turns toward +x, positive z rolls toward -x.

#include <memory>

#include "engine/animation/AnimationClip.h"

namespace content {

using ClipPtr = std::shared_ptr<const engine::AnimationClip>;

// Everything the controllers play. Built once; clips are plain data shared by every animator.
struct HumanoidClips {
  // On foot, unarmed. Leaning variants lean into a right (+) or left (-) turn.
  ClipPtr idle, walk, walkLeanLeft, walkLeanRight, run, runLeanLeft, runLeanRight, sprint, sprintLeanLeft,
      sprintLeanRight;
  ClipPtr crouchIdle, crouchWalk, jump, fall, land, roll;
  ClipPtr punchRight, punchLeft, punchUp;
  // Armed: idle, strafing (walk at 1.5 m/s, run at 3 m/s) and the upper-body actions.
  ClipPtr armedIdle, armedUpperBody, strafeForward, strafeBack, strafeLeft, strafeRight, strafeRunForward,
      strafeRunBack, strafeRunLeft, strafeRunRight, reload, pullBolt;
  ClipPtr die, getUpFromBack, getUpFromBelly;
  // Seated.
  ClipPtr driving, riderStopped, riderCruise, riderCruiseLeft, riderCruiseRight, riderFast, riderFastLeft,
      riderFastRight, riderReverse, riderAirborne, passengerSeated;
};

const HumanoidClips& humanoidClips();

// Hips drop of the seated clips: the seated figure's root sits this far below the seat.
inline constexpr float kSeatDrop = 0.45f;

}  // namespace content
