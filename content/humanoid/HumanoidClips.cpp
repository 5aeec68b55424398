/*
 * Turns tables of joint angles and a few sine formulas into finished animation clips, all of them
 * during the first call of humanoidClips(). The builders follow one path: makeClip() opens an
 * editable clip, keyed poses, sampled curves, hip offsets, root travel and named events fill it,
 * and done() closes it. Upright walking, running and strafing share legCycle(), driven by a Gait,
 * while most other clips move between hand-set poses. Only the gait-driven clips key root travel;
 * the rest move bones and hips alone. Left and right limbs mirror each other through the signs of
 * y and z, so an edit to one side usually needs its twin.
 */
#include "content/humanoid/HumanoidClips.h"

#include <cmath>
#include <initializer_list>

namespace content {

using engine::AnimationClip;
using engine::HumanBone;
using engine::Vec2;
using engine::Vec3;
using B = HumanBone;

namespace {

constexpr float kTau = 2 * engine::kPi;

// One bone's rotation in a pose. A PoseKeys list only views its array: the tables at namespace
// scope keep theirs for the whole program, but a list written inside a call dies with that
// expression and must not be stored.
struct BoneAngles {
  HumanBone bone;
  Vec3 euler;  // degrees
};
using PoseKeys = std::initializer_list<BoneAngles>;

std::shared_ptr<AnimationClip> makeClip(const char* name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  return c;
}

// Keys only the bones listed, so a full pose can be laid down in several calls at the same time
// value, such as legs, then arms, then spine.
void keyPose(AnimationClip& c, float time, PoseKeys pose) {
  for (const BoneAngles& a : pose) c.key(a.bone, time, a.euler);
}

// Must follow the last key or event, since it finishes the clip and returns it as a pointer to
// const, through which the shared clip can no longer be edited.
ClipPtr done(std::shared_ptr<AnimationClip> c) {
  c->finish();
  return c;
}

// --- standing ---------------------------------------------------------------------------

// Arms hanging from the T-pose, elbows soft.
constexpr float kArmDown = 75;
// Measured from the T-pose, where 90 would point the arm straight down; 75 leaves it 15 degrees
// clear of the body.
constexpr float kElbowRest = 10;
// Positive z lowers the left arm and negative z the right; in the same way positive y folds the
// left elbow forward and negative y the right.
const PoseKeys kArmsDown = {{B::LeftUpperArm, {0, 0, kArmDown}},
                            {B::RightUpperArm, {0, 0, -kArmDown}},
                            {B::LeftLowerArm, {0, kElbowRest, 0}},
                            {B::RightLowerArm, {0, -kElbowRest, 0}}};
// The zeros matter: they give clips such as land() and getUp() a straight pose to arrive at when
// their earlier keys bent the legs.
const PoseKeys kLegsStraight = {{B::LeftUpperLeg, {0, 0, 0}}, {B::RightUpperLeg, {0, 0, 0}},
                                {B::LeftLowerLeg, {0, 0, 0}}, {B::RightLowerLeg, {0, 0, 0}},
                                {B::LeftFoot, {0, 0, 0}},     {B::RightFoot, {0, 0, 0}}};

ClipPtr idle() {
  // A slow breath: chest rises, arms sway a little.
  constexpr float kBreath = 1.5f;  // degrees of chest pitch
  auto c = makeClip("Idle", 3.0f, true);
  keyPose(*c, 0, kLegsStraight);
  c->sample(B::Chest, 6, [](float p) { return Vec3(-kBreath * std::sin(p * kTau), 0, 0); });
  // Cancels the chest's pitch so that breathing doesn't make the head nod: the chest's -1.5 and
  // the head's 2 + 1.5 at the peak still add up to a steady 2 degrees.
  c->sample(B::Head, 6, [](float p) { return Vec3(2 + kBreath * std::sin(p * kTau), 0, 0); });
  c->sample(B::LeftUpperArm, 6, [](float p) { return Vec3(2 * std::sin(p * kTau), 0, kArmDown); });
  c->sample(B::RightUpperArm, 6, [](float p) { return Vec3(2 * std::sin(p * kTau), 0, -kArmDown); });
  keyPose(*c, 0, {{B::LeftLowerArm, {0, kElbowRest, 0}}, {B::RightLowerArm, {0, -kElbowRest, 0}}});
  c->keyHips(0, {0, 0, 0});
  c->keyHips(1.5f, {0, -0.005f, 0});
  return done(c);
}

// One walking or running gait; both legs and arms follow the phase half a cycle apart.
struct Gait {
  const char* name;
  float length;      // seconds per cycle (two steps)
  float speed;       // metres per second of root motion
  float thighSwing;  // degrees either way
  // The knee bends between kneeBase and kneeBase + kneeSwing degrees, which for kWalk is 5 to 45.
  float kneeBase, kneeSwing;
  float armSwing, elbowBend;
  float torsoPitch;  // forward lean, degrees
  float bounce;      // hips rise and fall, metres
};
constexpr Gait kWalk{"Walk", 1.0f, 1.5f, 22, 5, 40, 18, 15, 3, 0.02f};
constexpr Gait kRun{"Run", 0.72f, 3.0f, 35, 15, 70, 35, 70, 10, 0.04f};
constexpr Gait kSprint{"Sprint", 0.6f, 4.5f, 45, 20, 95, 50, 85, 16, 0.05f};
// Degrees of lean at full "bodyrotation".
constexpr float kTurnLean = 14;
constexpr int kCycleSamples = 12;

// Leg angles at a phase, for a gait moving along `direction` (x right, y forward).
Vec3 thighAt(const Gait& g, float phase, Vec2 direction) {
  // Negative x carries a leg forward while positive z carries it toward +x, hence the opposite
  // signs. For kWalk going forward, phase 0.25 gives -22 degrees, the leg fully ahead, and phase
  // 0.75 gives 22, fully behind.
  float s = std::sin(phase * kTau);
  return {-g.thighSwing * s * direction.y, 0, g.thighSwing * s * direction.x};
}
float kneeAt(const Gait& g, float phase) {
  // The cosine peaks at phase 0, just as the thigh passes vertical on its way in the direction of
  // travel, so the knee folds while that leg swings through. The clamp drops the negative half,
  // leaving the knee at kneeBase while the leg carries weight, and the square softens the start
  // and end of the bend.
  float swing = std::max(0.0f, std::cos(phase * kTau));
  return g.kneeBase + g.kneeSwing * swing * swing;
}

// Keys legs, root travel and hip bounce, but nothing above the hips, so callers add their own arms
// and torso. The right leg runs the same curves at p + 0.5; phases above 1 are harmless because
// the sine and cosine repeat. The lambdas hold loop locals by reference, so sample() has to
// evaluate them before it returns.
void legCycle(AnimationClip& c, const Gait& g, Vec2 direction) {
  for (int side = 0; side < 2; ++side) {
    float offset = side == 0 ? 0.0f : 0.5f;
    B thigh = side == 0 ? B::LeftUpperLeg : B::RightUpperLeg;
    B knee = side == 0 ? B::LeftLowerLeg : B::RightLowerLeg;
    B foot = side == 0 ? B::LeftFoot : B::RightFoot;
    c.sample(thigh, kCycleSamples, [&](float p) { return thighAt(g, p + offset, direction); });
    c.sample(knee, kCycleSamples, [&](float p) { return Vec3(kneeAt(g, p + offset), 0, 0); });
    // The foot stays roughly level: it undoes most of the thigh and knee pitch.
    c.sample(foot, kCycleSamples, [&](float p) {
      return Vec3(-0.7f * (thighAt(g, p + offset, direction).x + kneeAt(g, p + offset)), 0, 0);
    });
  }
  c.keyRoot(0, Vec3(0));
  // Travel per cycle is speed times length: 1.5 m for kWalk, 3.0 * 0.72 = 2.16 m for kRun and 2.7
  // m for kSprint. Changing either number without adjusting the leg swing makes the feet slide.
  c.keyRoot(g.length, Vec3(direction.x, 0, direction.y) * g.speed * g.length);
  // Five keys a quarter cycle apart give two rises and falls, one for each step. The first and
  // last are both +bounce / 2, so the loop closes without a jump.
  for (int i = 0; i <= 4; ++i) {
    float t = static_cast<float>(i) / 4;
    // Highest over each supporting leg, lowest as the feet pass each other.
    c.keyHips(t * g.length, {0, g.bounce * (i % 2 == 0 ? 0.5f : -0.5f), 0});
  }
}

void armCycle(AnimationClip& c, const Gait& g) {
  // Has the opposite sign to the left thigh in thighAt(), so each arm swings back while the leg on
  // its side goes forward.
  c.sample(B::LeftUpperArm, kCycleSamples, [&](float p) { return Vec3(g.armSwing * std::sin(p * kTau), 0, kArmDown); });
  c.sample(B::RightUpperArm, kCycleSamples,
           [&](float p) { return Vec3(-g.armSwing * std::sin(p * kTau), 0, -kArmDown); });
  keyPose(c, 0, {{B::LeftLowerArm, {0, g.elbowBend, 0}}, {B::RightLowerArm, {0, -g.elbowBend, 0}}});
}

// A lean of 1 is a full right turn and -1 a full left one. Hips and spine each roll half of
// kTurnLean, so at 1 they add up to -14 degrees, toward +x, and the head takes back 5.6 of it.
ClipPtr gaitClip(const Gait& g, float lean, const char* name) {
  auto c = makeClip(name, g.length, true);
  legCycle(*c, g, {0, 1});
  armCycle(*c, g);
  // The pelvis turns with the leading leg and the chest against it; a turn leans the body in.
  c->sample(B::Hips, kCycleSamples, [&](float p) { return Vec3(0, 5 * std::sin(p * kTau), -lean * kTurnLean * 0.5f); });
  // The yaws work against each other: 5 degrees at the hips, then -3 at the spine and -3 at the
  // chest, which leaves the shoulders 1 degree past straight, opposite to the pelvis.
  c->sample(B::Spine, kCycleSamples,
            [&](float p) { return Vec3(g.torsoPitch, -3 * std::sin(p * kTau), -lean * kTurnLean * 0.5f); });
  c->sample(B::Chest, kCycleSamples, [&](float p) { return Vec3(0, -3 * std::sin(p * kTau), 0); });
  // Gives back 60 percent of the forward pitch so the face stays up: in a sprint, 16 - 9.6 leaves
  // 6.4 degrees.
  keyPose(*c, 0, {{B::Head, {-g.torsoPitch * 0.6f, 0, lean * kTurnLean * 0.4f}}});
  return done(c);
}

// The lean passed by buildClips() is -1, 0 or 1; the three variants of a gait share its length,
// steps and root speed.
ClipPtr walk(float lean, const char* name) { return gaitClip(kWalk, lean, name); }
ClipPtr run(float lean, const char* name) { return gaitClip(kRun, lean, name); }
ClipPtr sprint(float lean, const char* name) { return gaitClip(kSprint, lean, name); }

// --- crouching ----------------------------------------------------------------------------

constexpr float kCrouchDrop = 0.35f;  // metres the hips sink
// Thigh, knee and foot pitches sum to zero on each side (-70 + 115 - 45), which keeps the soles
// flat. Change one and the others have to make up for it.
const PoseKeys kCrouchLegs = {{B::LeftUpperLeg, {-70, 0, 4}}, {B::RightUpperLeg, {-70, 0, -4}},
                              {B::LeftLowerLeg, {115, 0, 0}}, {B::RightLowerLeg, {115, 0, 0}},
                              {B::LeftFoot, {-45, 0, 0}},     {B::RightFoot, {-45, 0, 0}}};

ClipPtr crouchIdle() {
  auto c = makeClip("Crouch Idle", 2.0f, true);
  keyPose(*c, 0, kCrouchLegs);
  keyPose(*c, 0, kArmsDown);
  keyPose(*c, 0, {{B::Spine, {25, 0, 0}}, {B::Chest, {5, 0, 0}}, {B::Head, {-25, 0, 0}}});
  // Only the chest moves, from 5 to 8 degrees and back, as a breath in the held crouch.
  keyPose(*c, 1.0f, {{B::Chest, {8, 0, 0}}});
  c->keyHips(0, {0, -kCrouchDrop, 0.05f});
  return done(c);
}

// Doesn't use legCycle(), because the legs swing around an already bent pose: the thigh around -70
// and the knee upward from 110. That is why root travel and hips are keyed by hand at the end.
ClipPtr crouchWalk() {
  constexpr Gait kCrouchGait{"Crouch Walk", 1.2f, 0.9f, 18, 0, 25, 10, 20, 25, 0.01f};
  auto c = makeClip("Crouch Walk", kCrouchGait.length, true);
  for (int side = 0; side < 2; ++side) {
    float offset = side == 0 ? 0.0f : 0.5f;
    float splay = side == 0 ? 4.0f : -4.0f;
    c->sample(side == 0 ? B::LeftUpperLeg : B::RightUpperLeg, kCycleSamples, [&](float p) {
      return Vec3(-70 + thighAt(kCrouchGait, p + offset, {0, 1}).x, 0, splay);
    });
    c->sample(side == 0 ? B::LeftLowerLeg : B::RightLowerLeg, kCycleSamples,
              [&](float p) { return Vec3(110 + kneeAt(kCrouchGait, p + offset), 0, 0); });
    // Undoes half of the thigh's swing only. In mid-stance, at phase 0.5, the sum is -70 + 110 -
    // 40 = 0 and the sole is flat; at phase 0 the knee adds 25, which tips the foot as it passes
    // through.
    c->sample(side == 0 ? B::LeftFoot : B::RightFoot, kCycleSamples, [&](float p) {
      return Vec3(-40 - 0.5f * thighAt(kCrouchGait, p + offset, {0, 1}).x, 0, 0);
    });
  }
  armCycle(*c, kCrouchGait);
  keyPose(*c, 0, {{B::Spine, {25, 0, 0}}, {B::Head, {-25, 0, 0}}});
  c->keyHips(0, {0, -kCrouchDrop, 0.05f});
  c->keyRoot(0, Vec3(0));
  c->keyRoot(kCrouchGait.length, {0, 0, kCrouchGait.speed * kCrouchGait.length});
  return done(c);
}

// --- airborne -------------------------------------------------------------------------------

ClipPtr jump() {
  // Keys no root travel, so the clip supplies the body's shape during a jump but not its height or
  // distance.
  auto c = makeClip("Jump", 0.5f, false);
  // Load, push off with the arms thrown up, then tuck the legs.
  keyPose(*c, 0,
          {{B::LeftUpperLeg, {-35, 0, 0}},
           {B::RightUpperLeg, {-35, 0, 0}},
           {B::LeftLowerLeg, {60, 0, 0}},
           {B::RightLowerLeg, {60, 0, 0}},
           {B::LeftFoot, {-25, 0, 0}},
           {B::RightFoot, {-25, 0, 0}},
           {B::Spine, {20, 0, 0}},
           {B::LeftUpperArm, {30, 0, kArmDown}},
           {B::RightUpperArm, {30, 0, -kArmDown}}});
  keyPose(*c, 0.15f,
          {{B::LeftUpperLeg, {0, 0, 0}},
           {B::RightUpperLeg, {5, 0, 0}},
           {B::LeftLowerLeg, {5, 0, 0}},
           {B::RightLowerLeg, {10, 0, 0}},
           {B::LeftFoot, {30, 0, 0}},
           {B::RightFoot, {30, 0, 0}},
           {B::Spine, {0, 0, 0}},
           {B::LeftUpperArm, {-60, 0, 40}},
           {B::RightUpperArm, {-60, 0, -40}}});
  keyPose(*c, 0.5f,
          {{B::LeftUpperLeg, {-50, 0, 0}},
           {B::RightUpperLeg, {-30, 0, 0}},
           {B::LeftLowerLeg, {80, 0, 0}},
           {B::RightLowerLeg, {60, 0, 0}},
           {B::LeftFoot, {-10, 0, 0}},
           {B::RightFoot, {-10, 0, 0}},
           {B::Spine, {8, 0, 0}},
           {B::LeftUpperArm, {-30, 0, 45}},
           {B::RightUpperArm, {-30, 0, -45}}});
  keyPose(*c, 0, {{B::LeftLowerArm, {0, 25, 0}}, {B::RightLowerArm, {0, -25, 0}}});
  // Lowers the hips to suit the bent legs of the first key; by 0.15 s, at push-off, the legs are
  // nearly straight and the offset is gone.
  c->keyHips(0, {0, -0.15f, 0});
  c->keyHips(0.15f, {0, 0, 0});
  return done(c);
}

ClipPtr fall() {
  auto c = makeClip("Fall", 0.8f, true);
  // Legs paddle slowly, arms out for balance.
  c->sample(B::LeftUpperLeg, 8, [](float p) { return Vec3(-30 - 10 * std::sin(p * kTau), 0, 5); });
  c->sample(B::RightUpperLeg, 8, [](float p) { return Vec3(-20 + 10 * std::sin(p * kTau), 0, -5); });
  keyPose(*c, 0, {{B::LeftLowerLeg, {50, 0, 0}}, {B::RightLowerLeg, {35, 0, 0}}, {B::Spine, {5, 0, 0}}});
  // Unlike the legs, the arms move as a mirrored pair, both rolling between 25 and 45 degrees from
  // the T-pose at the same moment.
  c->sample(B::LeftUpperArm, 8, [](float p) { return Vec3(-20, 0, 35 + 10 * std::sin(p * kTau)); });
  c->sample(B::RightUpperArm, 8, [](float p) { return Vec3(-20, 0, -35 - 10 * std::sin(p * kTau)); });
  keyPose(*c, 0, {{B::LeftLowerArm, {0, 30, 0}}, {B::RightLowerArm, {0, -30, 0}}, {B::Head, {-10, 0, 0}}});
  return done(c);
}

ClipPtr land() {
  auto c = makeClip("Land", 0.4f, false);
  // Both bent poses keep the soles flat: -55 + 90 - 35 = 0 here and -30 + 50 - 20 = 0 halfway up.
  keyPose(*c, 0,
          {{B::LeftUpperLeg, {-55, 0, 3}},
           {B::RightUpperLeg, {-55, 0, -3}},
           {B::LeftLowerLeg, {90, 0, 0}},
           {B::RightLowerLeg, {90, 0, 0}},
           {B::LeftFoot, {-35, 0, 0}},
           {B::RightFoot, {-35, 0, 0}},
           {B::Spine, {25, 0, 0}},
           {B::Head, {-20, 0, 0}}});
  // Halfway up: the hips follow the shortened legs so the feet stay on the ground.
  keyPose(*c, 0.2f,
          {{B::LeftUpperLeg, {-30, 0, 2}},
           {B::RightUpperLeg, {-30, 0, -2}},
           {B::LeftLowerLeg, {50, 0, 0}},
           {B::RightLowerLeg, {50, 0, 0}},
           {B::LeftFoot, {-20, 0, 0}},
           {B::RightFoot, {-20, 0, 0}},
           {B::Spine, {12, 0, 0}},
           {B::Head, {-10, 0, 0}}});
  keyPose(*c, 0.4f, kLegsStraight);
  keyPose(*c, 0.4f, {{B::Spine, {0, 0, 0}}, {B::Head, {0, 0, 0}}});
  keyPose(*c, 0, kArmsDown);
  // The drops don't halve along with the angles, because a bent leg shortens by one minus the
  // cosine. A thigh at 55 degrees loses 43 percent of its height but one at 30 only 13 percent,
  // hence 0.27 m and then 0.085 m. Retune these together with the leg angles above.
  c->keyHips(0, {0, -0.27f, 0.03f});
  c->keyHips(0.2f, {0, -0.085f, 0.015f});
  c->keyHips(0.4f, {0, 0, 0});
  // The feet plant on touch-down and the character walks on once halfway up.
  c->addEvent(0, "nomove");
  c->addEvent(0.2f, "move");
  return done(c);
}

ClipPtr roll() {
  auto c = makeClip("Roll", 1.0f, false);
  // Crouch, tumble forward once about the hips while tucked, come up at the end.
  const float times[] = {0, 0.15f, 0.35f, 0.55f, 0.75f, 0.9f, 1.0f};
  // Steps of at most 90 degrees fix the direction of the tumble. Keys at 0 and 360 alone would
  // describe the same orientation twice, with nothing to show a turn between them. The three
  // arrays are read by the same index and must stay the same length as the loop count.
  const float turn[] = {0, 0, 90, 180, 270, 360, 360};
  const float drop[] = {0, 0.35f, 0.5f, 0.55f, 0.5f, 0.35f, 0};
  for (int i = 0; i < 7; ++i) {
    c->key(B::Hips, times[i], Vec3(turn[i], 0, 0));
    c->keyHips(times[i], {0, -drop[i], 0});
    // Only the first and last keys are untucked. With tuck at 0 the arms come back to kArmDown
    // with elbows at 10, the standing rest pose, so the roll starts and ends upright; with tuck at
    // 1 the elbows fold to 100.
    float tuck = (i == 0 || i == 6) ? 0.0f : 1.0f;
    keyPose(*c, times[i],
            {{B::Spine, {45 * tuck, 0, 0}},
             {B::Chest, {30 * tuck, 0, 0}},
             {B::Neck, {30 * tuck, 0, 0}},
             {B::LeftUpperLeg, {-110 * tuck, 0, 0}},
             {B::RightUpperLeg, {-110 * tuck, 0, 0}},
             {B::LeftLowerLeg, {130 * tuck, 0, 0}},
             {B::RightLowerLeg, {130 * tuck, 0, 0}},
             {B::LeftUpperArm, {-60 * tuck, 0, kArmDown}},
             {B::RightUpperArm, {-60 * tuck, 0, -kArmDown}},
             {B::LeftLowerArm, {0, 10 + 90 * tuck, 0}},
             {B::RightLowerArm, {0, -10 - 90 * tuck, 0}}});
  }
  c->addEvent(0, "roll");
  c->addEvent(1.0f, "rollout");
  return done(c);
}

// --- punches --------------------------------------------------------------------------------

// Fists up by the chin.
const PoseKeys kGuard = {{B::LeftUpperArm, {-55, 0, 70}},
                         {B::RightUpperArm, {-55, 0, -70}},
                         {B::LeftLowerArm, {0, 125, 0}},
                         {B::RightLowerArm, {0, -125, 0}},
                         {B::Spine, {5, 0, 0}},
                         {B::Chest, {0, 0, 0}},
                         {B::Head, {0, 0, 0}},
                         {B::LeftUpperLeg, {-15, 0, 0}},
                         {B::RightUpperLeg, {10, 0, 0}},
                         {B::LeftLowerLeg, {15, 0, 0}},
                         {B::RightLowerLeg, {10, 0, 0}}};
constexpr float kPunchLength = 0.6f;
constexpr float kImpact = 0.25f;  // seconds into the punch

// Goes from guard to strike and back to guard. Each bone in strike must also be in kGuard,
// otherwise nothing brings it back; that is the use of the zero chest and head entries there.
// Bones absent from strike simply hold the guard. The impact time has to lie between 0 and
// kPunchLength, and the named event fires on that same key.
ClipPtr punch(const char* name, const char* event, PoseKeys strike, float impact) {
  auto c = makeClip(name, kPunchLength, false);
  keyPose(*c, 0, kGuard);
  keyPose(*c, impact, strike);
  keyPose(*c, kPunchLength, kGuard);
  c->keyHips(0, {0, -0.04f, 0});
  // The hands leave any IK goals while they strike, and take them back in guard.
  c->addEvent(0, "noik");
  c->addEvent(impact, event);
  c->addEvent(kPunchLength, "ik");
  return done(c);
}

// Spine and chest turn 30 degrees left in total, and the head turns 20 back so the face stays near
// the target.
ClipPtr punchRight() {
  // A straight right: the arm reaches out level as the chest turns left behind it.
  return punch("Punch Right", "Rpunch",
               {{B::RightUpperArm, {-85, 0, -80}},
                {B::RightLowerArm, {0, -5, 0}},
                {B::Spine, {8, -20, 0}},
                {B::Chest, {0, -10, 0}},
                {B::Head, {0, 20, 0}}},
               kImpact);
}

// A roll of only 5 keeps the upper arm close to shoulder height, since 0 is the T-pose. The 35
// degree turn to the right is mostly undone by -25 at the head.
ClipPtr punchLeft() {
  // A left hook: elbow up, forearm across, the chest turns right into it.
  return punch("Punch Left", "Lpunch",
               {{B::LeftUpperArm, {-80, 25, 5}},
                {B::LeftLowerArm, {0, 95, 0}},
                {B::Spine, {5, 25, 0}},
                {B::Chest, {0, 10, 0}},
                {B::Head, {0, -25, 0}}},
               kImpact);
}

// Lands at 0.3 s rather than kImpact, so the wind-up is a little longer and the return to guard a
// little shorter than in the other punches.
ClipPtr punchUp() {
  // A left uppercut: dip, then drive the fist up from the hips.
  auto c = punch("Punch Up", "uppunch",
                 {{B::LeftUpperArm, {-110, 0, 60}},
                  {B::LeftLowerArm, {0, 100, 0}},
                  {B::Spine, {-5, 15, 0}},
                  {B::Head, {-10, -10, 0}}},
                 0.3f);
  return c;
}

// --- armed ---------------------------------------------------------------------------------

// A rifle held across the body: right hand at the grip, left hand under the barrel.
const PoseKeys kRifleArms = {{B::RightUpperArm, {-35, 0, -70}}, {B::RightLowerArm, {0, -105, 0}},
                             {B::LeftUpperArm, {-75, 30, 50}},  {B::LeftLowerArm, {0, 50, 0}},
                             {B::RightHand, {0, 0, 10}},        {B::LeftHand, {0, 0, -20}}};

// Keys no legs, hips or root, so the clip leaves the lower body free for another one. The yaws of
// spine, chest and head, 10 + 5 - 15, cancel out and the face looks straight ahead over a turned
// torso.
ClipPtr armedUpperBody() {
  auto c = makeClip("Armed Upper Body", 2.0f, true);
  keyPose(*c, 0, kRifleArms);
  keyPose(*c, 0, {{B::Spine, {4, 10, 0}}, {B::Chest, {0, 5, 0}}, {B::Head, {0, -15, 0}}});
  keyPose(*c, 1.0f, {{B::Chest, {-1.5f, 5, 0}}});
  return done(c);
}

// Repeats the arms, torso and breath of armedUpperBody() with a staggered stance added. Keep the
// two in step, or the rifle will shift when one replaces the other.
ClipPtr armedIdle() {
  auto c = makeClip("Armed Idle", 2.0f, true);
  keyPose(*c, 0, kRifleArms);
  keyPose(*c, 0, {{B::Spine, {4, 10, 0}}, {B::Chest, {0, 5, 0}}, {B::Head, {0, -15, 0}}});
  keyPose(*c, 1.0f, {{B::Chest, {-1.5f, 5, 0}}});
  keyPose(*c, 0,
          {{B::LeftUpperLeg, {-8, 0, 6}},
           {B::RightUpperLeg, {6, 0, -6}},
           {B::LeftLowerLeg, {10, 0, 0}},
           {B::RightLowerLeg, {8, 0, 0}}});
  c->keyHips(0, {0, -0.02f, 0});
  return done(c);
}

// The arms hold the rifle instead of swinging, so armCycle() isn't called, which is why the strafe
// gaits have zero arm swing and elbow bend. The torso faces forward whatever the direction; only
// legs and root follow it.
ClipPtr strafe(const char* name, const Gait& g, Vec2 direction) {
  auto c = makeClip(name, g.length, true);
  legCycle(*c, g, direction);
  keyPose(*c, 0, kRifleArms);
  keyPose(*c, 0, {{B::Spine, {g.torsoPitch, 10, 0}}, {B::Head, {-g.torsoPitch * 0.6f, -15, 0}}});
  return done(c);
}

constexpr Gait kStrafeWalk{"", 1.0f, 1.5f, 20, 5, 35, 0, 0, 4, 0.02f};
constexpr Gait kStrafeRun{"", 0.75f, 3.0f, 32, 12, 60, 0, 0, 9, 0.035f};

ClipPtr reload() {
  auto c = makeClip("Reload", 1.6f, false);
  // The left hand drops the magazine, fetches one from the belt and seats it.
  keyPose(*c, 0, kRifleArms);
  // From here only the left arm and the head are keyed until the end, so the right hand keeps its
  // grip.
  keyPose(*c, 0.35f, {{B::LeftUpperArm, {-40, 10, 60}}, {B::LeftLowerArm, {0, 80, 0}}});
  keyPose(*c, 0.8f, {{B::LeftUpperArm, {10, 0, 70}}, {B::LeftLowerArm, {0, 60, 0}}, {B::Head, {20, -10, 0}}});
  keyPose(*c, 1.2f, {{B::LeftUpperArm, {-55, 20, 55}}, {B::LeftLowerArm, {0, 75, 0}}, {B::Head, {10, -15, 0}}});
  keyPose(*c, 1.6f, kRifleArms);
  // These head keys are added after the later ones at 0.8 and 1.2 s, so the clip must accept keys
  // out of time order; driving() relies on this too.
  keyPose(*c, 0, {{B::Head, {0, -15, 0}}});
  keyPose(*c, 1.6f, {{B::Head, {0, -15, 0}}});
  c->addEvent(0.35f, "bulletcasing");
  // Fires 0.2 s after the hand reaches the rifle again and 0.2 s before the clip ends, so it comes
  // before the final pose.
  c->addEvent(1.4f, "reload");
  return done(c);
}

ClipPtr pullBolt() {
  auto c = makeClip("Pull Bolt", 0.8f, false);
  // The right hand leaves the grip, works the bolt back and forward, returns.
  keyPose(*c, 0, kRifleArms);
  keyPose(*c, 0.25f, {{B::RightUpperArm, {-45, 0, -60}}, {B::RightLowerArm, {0, -125, 0}}});
  // The pull itself: the upper arm swings back from -45 to -20 degrees in 0.2 s while the elbow
  // stays folded.
  keyPose(*c, 0.45f, {{B::RightUpperArm, {-20, 0, -70}}, {B::RightLowerArm, {0, -130, 0}}});
  keyPose(*c, 0.8f, kRifleArms);
  return done(c);
}

// --- death and getting up --------------------------------------------------------------------

constexpr float kLyingDrop = 0.85f;  // the hips end up 15 cm above the ground

// Doesn't loop and has no closing upright pose, so its last keys leave the body on the ground.
// Negative hip pitch tips it backward, through -25 to -90.
ClipPtr die() {
  auto c = makeClip("Die", 1.4f, false);
  // Knees give, the body topples backward and lies on its back, arms out.
  keyPose(*c, 0,
          {{B::Hips, {0, 0, 0}},
           {B::Spine, {0, 0, 0}},
           {B::LeftUpperLeg, {0, 0, 0}},
           {B::RightUpperLeg, {0, 0, 0}},
           {B::LeftLowerLeg, {0, 0, 0}},
           {B::RightLowerLeg, {0, 0, 0}}});
  keyPose(*c, 0, kArmsDown);
  keyPose(*c, 0.5f,
          {{B::Hips, {-25, 0, 5}},
           {B::Spine, {20, 0, 0}},
           {B::LeftUpperLeg, {-60, 0, 0}},
           {B::RightUpperLeg, {-50, 0, 0}},
           {B::LeftLowerLeg, {90, 0, 0}},
           {B::RightLowerLeg, {80, 0, 0}},
           {B::LeftUpperArm, {-40, 0, 40}},
           {B::RightUpperArm, {-30, 0, -45}}});
  keyPose(*c, 1.1f,
          {{B::Hips, {-90, 0, 8}},
           {B::Spine, {-5, 0, 0}},
           {B::LeftUpperLeg, {-15, 0, 8}},
           {B::RightUpperLeg, {-5, 0, -6}},
           {B::LeftLowerLeg, {25, 0, 0}},
           {B::RightLowerLeg, {10, 0, 0}},
           {B::LeftUpperArm, {0, 0, 20}},
           {B::RightUpperArm, {0, 0, -30}},
           {B::Head, {-10, 20, 0}}});
  // Repeats the hip rotation of 1.1 s so that the body lies still for the last 0.3 s.
  keyPose(*c, 1.4f, {{B::Hips, {-90, 0, 8}}});
  c->keyHips(0, {0, 0, 0});
  c->keyHips(0.5f, {0, -0.35f, -0.1f});
  c->keyHips(1.1f, {0, -kLyingDrop, -0.3f});
  return done(c);
}

// Both variants start at kLyingDrop with the hips pitched 90 degrees, forward on the belly or
// backward on the back. They differ up to 0.7 s and share the kneel at 1.4 s and the rise after
// it. The back variant starts with the hip pitch and height at which die() ends.
ClipPtr getUp(const char* name, bool fromBelly) {
  auto c = makeClip(name, 2.2f, false);
  float lying = fromBelly ? 90.0f : -90.0f;
  // Lying flat, then pushed up (onto the hands or sitting up), to a kneel, to standing.
  keyPose(*c, 0,
          {{B::Hips, {lying, 0, 0}},
           {B::Spine, {0, 0, 0}},
           {B::LeftUpperLeg, {0, 0, 5}},
           {B::RightUpperLeg, {0, 0, -5}},
           {B::LeftLowerLeg, {0, 0, 0}},
           {B::RightLowerLeg, {0, 0, 0}}});
  keyPose(*c, 0,
          fromBelly ? PoseKeys{{B::LeftUpperArm, {-160, 0, 20}},
                               {B::RightUpperArm, {-160, 0, -20}},
                               {B::LeftLowerArm, {0, 60, 0}},
                               {B::RightLowerArm, {0, -60, 0}}}
                    : PoseKeys{{B::LeftUpperArm, {0, 0, 20}},
                               {B::RightUpperArm, {0, 0, -20}},
                               {B::LeftLowerArm, {0, 0, 0}},
                               {B::RightLowerArm, {0, 0, 0}}});
  // From the belly the nearly straight arms push the chest up with the hips still pitched 60
  // degrees; from the back the spine curls 50 degrees to sit up instead.
  if (fromBelly) {
    keyPose(*c, 0.7f,
            {{B::Hips, {60, 0, 0}},
             {B::Spine, {-20, 0, 0}},
             {B::LeftUpperLeg, {-40, 0, 5}},
             {B::RightUpperLeg, {-20, 0, -5}},
             {B::LeftLowerLeg, {90, 0, 0}},
             {B::RightLowerLeg, {60, 0, 0}},
             {B::LeftUpperArm, {-90, 0, 70}},
             {B::RightUpperArm, {-90, 0, -70}},
             {B::LeftLowerArm, {0, 5, 0}},
             {B::RightLowerArm, {0, -5, 0}}});
  } else {
    keyPose(*c, 0.7f,
            {{B::Hips, {-10, 0, 0}},
             {B::Spine, {50, 0, 0}},
             {B::LeftUpperLeg, {-80, 0, 5}},
             {B::RightUpperLeg, {-60, 0, -5}},
             {B::LeftLowerLeg, {120, 0, 0}},
             {B::RightLowerLeg, {90, 0, 0}},
             {B::LeftUpperArm, {30, 0, 60}},
             {B::RightUpperArm, {30, 0, -60}}});
  }
  // A kneel on the right knee with the left foot planted: the left leg sums to -90 + 95 - 5 = 0,
  // while the right foot bends -80 to rest on its toes.
  keyPose(*c, 1.4f,
          {{B::Hips, {20, 0, 0}},
           {B::Spine, {20, 0, 0}},
           {B::LeftUpperLeg, {-90, 0, 3}},
           {B::RightUpperLeg, {-10, 0, -3}},
           {B::LeftLowerLeg, {95, 0, 0}},
           {B::RightLowerLeg, {100, 0, 0}},
           {B::LeftFoot, {-5, 0, 0}},
           {B::RightFoot, {-80, 0, 0}},
           {B::LeftUpperArm, {-20, 0, kArmDown}},
           {B::RightUpperArm, {-20, 0, -kArmDown}},
           {B::LeftLowerArm, {0, 30, 0}},
           {B::RightLowerArm, {0, -30, 0}}});
  keyPose(*c, 2.2f, {{B::Hips, {0, 0, 0}}, {B::Spine, {0, 0, 0}}});
  // Together with the line above and below, this returns each bone the clip has moved to standing;
  // a bone added to the earlier keys needs a closing key here too.
  keyPose(*c, 2.2f, kLegsStraight);
  keyPose(*c, 2.2f, kArmsDown);
  c->keyHips(0, {0, -kLyingDrop, 0});
  c->keyHips(0.7f, {0, -0.6f, 0});
  c->keyHips(1.4f, {0, -0.45f, 0});
  c->keyHips(2.2f, {0, 0, 0});
  // Comes with the very last key, whereas land() sends the same event halfway through.
  c->addEvent(2.2f, "move");
  return done(c);
}

// --- seated ------------------------------------------------------------------------------

const PoseKeys kSeatedLegs = {{B::LeftUpperLeg, {-85, 0, 6}}, {B::RightUpperLeg, {-85, 0, -6}},
                              {B::LeftLowerLeg, {85, 0, 0}},  {B::RightLowerLeg, {85, 0, 0}},
                              {B::LeftFoot, {-5, 0, 0}},      {B::RightFoot, {-5, 0, 0}}};

ClipPtr driving() {
  auto c = makeClip("Driving", 2.0f, true);
  keyPose(*c, 0, kSeatedLegs);
  // Hands on the wheel ahead of the chest.
  keyPose(*c, 0,
          {{B::LeftUpperArm, {-50, 0, 65}},
           {B::RightUpperArm, {-50, 0, -65}},
           {B::LeftLowerArm, {0, 45, 0}},
           {B::RightLowerArm, {0, -45, 0}},
           {B::Spine, {-8, 0, 0}}});
  keyPose(*c, 1.0f, {{B::Head, {2, 0, 0}}});
  keyPose(*c, 0, {{B::Head, {0, 0, 0}}});
  // Lowers the hips by kSeatDrop to match the figure's root, which is placed that far below the
  // seat.
  c->keyHips(0, {0, -kSeatDrop, 0});
  return done(c);
}

// A motorbike rider: torso pitch, how tucked the arms are, lean into the turn, where the feet go.
struct RiderPose {
  const char* name;
  // Degrees. A positive lean is to the right, neckUp tilts the head back against torsoPitch, and
  // elbow is the bend of both forearms.
  float torsoPitch, neckUp, elbow, lean;
  bool leftFootDown, rightFootDown;
  float hipsLift;
};

// Splits each torso angle over several bones so the back curves. For kFastRight, a pitch of 45
// becomes 27 at the spine and 18 at the chest, with the neck taking back 35; a lean of 20 becomes
// -12 at the hips and -8 at the spine, with the neck returning 10. The upper arms reach less as
// the torso comes down: -55 + 18 = -37.
ClipPtr rider(const RiderPose& r) {
  auto c = makeClip(r.name, 1.5f, true);
  // Feet on the pegs, or a foot reaching the ground at a standstill.
  const Vec3 pegThigh{-70, 0, 8}, pegKnee{100, 0, 0}, groundThigh{-35, 0, 18}, groundKnee{25, 0, 0};
  keyPose(*c, 0,
          {{B::LeftUpperLeg, r.leftFootDown ? groundThigh : pegThigh},
           {B::LeftLowerLeg, r.leftFootDown ? groundKnee : pegKnee},
           {B::RightUpperLeg, r.rightFootDown ? Vec3(-35, 0, -18) : Vec3(-70, 0, -8)},
           {B::RightLowerLeg, r.rightFootDown ? groundKnee : pegKnee},
           {B::LeftFoot, {-20, 0, 0}},
           {B::RightFoot, {-20, 0, 0}}});
  // Arms reach forward to the bars; a lean rolls hips and spine and keeps the head level.
  keyPose(*c, 0,
          {{B::LeftUpperArm, {-55 + r.torsoPitch * 0.4f, 0, 65}},
           {B::RightUpperArm, {-55 + r.torsoPitch * 0.4f, 0, -65}},
           {B::LeftLowerArm, {0, r.elbow, 0}},
           {B::RightLowerArm, {0, -r.elbow, 0}},
           {B::Hips, {0, 0, -r.lean * 0.6f}},
           {B::Spine, {r.torsoPitch * 0.6f, 0, -r.lean * 0.4f}},
           {B::Chest, {r.torsoPitch * 0.4f, 0, 0}},
           {B::Neck, {-r.neckUp, 0, r.lean * 0.5f}}});
  keyPose(*c, 0.75f, {{B::Chest, {r.torsoPitch * 0.4f + 1, 0, 0}}});
  c->keyHips(0, {0, -kSeatDrop + r.hipsLift, 0});
  return done(c);
}

constexpr float kRiderLean = 20;  // degrees at full "right"
// The first flag is the left foot and the second the right: a stopped rider props the bike with
// the left foot, and a reversing one uses both.
constexpr RiderPose kStopped{"Rider Stopped", 10, 5, 25, 0, true, false, 0};
constexpr RiderPose kCruise{"Rider Cruise", 25, 15, 30, 0, false, false, 0};
// The left and right variants differ from their centre pose only in lean, so blending between them
// changes nothing else.
constexpr RiderPose kCruiseLeft{"Rider Cruise Left", 25, 15, 30, -kRiderLean, false, false, 0};
constexpr RiderPose kCruiseRight{"Rider Cruise Right", 25, 15, 30, kRiderLean, false, false, 0};
constexpr RiderPose kFast{"Rider Fast", 45, 35, 55, 0, false, false, 0};
constexpr RiderPose kFastLeft{"Rider Fast Left", 45, 35, 55, -kRiderLean, false, false, 0};
constexpr RiderPose kFastRight{"Rider Fast Right", 45, 35, 55, kRiderLean, false, false, 0};
constexpr RiderPose kReverse{"Rider Reverse", 5, 0, 20, 0, true, true, 0};
// Rises 0.15 m off the seat, which puts the hips at -0.45 + 0.15 = -0.30 m.
constexpr RiderPose kAirborne{"Rider Airborne", 35, 25, 45, 0, false, false, 0.15f};

ClipPtr passengerSeated() {
  auto c = makeClip("Passenger Seated", 2.0f, true);
  keyPose(*c, 0,
          {{B::LeftUpperLeg, {-65, 0, 12}},
           {B::RightUpperLeg, {-65, 0, -12}},
           {B::LeftLowerLeg, {105, 0, 0}},
           {B::RightLowerLeg, {105, 0, 0}},
           {B::LeftFoot, {-25, 0, 0}},
           {B::RightFoot, {-25, 0, 0}},
           {B::LeftUpperArm, {-40, 0, 70}},
           {B::RightUpperArm, {-40, 0, -70}},
           {B::LeftLowerArm, {0, 70, 0}},
           {B::RightLowerArm, {0, -70, 0}},
           {B::Spine, {15, 0, 0}},
           {B::Neck, {-10, 0, 0}}});
  // A slow glance of 8 degrees to the right is the clip's only movement.
  keyPose(*c, 1.0f, {{B::Neck, {-10, 8, 0}}});
  c->keyHips(0, {0, -kSeatDrop, 0});
  return done(c);
}

// Fills each member of HumanoidClips. A member added there but not assigned here would stay a null
// pointer.
HumanoidClips buildClips() {
  HumanoidClips k;
  k.idle = idle();
  k.walk = walk(0, "Walk");
  k.walkLeanLeft = walk(-1, "Walk Lean Left");
  k.walkLeanRight = walk(1, "Walk Lean Right");
  k.run = run(0, "Run");
  k.runLeanLeft = run(-1, "Run Lean Left");
  k.runLeanRight = run(1, "Run Lean Right");
  k.sprint = sprint(0, "Sprint");
  k.sprintLeanLeft = sprint(-1, "Sprint Lean Left");
  k.sprintLeanRight = sprint(1, "Sprint Lean Right");
  k.crouchIdle = crouchIdle();
  k.crouchWalk = crouchWalk();
  k.jump = jump();
  k.fall = fall();
  k.land = land();
  k.roll = roll();
  k.punchRight = punchRight();
  k.punchLeft = punchLeft();
  k.punchUp = punchUp();
  k.armedIdle = armedIdle();
  k.armedUpperBody = armedUpperBody();
  k.strafeForward = strafe("Strafe Forward", kStrafeWalk, {0, 1});
  k.strafeBack = strafe("Strafe Back", kStrafeWalk, {0, -1});
  k.strafeLeft = strafe("Strafe Left", kStrafeWalk, {-1, 0});
  k.strafeRight = strafe("Strafe Right", kStrafeWalk, {1, 0});
  k.strafeRunForward = strafe("Strafe Run Forward", kStrafeRun, {0, 1});
  k.strafeRunBack = strafe("Strafe Run Back", kStrafeRun, {0, -1});
  k.strafeRunLeft = strafe("Strafe Run Left", kStrafeRun, {-1, 0});
  k.strafeRunRight = strafe("Strafe Run Right", kStrafeRun, {1, 0});
  k.reload = reload();
  k.pullBolt = pullBolt();
  k.die = die();
  k.getUpFromBack = getUp("Get Up From Back", false);
  k.getUpFromBelly = getUp("Get Up From Belly", true);
  k.driving = driving();
  k.riderStopped = rider(kStopped);
  k.riderCruise = rider(kCruise);
  k.riderCruiseLeft = rider(kCruiseLeft);
  k.riderCruiseRight = rider(kCruiseRight);
  k.riderFast = rider(kFast);
  k.riderFastLeft = rider(kFastLeft);
  k.riderFastRight = rider(kFastRight);
  k.riderReverse = rider(kReverse);
  k.riderAirborne = rider(kAirborne);
  k.passengerSeated = passengerSeated();
  return k;
}

}  // namespace

const HumanoidClips& humanoidClips() {
  // Initialised once, on the first call, even if several threads arrive together; later calls
  // return the same set. That first caller pays for building all the clips.
  static const HumanoidClips clips = buildClips();
  return clips;
}

}  // namespace content
