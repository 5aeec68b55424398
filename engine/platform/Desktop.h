#pragma once
// The windowed game's platform: window and renderer, then device input.

#include "engine/platform/App.h"

namespace engine {

// Adds the window (with the renderer) and the SDL devices to a runtime; on failure prints one
// line to stderr and returns false.
bool startDesktop(Runtime& rt, const AppOptions& options);

}  // namespace engine
