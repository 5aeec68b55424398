#pragma once
// "OnFoot": a small paved yard for the character's moves, watched by a trailing camera: a kerb,
// stairs, a walkable 40-degree ramp, a slope too steep to stand on, a lawn, a wooden deck and a
// wall to punch.

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kOnFootSceneName = "OnFoot";

void buildOnFootScene(engine::Scene& scene);

}  // namespace content
