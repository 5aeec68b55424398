#include "content/world/FallCatcher.h"

#include "content/character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/character/ThirdPersonController.h"
#include "game/motorbike/BikeControl.h"

namespace content {

using namespace engine;

void FallCatcher::Start() {
  watched_.clear();
  Scene& s = scene();
  // Inactive ones too: the bikes' controllers and the character come and go with boarding.
  for (game::BikeControl* bike : s.findObjectsOfType<game::BikeControl>(true))
    if (RigidBody* rb = bike->getComponent<RigidBody>())
      watched_.push_back({rb, bike->transform().position(), bike->transform().rotation(), false, true});
  for (game::ThirdPersonController* c : s.findObjectsOfType<game::ThirdPersonController>(true)) {
    RigidBody* rb = c->getComponent<RigidBody>();
    if (!rb) continue;
    const SceneObject* spawn = s.find(kSpawnPointName);
    const Transform& at = spawn ? spawn->transform() : c->transform();
    watched_.push_back({rb, at.position(), at.rotation(), true, false});
  }
}

void FallCatcher::FixedUpdate() {
  for (const Watched& w : watched_) {
    RigidBody* rb = w.body.get();
    // A character riding a bike is inactive under it: the bike is the one watched then.
    if (!rb || !rb->object().activeInHierarchy() || rb->transform().position().y >= floorHeight) continue;
    putBack(w);
  }
}

void FallCatcher::putBack(const Watched& w) {
  RigidBody& rb = *w.body;
  Transform& t = rb.transform();
  const Quat rotation = w.keepHeading ? t.rotation() : w.rotation;
  rb.setVelocity(Vec3(0));
  rb.setAngularVelocity(Vec3(0));
  rb.setPosition(w.position);
  rb.setRotation(rotation);
  t.setPositionAndRotation(w.position, rotation);
  // A bike rests where it was put, as the recover control leaves it, until it is ridden on.
  if (w.rests) rb.sleep();
  ++caught;
  Log::info("'" + t.object().name() + "' fell out of the world and was put back where it started");
}

void FallCatcher::describe(Describer<FallCatcher>& d) {
  d.field("floorHeight", &FallCatcher::floorHeight);
  d.field("caught", &FallCatcher::caught);
}

FallCatcher& addFallCatcher(Scene& scene) { return scene.createObject(kFallCatcherName).addComponent<FallCatcher>(); }

}  // namespace content
