#include "game/boarding/TelportToThis.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

void TelportToThis::Telport() {
  BikeControl* bike = Player ? Player->playerCar.get() : nullptr;
  RigidBody* body = bike ? bike->getComponent<RigidBody>() : nullptr;
  if (!body) return;

  // The motorbike's inertia is tuned, not computed from its colliders (its pitch is kept stiff
  // against bouncing at speed), so the tuned tensor stays: recomputing it would undo the tuning.
  body->setAngularVelocity(Vec3(0));

  const Vec3 p = transform().position();
  const Quat q = transform().rotation();
  body->setPosition(p);
  body->setRotation(q);
  // A move queued earlier in the frame (the bike's roll levelling) would put the old heading back.
  body->moveRotation(q);
  bike->transform().setPositionAndRotation(p, q);
  body->sleep();
}

void TelportToThis::describe(Describer<TelportToThis>& d) {
  d.field("Player", &TelportToThis::Player);
  d.op("Telport", &TelportToThis::Telport);
}

}  // namespace game
