#pragma once
// The Hub's attractions on the north strip: the water pit (a deck round a pool whose water is a
// "DeadZone"), three trampolines ("RagdollZone"s over springy mats that throw the walker up), the
// bounce pad of the ramp park, and the portal to the "Yard" with the spot where its way back
// comes out.

#include "content/hub/HubLayout.h"
#include "content/prefabs/Materials.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kWaterName = "PoolWater";
inline constexpr const char* kPortalToYardName = "PortalToYard";
inline constexpr const char* kBouncePadName = "RagdollZone";  // the ramp park's striped pad
// The trampolines are "Trampoline1" to "Trampoline3", from west to east.
inline constexpr int kTrampolineCount = 3;

void buildHubAttractions(engine::Scene& scene, const HubLayout& layout, const WorldMaterials& m);

}  // namespace content
