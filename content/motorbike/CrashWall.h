#pragma once
// Test grounds on the MotoTrack straight: a wall across it 150 m on for crashes, and the
// straight by night.

#include "engine/core/Scene.h"

namespace content {

void buildCrashWall(engine::Scene& scene);

// The MotoTrack with a long 12-degree climb from 60 m on, for the chase view uphill.
void buildHillTrack(engine::Scene& scene);

// The MotoTrack at night: a dark sky and a faint moon, for lamps and lights.
void buildNightTrack(engine::Scene& scene);

// The MotoTrack straight laid in dirt, for wheel dust.
void buildDirtStraight(engine::Scene& scene);

}  // namespace content
