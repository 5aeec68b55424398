#include "content/hub/LevelFlow.h"

#include "game/frontend/PixelQualityScale.h"
#include "game/frontend/SceneController.h"

namespace content {

void addLevelFlow(engine::Scene& s, float resolutionQuality) {
  s.createObject(kPixelQualityName).addComponent<game::PixelQualityScale>().ResolutionQuality = resolutionQuality;
  auto& controller = s.createObject(kSceneControllerName).addComponent<game::SceneController>();
  controller.ResetLevelWhenPlayerDie = true;
  controller.ResetLevelWhenPressP = true;
  // Escape frees the mouse on the desktop; quitting is the window's close button.
  controller.ExitGameWhenPressEsc = false;
}

}  // namespace content
