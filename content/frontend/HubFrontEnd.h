#pragma once
// The front end's part of a gameplay scene: the loading panel for the scene's first seconds,
// "SELECT CAR" back to the garage over the on-foot and riding HUDs, the language component for
// the labels the scene carries, and the garage's choices applied to the motorbikes.

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kSelectCarButtonName = "SelectCarButton";

// Call after the motorbikes and the HUDs exist.
void addHubFrontEnd(engine::Scene& scene);

}  // namespace content
