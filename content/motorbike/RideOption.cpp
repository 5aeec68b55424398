// The developer shortcut --ride MotoN: rides a motorbike from the first frame, with a plain chase
// view, until boarding and the follow camera take over this job.

#include <memory>
#include <string>

#include "content/motorbike/Motorbike.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/motorbike/BikeControl.h"

namespace content {

using namespace engine;

namespace {

// Follows a target from behind and above, turning with its heading.
class ChaseView : public Behaviour {
 public:
  Handle<Transform> target;
  float distance = 5.5f;  // m behind
  float height = 2.2f;    // m above
  float follow = 6;       // blend rate per second

  void LateUpdate() override {
    if (!target) return;
    Vec3 forward = target->forward();
    forward.y = 0;
    forward = length(forward) > 1e-3f ? normalized(forward) : axis::forward;
    Vec3 wanted = target->position() - forward * distance + Vec3(0, height, 0);
    Transform& t = transform();
    t.setPosition(snapped_ ? lerp(t.position(), wanted, rateFactor(follow, Time::deltaTime())) : wanted);
    snapped_ = true;
    t.lookAt(target->position() + Vec3(0, 0.6f, 0));
  }

  static void describe(Describer<ChaseView>& d) {
    d.field("target", &ChaseView::target);
    d.field("distance", &ChaseView::distance);
    d.field("height", &ChaseView::height);
  }

 private:
  bool snapped_ = false;
};

// Takes the bike over on the first frame of the scene, after every object has woken.
class RideStarter : public FrameSystem {
 public:
  RideStarter(Runtime& rt, std::string name) : rt_(rt), name_(std::move(name)) {}

  void pollDevices() override {
    if (done_) return;
    done_ = true;
    Scene& scene = rt_.scene();
    SceneObject* moto = scene.find(name_);
    auto* bike = moto ? moto->getComponent<game::BikeControl>() : nullptr;
    if (!bike) {
      Log::error("--ride: no motorbike named \"" + name_ + "\" in scene \"" + scene.name() + "\"");
      return;
    }
    // On a world with a test straight the ride starts there, so the throttle can be held at once.
    if (SceneObject* start = scene.find("LongStraightStart")) {
      Transform& at = start->transform();
      moto->transform().setPositionAndRotation(at.position() + at.up() * motorbikeTuning().rideHeight, at.rotation());
    }
    // The bike skips its parking settle and is switched on the way boarding does it.
    bike->stopAllRoutines();
    bike->setEnabled(true);
    bike->activeControl = true;
    for (const char* part : {"Sounds", "MainBody/BrakeLight"})
      if (Transform* t = moto->transform().find(part)) t->object().setActive(true);
    if (bike->PlayerOnMoto) bike->PlayerOnMoto->setActive(true);

    for (Camera* c : Camera::allEnabled(scene)) c->setEnabled(false);
    SceneObject& view = scene.createObject("RideChaseView");
    auto& cam = view.addComponent<Camera>();
    cam.fieldOfView = 60;
    auto& chase = view.addComponent<ChaseView>();
    chase.target = &moto->transform();
  }

 private:
  Runtime& rt_;
  std::string name_;
  bool done_ = false;
};

}  // namespace

void addRideOption(Runtime& rt, std::string motorbikeName) {
  rt.addSystem(std::make_unique<RideStarter>(rt, std::move(motorbikeName)));
}

}  // namespace content
