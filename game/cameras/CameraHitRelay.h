#pragma once
// Sits on the motorbike the follow camera watches and hands that bike's contacts to the camera,
// so crashes and scrapes jolt the view. Once the camera follows another bike this one stays quiet.

#include "engine/core/Component.h"

namespace game {

class BikeCameraFallow;

class CameraHitRelay : public engine::Behaviour {
 public:
  engine::Handle<BikeCameraFallow> camera;

  void OnCollisionEnter(const engine::Collision& collision) override;

  static void describe(engine::Describer<CameraHitRelay>& d);
};

}  // namespace game
