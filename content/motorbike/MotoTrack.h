#pragma once
// "MotoTrack": a long flat straight with the five motorbikes parked at its start, for riding
// tests, tuning runs and screenshots where the full Hub is not needed.

#include "engine/core/Scene.h"

namespace content {

void buildMotoTrack(engine::Scene& scene);

}  // namespace content
