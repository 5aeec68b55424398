#include "content/motorbike/BikeRider.h"

#include "content/humanoid/HumanoidControllers.h"
#include "content/humanoid/HumanoidMeshes.h"
#include "content/humanoid/HumanoidRagdoll.h"
#include "content/humanoid/HumanoidRig.h"
#include "content/sounds/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/motorbike/BikeAnimation.h"

namespace content {

using namespace engine;
using game::BikeAnimation;

namespace {

// The figure's root below the seat point, so the seated hips rest on the seat (metres, layout).
constexpr Vec3 kRiderOffset{0, -0.5f, 0.22f};
constexpr float kRiderMass = 75;  // kg of the thrown body

// A full-body wheelie pose: hips position and pitch, and where each foot goes (layout points).
struct WheeliePose {
  const char* name;
  Vec3 hips;
  float hipsPitch;  // degrees, forward positive
  float hipsRoll;   // degrees
  Vec3 leftFoot, rightFoot;
  float footPitch;
};

// Standing on the pegs; one leg swung out; both legs trailing behind; crouched on the seat.
const WheeliePose kPoses[] = {
    {"StandUp", {0, 1.42f, -0.02f}, 25, 0, {-0.2f, 0.42f, -0.12f}, {0.2f, 0.42f, -0.12f}, 0},
    {"LegOut", {0.05f, 1.1f, -0.05f}, 15, -8, {-0.75f, 0.75f, 0.05f}, {0.2f, 0.42f, -0.12f}, -30},
    {"LegsBack", {0, 1.22f, 0.02f}, 40, 0, {-0.35f, 1.1f, -0.85f}, {0.35f, 1.1f, -0.85f}, 60},
    {"SeatCrouch", {0, 1.35f, -0.35f}, 35, 0, {-0.12f, 1.03f, -0.3f}, {0.12f, 1.03f, -0.3f}, 0},
};

Transform& point(Transform& parent, const char* name, Vec3 localPos, Quat localRot = identityQuat()) {
  SceneObject& o = parent.scene().createObject(name, &parent);
  o.transform().setLocalPosition(localPos);
  o.transform().setLocalRotation(localRot);
  return o.transform();
}

}  // namespace

void seatRagdollOff(SceneObject& figure) {
  for (RigidBody* body : figure.getComponentsInChildren<RigidBody>(true)) body->isKinematic = true;
  for (Collider* collider : figure.getComponentsInChildren<Collider>(true)) collider->setEnabled(false);
}

void buildBikeRider(const BikeRiderParts& p) {
  SceneObject& rider = *p.rider;
  // Seated directly on the visual body: re-seating after a crash puts it back there.
  rider.transform().setParent(p.mainBody, true);
  rider.transform().setLocalPosition(rider.transform().localPosition() + kRiderOffset);
  Humanoid figure = buildHumanoid(rider, HumanoidLook::rider());
  figure.animator->setController(riderController());
  RagdollSettings ragdoll;
  ragdoll.totalMass = kRiderMass;
  buildHumanoidRagdoll(*figure.animator, ragdoll);
  seatRagdollOff(rider);
  attachShapeRenderers(rider);

  auto& thud = point(rider.transform(), "RiderCrashSound", Vec3(0, 1, 0)).object().addComponent<AudioSource>();
  thud.clip = sounds::crashThud();
  thud.playOnAwake = false;
  thud.minDistance = 3;

  auto& anim = rider.addComponent<BikeAnimation>();
  anim.ikActive = true;
  anim.myBike = p.bikeRoot;
  anim.player = &rider.transform();
  anim.eventPoint = p.lookAhead;
  anim.crashSound = &thud;
  anim.IKPoints.leftHand = p.handleLeft;
  anim.IKPoints.rightHand = p.handleRight;
  anim.IKPoints.leftFoot = p.pegLeft;
  anim.IKPoints.rightFoot = p.pegRight;

  Transform& poses = point(*p.mainBody, "WheeliePoses", Vec3(0));
  for (const WheeliePose& w : kPoses) {
    Transform& root = point(poses, w.name, Vec3(0));
    BikeAnimation::TakcharkhArray pose;
    pose.Spine = &point(root, "Spine", p.layoutOrigin + w.hips, euler(w.hipsPitch, 0, w.hipsRoll));
    pose.LeftFootMod = &point(root, "LeftFoot", p.layoutOrigin + w.leftFoot, euler(w.footPitch, 0, 0));
    pose.RightFootMod = &point(root, "RightFoot", p.layoutOrigin + w.rightFoot, euler(w.footPitch, 0, 0));
    anim.IKPoints.TakcharkhModes.push_back(pose);
  }
}

}  // namespace content
