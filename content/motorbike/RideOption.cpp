// The developer shortcut --ride MotoN: rides a motorbike from the first frames, watched by the
// follow camera rig. Where the scene has boarding it is a thin script over it: the bike goes to
// the test straight, the character steps into its boarding volume and enter is pressed. Scenes
// without boarding (the test tracks, which have no character) switch the bike on directly.

#include <memory>
#include <string>

#include "content/cameras/FollowCameraRig.h"
#include "content/character/PlayerCharacter.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/boarding/EnterAndExitMoto.h"
#include "game/boarding/EnterExitMotoHandler.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"

namespace content {

using namespace engine;

namespace {

// Frames to wait for the boarding volume to notice the character before giving up.
constexpr int kBoardingPatience = 50;

class RideStarter : public FrameSystem {
 public:
  RideStarter(Runtime& rt, std::string name) : rt_(rt), name_(std::move(name)) {}

  void pollDevices() override {
    if (state_ == State::Done) return;
    Scene& scene = rt_.scene();
    if (state_ == State::Boarding) {
      pressEnterWhenAtTheBike(scene);
      return;
    }
    state_ = State::Done;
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
    // The bike skips its parking settle, which would switch it off under the rider.
    bike->stopAllRoutines();

    auto* board = moto->getComponent<game::EnterAndExitMoto>();
    SceneObject* player = scene.find(kPlayerCharacterName);
    if (board && board->MHandler && player) {
      standAt(*player, board->ExitMotoPos->position());
      handler_ = board->MHandler.get();
      slot_ = game::EnterAndExitMoto::slotOf(board->MotoName);
      state_ = State::Boarding;
      return;
    }

    bike->setEnabled(true);
    bike->activeControl = true;
    for (const char* part : {"Sounds", "MainBody/BrakeLight"})
      if (Transform* t = moto->transform().find(part)) t->object().setActive(true);
    if (bike->PlayerOnMoto) bike->PlayerOnMoto->setActive(true);
    for (Camera* c : Camera::allEnabled(scene)) c->setEnabled(false);
    makeFollowCameraRig(scene).SetTarget(*moto);
  }

 private:
  enum class State { Start, Boarding, Done };

  static void standAt(SceneObject& player, Vec3 p) {
    player.transform().setPosition(p);
    if (auto* body = player.getComponent<RigidBody>()) body->setPosition(p);
  }

  void pressEnterWhenAtTheBike(Scene& scene) {
    game::EnterExitMotoHandler* h = handler_.get();
    if (h && slot_ != 0 && h->slotFlag(slot_)) {
      h->ENTER_MOTO_BY_BUTTON();
      state_ = State::Done;
    } else if (!h || ++waited_ > kBoardingPatience) {
      Log::error("--ride: the character never reached \"" + name_ + "\" in scene \"" + scene.name() + "\"");
      state_ = State::Done;
    }
  }

  Runtime& rt_;
  std::string name_;
  State state_ = State::Start;
  Handle<game::EnterExitMotoHandler> handler_;
  int slot_ = 0;
  int waited_ = 0;
};

}  // namespace

void addRideOption(Runtime& rt, std::string motorbikeName) {
  rt.addSystem(std::make_unique<RideStarter>(rt, std::move(motorbikeName)));
}

}  // namespace content
