/*
 * Resolves the wheel's own object, its collider and the scene's mark store once, at Start.
 */
#include "game/motorbike/WheelSkidmarks.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/WheelCollider.h"
#include "game/motorbike/Skidmarks.h"

namespace game {

using namespace engine;

void WheelSkidmarks::describe(Describer<WheelSkidmarks>& d) {
  d.field("skidCaller", &WheelSkidmarks::skidCaller);
  d.field("startSlipValue", &WheelSkidmarks::startSlipValue);
  d.field("skidmarks", &WheelSkidmarks::skidmarks);
  d.field("wheel_col", &WheelSkidmarks::wheel_col);
}

void WheelSkidmarks::Start() {
  skidCaller = &object();
  wheel_col = getComponent<WheelCollider>();
  // When the scene has no store the handle is left as it was, so users of skidmarks must check it
  // first.
  if (Skidmarks* marks = scene().findObjectOfType<Skidmarks>())
    skidmarks = marks;
  else
    Log::info("No skidmarks object found. Skidmarks will not be drawn");
}

}  // namespace game
