/*
 * Builds the animation state machines for a figure on foot, a motorbike rider and a seated
 * passenger. Each builder makes a new controller, fills its layers with states over the clips from
 * humanoidClips(), and returns it to be driven from outside by parameter name. Parameters and
 * target states are matched by string, so a renamed state or parameter must be changed in each
 * transition and blend that mentions it. Transitions may name a state that is added further down.
 */
#include "content/humanoid/HumanoidControllers.h"

#include "content/humanoid/HumanoidClips.h"

namespace content {

using engine::AnimatorController;
using engine::ConditionMode;
using engine::HumanBone;
using engine::Motion;
using engine::Vec2;

namespace {

// Cross-fade lengths, seconds.
constexpr float kQuickFade = 0.1f;
constexpr float kFade = 0.2f;
constexpr float kSlowFade = 0.35f;

// "velocity" of the character: 0.5 walking, up to 1.5 running unarmed.
constexpr float kWalkVelocity = 0.5f;
constexpr float kRunVelocity = 1.0f;
constexpr float kSprintVelocity = 1.5f;
// "bodyrotation" at which the leaning variants play fully.
constexpr float kFullLean = 0.5f;
// "vertical"/"horizontal" of armed strafing: 3 x velocity x input.
constexpr float kStrafeWalk = 1.5f;
// With full input, walking gives 3 x 0.5 = 1.5 and running 3 x 1.0 = 3, the points where the
// strafe clips sit.
constexpr float kStrafeRun = 3.0f;

// Hips and legs are left out, so the base layer keeps moving them while the arms handle the
// weapon.
const std::vector<HumanBone> kUpperBody = {HumanBone::Spine,         HumanBone::Chest,         HumanBone::UpperChest,
                                           HumanBone::Neck,          HumanBone::Head,          HumanBone::LeftShoulder,
                                           HumanBone::RightShoulder, HumanBone::LeftUpperArm,  HumanBone::RightUpperArm,
                                           HumanBone::LeftLowerArm,  HumanBone::RightLowerArm, HumanBone::LeftHand,
                                           HumanBone::RightHand};

// Lean runs along x and speed along y. For example (0.25, 0.5) lies midway between the straight
// walk and its right-leaning variant. Idle has no leaning variants, so the row at speed 0 holds a
// single point.
Motion locomotion(const HumanoidClips& k) {
  Motion m = Motion::blend2D("bodyrotation", "velocity");
  m.add(k.idle, Vec2(0, 0));
  m.add(k.walk, Vec2(0, kWalkVelocity)).add(k.walkLeanLeft, Vec2(-kFullLean, kWalkVelocity));
  m.add(k.walkLeanRight, Vec2(kFullLean, kWalkVelocity));
  m.add(k.run, Vec2(0, kRunVelocity)).add(k.runLeanLeft, Vec2(-kFullLean, kRunVelocity));
  m.add(k.runLeanRight, Vec2(kFullLean, kRunVelocity));
  m.add(k.sprint, Vec2(0, kSprintVelocity)).add(k.sprintLeanLeft, Vec2(-kFullLean, kSprintVelocity));
  m.add(k.sprintLeanRight, Vec2(kFullLean, kSprintVelocity));
  return m;
}

// Clips sit on the two axes only; a diagonal such as (1.5, 1.5) is a mix of its neighbours.
Motion strafing(const HumanoidClips& k) {
  Motion m = Motion::blend2D("horizontal", "vertical");
  m.add(k.armedIdle, Vec2(0, 0));
  m.add(k.strafeForward, Vec2(0, kStrafeWalk)).add(k.strafeBack, Vec2(0, -kStrafeWalk));
  m.add(k.strafeLeft, Vec2(-kStrafeWalk, 0)).add(k.strafeRight, Vec2(kStrafeWalk, 0));
  m.add(k.strafeRunForward, Vec2(0, kStrafeRun)).add(k.strafeRunBack, Vec2(0, -kStrafeRun));
  m.add(k.strafeRunLeft, Vec2(-kStrafeRun, 0)).add(k.strafeRunRight, Vec2(kStrafeRun, 0));
  return m;
}

Motion crouching(const HumanoidClips& k) {
  Motion m = Motion::blend1D("velocity");
  m.add(k.crouchIdle, 0).add(k.crouchWalk, kWalkVelocity);
  return m;
}

}  // namespace

std::shared_ptr<AnimatorController> characterController() {
  const HumanoidClips& k = humanoidClips();
  auto c = std::make_shared<AnimatorController>();
  c->name = "Character";
  for (const char* f : {"velocity", "vertical", "horizontal", "bodyrotation", "LeftFootHeight", "RightFootHeight"})
    c->addFloat(f);
  for (const char* b : {"armed", "crouched", "jumping", "running", "driving"}) c->addBool(b);
  // Starts true because the ground states leave for "Fall" as soon as this is false; a figure
  // would otherwise start out falling until the flag was first set.
  c->addBool("isgrounded", true);
  for (const char* t : {"roll", "punch", "reload", "pullbolt", "die"}) c->addTrigger(t);

  auto& base = c->layer("Base");
  base.ikPass = true;

  // Ground movement: unarmed, armed strafing and crouched, one switching to the others.
  auto& loco = base.state("Locomotion", locomotion(k));
  loco.to("Strafe").when("armed").fade(kFade);
  // The extra "armed" test keeps the two exits exclusive. With both flags set, Locomotion goes to
  // Strafe first and Strafe then goes on to Crouch.
  loco.to("Crouch").when("crouched").when("armed", ConditionMode::IfNot).fade(kFade);
  // The references to these states are used again below, after more states have been added, so
  // state() has to return references that stay valid.
  auto& strafe = base.state("Strafe", strafing(k));
  strafe.to("Locomotion").when("armed", ConditionMode::IfNot).fade(kFade);
  strafe.to("Crouch").when("crouched").fade(kFade);
  auto& crouch = base.state("Crouch", crouching(k));
  // "armed" picks the way out, so standing up leads straight to the matching upright state.
  crouch.to("Locomotion").when("crouched", ConditionMode::IfNot).when("armed", ConditionMode::IfNot).fade(kFade);
  crouch.to("Strafe").when("crouched", ConditionMode::IfNot).when("armed").fade(kFade);

  // In the air: the jump leads into the fall, the fall ends on landing.
  for (auto* s : {&loco, &strafe, &crouch}) {
    s->to("Jump").when("jumping").fade(kQuickFade);
    // Covers leaving the ground without a jump, such as walking off a ledge, and skips the jump
    // clip.
    s->to("Fall").when("isgrounded", ConditionMode::IfNot).fade(kFade);
    s->to("Roll").when("roll").fade(kQuickFade);
  }
  // Only Locomotion starts a punch; there is no way into one from Strafe or Crouch.
  loco.to("Punch 1").when("punch").fade(kQuickFade);
  auto& jump = base.state("Jump", Motion::of(k.jump));
  jump.to("Fall").exitAt(1).fade(kFade);
  // "jumping" must be cleared as well: at take-off "isgrounded" can still be true, and testing it
  // alone would end the jump in a landing at once.
  jump.to("Land").when("isgrounded").when("jumping", ConditionMode::IfNot).fade(kQuickFade);
  base.state("Fall", Motion::of(k.fall))
      .to("Land")
      .when("isgrounded")
      .when("jumping", ConditionMode::IfNot)
      .fade(kQuickFade);
  auto& landing = base.state("Land", Motion::of(k.land));
  // Landing returns to Locomotion whatever the stance; if "armed" or "crouched" is set, the
  // transitions there carry on to Strafe or Crouch.
  landing.to("Locomotion").exitAt(0.7f).fade(kFade);
  landing.to("Jump").when("jumping").fade(kQuickFade);

  base.state("Roll", Motion::of(k.roll)).to("Locomotion").exitAt(0.95f).fade(kFade);

  // Punches chain when "punch" comes again before one ends.
  auto& p1 = base.state("Punch 1", Motion::of(k.punchRight));
  // Half of the swing plays before the next punch may take over; without one, the state runs on to
  // 0.95 and returns to Locomotion.
  p1.to("Punch 2").when("punch").exitAt(0.5f).fade(kQuickFade);
  p1.to("Locomotion").exitAt(0.95f).fade(kFade);
  auto& p2 = base.state("Punch 2", Motion::of(k.punchLeft));
  p2.to("Punch 3").when("punch").exitAt(0.5f).fade(kQuickFade);
  p2.to("Locomotion").exitAt(0.95f).fade(kFade);
  // The chain ends here, so a further punch starts again at "Punch 1" by way of Locomotion.
  base.state("Punch 3", Motion::of(k.punchUp)).to("Locomotion").exitAt(0.95f).fade(kFade);

  // Reachable from whichever state is playing, so mounting needs no transition in each of them.
  base.fromAny("Driving").when("driving").fade(kSlowFade);
  base.state("Driving", Motion::of(k.driving)).to("Locomotion").when("driving", ConditionMode::IfNot).fade(kSlowFade);

  base.fromAny("Die").when("die").fade(kFade);
  // Has no exit of its own: the end of the clip does not bring the figure back to Locomotion.
  base.state("Die", Motion::of(k.die));
  // Played by name by the ragdoll; control returns with their "move" event.
  base.state("Get Up From Back", Motion::of(k.getUpFromBack)).to("Locomotion").exitAt(1).fade(kFade);
  base.state("Get Up From Belly", Motion::of(k.getUpFromBelly)).to("Locomotion").exitAt(1).fade(kFade);

  // The weapon in the hands: held pose, reload and bolt, over the upper body only.
  auto& armed = c->layer("Armed", 0);
  armed.mask = kUpperBody;
  auto& hold = armed.state("Armed Idle", Motion::of(k.armedUpperBody));
  // Reload and bolt both start from the held pose and return to it, so neither cuts into the
  // other.
  hold.to("Reload").when("reload").fade(kQuickFade);
  hold.to("Pull Bolt").when("pullbolt").fade(kQuickFade);
  armed.state("Reload", Motion::of(k.reload)).to("Armed Idle").exitAt(0.95f).fade(kFade);
  armed.state("Pull Bolt", Motion::of(k.pullBolt)).to("Armed Idle").exitAt(0.95f).fade(kFade);
  return c;
}

std::shared_ptr<AnimatorController> riderController() {
  const HumanoidClips& k = humanoidClips();
  // "speed" of the riding blend: standstill, cruising and flat out, and backing up.
  constexpr float kCruiseSpeed = 30;
  // A speed of 75 lies halfway between the cruising and fast rows.
  constexpr float kFastSpeed = 120;
  constexpr float kReverseSpeed = -10;
  auto c = std::make_shared<AnimatorController>();
  c->name = "Rider";
  c->addFloat("speed");
  c->addFloat("right");
  c->addBool("grounded", true);
  auto& base = c->layer("Base");
  base.ikPass = true;
  Motion riding = Motion::blend2D("right", "speed");
  riding.add(k.riderReverse, Vec2(0, kReverseSpeed));
  // The same clip stands at both steering ends, so turning the bars at standstill does not pull in
  // the leaning poses of the cruising row.
  riding.add(k.riderStopped, Vec2(-1, 0)).add(k.riderStopped, Vec2(0, 0)).add(k.riderStopped, Vec2(1, 0));
  riding.add(k.riderCruiseLeft, Vec2(-1, kCruiseSpeed)).add(k.riderCruise, Vec2(0, kCruiseSpeed));
  riding.add(k.riderCruiseRight, Vec2(1, kCruiseSpeed));
  riding.add(k.riderFastLeft, Vec2(-1, kFastSpeed)).add(k.riderFast, Vec2(0, kFastSpeed));
  riding.add(k.riderFastRight, Vec2(1, kFastSpeed));
  base.state("Riding", riding).to("Airborne").when("grounded", ConditionMode::IfNot).fade(kFade);
  base.state("Airborne", Motion::of(k.riderAirborne)).to("Riding").when("grounded").fade(kFade);
  return c;
}

// A single state without parameters or transitions: the passenger keeps the seated clip.
std::shared_ptr<AnimatorController> passengerController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Passenger";
  auto& base = c->layer("Base");
  base.ikPass = true;
  base.state("Seated", Motion::of(humanoidClips().passengerSeated));
  return c;
}

}  // namespace content
