#pragma once
// A small lit test world: ground and hills, scenery boxes, coloured shapes, the sun with its
// shadow, lamps, and particle effects, watched by a slowly orbiting camera.

#include "engine/core/Scene.h"

namespace content {

void buildRenderDemo(engine::Scene& scene);

}  // namespace content
