#pragma once
// What runs a playable level around its gameplay: the render resolution and the scene controller
// (the reload after death, P to reload).

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kSceneControllerName = "SceneController";
inline constexpr const char* kPixelQualityName = "PixelQualityScale";

// `resolutionQuality` divides the native size into the render resolution (1: native).
void addLevelFlow(engine::Scene& scene, float resolutionQuality = 1);

}  // namespace content
