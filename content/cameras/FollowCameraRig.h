#pragma once
// The motorbike follow camera rig as the scene carries it: rig (BikeCameraFallow) → pivot (hit
// jolts) → camera (view and ears).

#include "engine/core/Scene.h"

namespace game {
class BikeCameraFallow;
}

namespace content {

// Builds the rig in `scene` and returns its follow camera, with no target yet.
game::BikeCameraFallow& makeFollowCameraRig(engine::Scene& scene);

}  // namespace content
