#pragma once
// A test ground for crashes: the MotoTrack straight with a wall across it 150 m on.

#include "engine/core/Scene.h"

namespace content {

void buildCrashWall(engine::Scene& scene);

}  // namespace content
