/*
 * Puts a walking humanoid and a seated rider into a scene and turns axes and buttons into Animator
 * parameters every frame. For the walker, Update writes the parameters, the controller plays clips
 * from them, and OnAnimatorMove carries the clips' root motion back onto the transform, so input
 * never moves the figure directly. Events in the clips return through the small public methods to
 * received. Nothing here tests for ground: two countdown timers stand in for the flight of a jump.
 */
#include "content/demo/AnimationDemo.h"

#include <cmath>

#include "content/humanoid/HumanoidControllers.h"
#include "content/humanoid/HumanoidMeshes.h"
#include "content/humanoid/HumanoidRig.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::Animator;
using engine::Input;
using engine::Time;

// The shared end of the clip event methods. The count grows even when the same event comes twice
// running, which lastEvent alone could not show.
void AnimationDemoDriver::received(const char* event) {
  lastEvent = event;
  ++eventCount;
}

void AnimationDemoDriver::Update() {
  auto* anim = getComponent<Animator>();
  if (!anim) return;
  float dt = Time::deltaTime();
  float vertical = Input::getAxis("Vertical");
  float horizontal = Input::getAxis("Horizontal");
  bool moving = std::fabs(vertical) > 0.01f || std::fabs(horizontal) > 0.01f;
  // Run matters only together with a direction; held alone it leaves the target at 0.
  float target = moving ? (Input::getButton("Run") ? runVelocity : walkVelocity) : 0.0f;
  // The current value is read back from the animator and moved at a fixed rate, so there is no
  // copy here to keep in step. At 2 per second, going from rest to the run value 1.5 takes 0.75 s.
  anim->setFloat("velocity", engine::moveToward(anim->getFloat("velocity"), target, velocityRate * dt));
  anim->setFloat("bodyrotation",
                 engine::blendToward(anim->getFloat("bodyrotation"), horizontal * 0.5f, engine::rateFactor(8, dt)));
  anim->setBool("running", Input::getButton("Run"));

  // A jump is refused until the last one has landed, so holding or tapping the button cannot
  // restart the timers in the air.
  if (Input::getButtonDown("Jump") && airTimer <= 0) {
    jumpTimer = jumpSeconds;
    airTimer = airSeconds;
  }
  // Both timers count down to 0 and stop there. With 0.5 s and 0.9 s, "jumping" clears first and
  // the figure stays off the ground for another 0.4 s.
  jumpTimer = engine::moveToward(jumpTimer, 0, dt);
  airTimer = engine::moveToward(airTimer, 0, dt);
  anim->setBool("jumping", jumpTimer > 0);
  anim->setBool("isgrounded", airTimer <= 0);

  if (Input::getButtonDown("Fire1")) anim->setTrigger("punch");
  // Tested after the jump has set airTimer, so pressing both in one frame jumps and does not roll.
  if (Input::getButtonDown("Roll") && airTimer <= 0) anim->setTrigger("roll");
  // The crouch state lives in the animator's own parameter; each press flips what is stored there.
  if (Input::getButtonDown("Crouch")) anim->setBool("crouched", !anim->getBool("crouched"));
}

void AnimationDemoDriver::OnAnimatorMove() {
  // The figure walks by its clips' root motion; there is no ground to keep it on but the plane.
  auto* anim = getComponent<Animator>();
  engine::Transform& t = transform();
  engine::Vec3 p = t.position() + anim->deltaPosition();
  // Drops any vertical root motion, so a jump clip cannot leave the figure above or below the
  // plane.
  p.y = 0;
  // The frame's turn is applied on the left, in world space. Normalizing keeps rounding errors
  // from building up over many small products.
  t.setPositionAndRotation(p, engine::normalized(anim->deltaRotation() * t.rotation()));
}

void AnimationDemoDriver::describe(engine::Describer<AnimationDemoDriver>& d) {
  d.field("lastEvent", &AnimationDemoDriver::lastEvent);
  d.field("eventCount", &AnimationDemoDriver::eventCount);
  d.field("airTimer", &AnimationDemoDriver::airTimer);
  d.op("roll", &AnimationDemoDriver::roll);
  d.op("rollout", &AnimationDemoDriver::rollout);
  d.op("Rpunch", &AnimationDemoDriver::Rpunch);
  d.op("Lpunch", &AnimationDemoDriver::Lpunch);
  d.op("uppunch", &AnimationDemoDriver::uppunch);
  d.op("reload", &AnimationDemoDriver::reload);
  d.op("bulletcasing", &AnimationDemoDriver::bulletcasing);
  d.op("move", &AnimationDemoDriver::move);
}

void AnimationDemoRider::Update() {
  auto* anim = getComponent<Animator>();
  if (!anim) return;
  // The axis is scaled without smoothing, unlike the walker's velocity: half "Vertical" gives 60
  // at the default topSpeed, and a negative axis gives a negative speed.
  anim->setFloat("speed", Input::getAxis("Vertical") * topSpeed);
  anim->setFloat("right", Input::getAxis("Horizontal"));
  anim->setBool("grounded", !Input::getButton("Jump"));
}

void AnimationDemoRider::describe(engine::Describer<AnimationDemoRider>& d) {
  d.field("topSpeed", &AnimationDemoRider::topSpeed);
}

namespace {

// A floor, a sun, a seat under the rider and a camera from the right, framing the walker's first
// steps and the rider behind.
void addView(engine::Scene& scene, engine::Transform& rider) {
  constexpr engine::Vec3 kCameraAt{4.4f, 1.45f, 3.0f};
  constexpr engine::Vec3 kLookAt{0.0f, 0.8f, 0.6f};
  constexpr engine::Vec3 kSeatSize{0.32f, 0.5f, 0.7f};  // a plain block, the seat 0.5 m up
  engine::SceneObject& seat = scene.createObject("Seat");
  // The block is placed by its centre, so half its height lifts it onto the rider's floor level:
  // centre at y 0.25, top at 0.5.
  seat.transform().setPosition(rider.position() + engine::Vec3(0, kSeatSize.y / 2, 0.05f));
  seat.addComponent<engine::MeshRenderer>(engine::Mesh::box(kSeatSize),
                                          engine::Material::make({0.15f, 0.15f, 0.17f}, "Seat"));
  engine::SceneObject& floor = scene.createObject("Floor");
  floor.addComponent<engine::MeshRenderer>(engine::Mesh::plane(engine::Vec2(40), 8, 8),
                                           engine::Material::make({0.45f, 0.47f, 0.43f}, "Floor"));
  engine::SceneObject& sun = scene.createObject("Sun");
  sun.transform().setRotation(engine::euler(50, -30, 0));
  auto& light = sun.addComponent<engine::Light>();
  light.type = engine::LightType::Directional;
  light.intensity = 1.1f;
  engine::SceneObject& cam = scene.createObject("Camera");
  cam.transform().setPosition(kCameraAt);
  cam.transform().lookAt(kLookAt);
  cam.addComponent<engine::Camera>().fieldOfView = 45;
}

}  // namespace

// buildHumanoid comes first for each figure because it supplies the animator that receives the
// controller. The rider is positioned before addView, which reads that position to place the seat.
void buildAnimationDemo(engine::Scene& scene) {
  engine::SceneObject& walker = scene.createObject("Humanoid");
  Humanoid h = buildHumanoid(walker, HumanoidLook::player());
  h.animator->setController(characterController());
  walker.addComponent<AnimationDemoDriver>();

  engine::SceneObject& rider = scene.createObject("Rider");
  rider.transform().setPosition(engine::Vec3(-1.6f, 0, -1.0f));
  Humanoid r = buildHumanoid(rider, HumanoidLook::rider());
  r.animator->setController(riderController());
  rider.addComponent<AnimationDemoRider>();

  attachShapeRenderers(walker);
  attachShapeRenderers(rider);
  addView(scene, rider.transform());
}

}  // namespace content
