#pragma once
// Animator controllers of the humanoid: the character on foot, the motorbike rider and the
// pillion passenger. Each call builds a fresh controller over the shared clips.

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace content {

// Parameters: floats "velocity", "vertical", "horizontal", "bodyrotation", "LeftFootHeight",
// "RightFootHeight"; bools "armed", "crouched", "isgrounded", "jumping", "running", "driving";
// triggers "roll", "punch", "reload", "pullbolt", "die". Layer 0 "Base" (IK pass), layer 1
// "Armed" (upper body, weight 0 until armed). States of layer 0 include "Locomotion",
// "Strafe", "Crouch", "Jump", "Fall", "Land", "Roll", "Punch 1".."Punch 3", "Driving", "Die",
// "Get Up From Back", "Get Up From Belly".
std::shared_ptr<engine::AnimatorController> characterController();

// Parameters: floats "speed" (bike speed units, negative reversing) and "right" (steering,
// -1..1), bool "grounded". Layer 0 "Base" (IK pass): "Riding" (2D blend) and "Airborne".
std::shared_ptr<engine::AnimatorController> riderController();

// Layer 0 "Base" (IK pass): "Seated".
std::shared_ptr<engine::AnimatorController> passengerController();

}  // namespace content
