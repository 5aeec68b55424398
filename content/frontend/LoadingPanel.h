#pragma once
// The loading panel: a dark screen with "Loading ..." (authored in Farsi),
// shown while a scene is built and for its first seconds, while the motorbikes settle.

#include "engine/core/Scene.h"

namespace engine {
class Text;
}

namespace content {

inline constexpr const char* kLoadingPanelName = "LoadingPanel";

struct LoadingPanel {
  engine::SceneObject& panel;
  engine::Text& text;  // "Loading ..."
};

// The panel under `parent`, hidden.
LoadingPanel addLoadingPanel(engine::Transform& parent);
// A canvas over every other with the panel, shown for the first four seconds of the scene.
LoadingPanel addLoadingScreen(engine::Scene& scene);

}  // namespace content
