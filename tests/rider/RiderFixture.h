#pragma once
// A parked motorbike from the game's prefab with its rider shown; the bike's controller is off,
// so a test sets the speed, gear and wheelie the rider reads.

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "game/motorbike/BikeAnimation.h"
#include "tests/motorbike/BikeFixture.h"

namespace rider_test {

struct RiderFixture : bike_test::BikeFixture {
  game::BikeAnimation* anim = nullptr;
  engine::Animator* animator = nullptr;

  void buildSeated() {
    build();
    frames(1);
    bike->stopAllRoutines();
    bike->setEnabled(false);
    bike->PlayerOnMoto->setActive(true);
    anim = bike->PlayerOnMoto->getComponent<game::BikeAnimation>();
    animator = anim->animator.get();
    // In first gear, so the rider counts as riding forward.
    bike->currentGear = 1;
    bike->Backward = false;
    frames(2);
  }
  // The bike as the physics step would leave it.
  void riding(float speed, bool grounded = true) {
    bike->speed = speed;
    bike->grounded = grounded;
  }
  engine::Transform& mainBody() { return *bike->bikeSetting.MainBody; }
  bool seated() { return anim->player->parent() == &mainBody(); }
  std::vector<engine::RigidBody*> ragdoll() { return bike->PlayerOnMoto->getComponentsInChildren<engine::RigidBody>(); }
  // A static box of the given size centred `ahead` metres along the look-ahead ray.
  engine::SceneObject& wallAhead(float ahead, engine::Vec3 size = engine::Vec3(4, 3, 0.4f), float drop = 0) {
    engine::Transform& eye = *anim->eventPoint;
    engine::SceneObject& w = rt.scene().createObject("Wall");
    w.transform().setPosition(eye.position() + eye.forward() * ahead - engine::Vec3(0, drop, 0));
    w.transform().setRotation(eye.rotation());
    w.addComponent<engine::BoxCollider>().size = size;
    return w;
  }
};

}  // namespace rider_test
