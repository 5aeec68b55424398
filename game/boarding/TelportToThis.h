#pragma once
// A teleport target for the ridden motorbike: a teleport or recover control puts the follow
// camera's motorbike at this object's pose, at rest.

#include "engine/core/Component.h"

namespace game {

class BikeCameraFallow;

class TelportToThis : public engine::Behaviour {
 public:
  engine::Handle<BikeCameraFallow> Player;  // its target is the motorbike that is moved

  // Does nothing without a target motorbike or without its rigid body.
  void Telport();

  static void describe(engine::Describer<TelportToThis>& d);
};

}  // namespace game
