#pragma once
// The scenes this folder authors: the Hub (the world the game starts in) and the Yard (a small
// second scene for level transitions).

#include "engine/core/Scene.h"

namespace content {

// The marker on the landing at the top of the Hub's stairs, where the on-foot walk-through ends.
inline constexpr const char* kWalkMarkName = "WalkMark";

void buildHub(engine::Scene& scene);
// Sky, haze and the sun of a clear late morning, shared by the outdoor scenes.
void addDaylight(engine::Scene& scene);
void buildYard(engine::Scene& scene);

}  // namespace content
