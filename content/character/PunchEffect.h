#pragma once
// The flash of a punch landing on something solid: a burst of dust and sparks with a thud.

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kPunchEffectName = "PunchImpact";

engine::Prefab punchEffectPrefab();

}  // namespace content
