// The developer shortcut --ride MotoN: rides a motorbike from the first frames, watched by the
// follow camera rig. Where the scene has boarding it is a thin script over it: the bike goes to
// the test straight, the character steps into its boarding volume and enter is pressed, all on
// the first frame. Scenes
// without boarding (the test tracks, which have no character) switch the bike on directly.

#include <memory>
#include <string>

#include "content/cameras/FollowCameraRig.h"
#include "content/character/PlayerCharacter.h"
#include "content/hud/RidingHud.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/boarding/EnterAndExitMoto.h"
#include "game/boarding/EnterExitMotoHandler.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeCamera.h"
#include "game/motorbike/BikeControl.h"

namespace content {

using namespace engine;

namespace {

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

    auto* board = moto->getComponent<game::EnterAndExitMoto>();
    SceneObject* player = scene.find(kPlayerCharacterName);
    Collider* feet = player ? player->getComponent<Collider>() : nullptr;
    if (board && board->MHandler && feet) {
      // The character steps into the bike's volume; telling the trigger now (rather than at the
      // next physics step) lets the ride start on this very frame.
      Vec3 p = board->ExitMotoPos->position();
      player->transform().setPosition(p);
      if (auto* body = player->getComponent<RigidBody>()) body->setPosition(p);
      board->OnTriggerStay(*feet);
      board->MHandler->ENTER_MOTO_BY_BUTTON();
      if (!bike->enabled()) Log::error("--ride: boarding \"" + name_ + "\" failed in scene \"" + scene.name() + "\"");
      return;
    }

    // The bike skips its parking settle and is switched on the way boarding does it.
    bike->stopAllRoutines();
    bike->setEnabled(true);
    bike->activeControl = true;
    for (const char* part : {"Sounds", "MainBody/BrakeLight"})
      if (Transform* t = moto->transform().find(part)) t->object().setActive(true);
    if (bike->PlayerOnMoto) bike->PlayerOnMoto->setActive(true);
    for (Camera* c : Camera::allEnabled(scene)) c->setEnabled(false);
    game::BikeCameraFallow& follow = makeFollowCameraRig(scene);
    follow.SetTarget(*moto);
    // The riding HUD over it; on the touch layout its controls ride the bike.
    RidingHud hud = addRidingHud(scene, follow);
    hud.hud.SetTargett();
    bike->controlMode = motorbikeControlMode(scene);
  }

 private:
  Runtime& rt_;
  std::string name_;
  bool done_ = false;
};

}  // namespace

std::string rideProblem(Scene& scene, const std::string& name) {
  SceneObject* moto = scene.find(name);
  if (moto && moto->getComponent<game::BikeControl>()) return "";
  std::string known;
  for (game::BikeControl* b : scene.findObjectsOfType<game::BikeControl>(true))
    known += (known.empty() ? "" : ", ") + b->object().name();
  return "--ride: no motorbike named \"" + name + "\" in scene \"" + scene.name() + "\"" +
         (known.empty() ? std::string("; it has none") : "; motorbikes there: " + known);
}

void addRideOption(Runtime& rt, std::string motorbikeName) {
  rt.addSystem(std::make_unique<RideStarter>(rt, std::move(motorbikeName)));
}

}  // namespace content
