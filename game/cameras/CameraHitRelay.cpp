/*
 * Lets a collision through to the camera when a camera is set, the collision has at least one
 * contact and the camera's `playerCar` is this object's own BikeControl.
 */
#include "game/cameras/CameraHitRelay.h"

#include "engine/physics/PhysicsTypes.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"

namespace game {

void CameraHitRelay::OnCollisionEnter(const engine::Collision& collision) {
  if (!camera || collision.contacts.empty()) return;
  BikeCameraFallow& cam = *camera;
  if (cam.playerCar.get() != object().getComponent<BikeControl>()) return;
  cam.Collision(collision);
}

void CameraHitRelay::describe(engine::Describer<CameraHitRelay>& d) { d.field("camera", &CameraHitRelay::camera); }

}  // namespace game
