#pragma once
// "CameraWall": the motorbike track with a wall across the road and a low doorway in it, for
// watching the follow camera keep the bike in view once it has ridden through.

#include "engine/core/Scene.h"

namespace content {

void buildCameraWall(engine::Scene& scene);

}  // namespace content
