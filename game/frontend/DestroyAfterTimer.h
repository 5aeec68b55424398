#pragma once
// Shows the loading panel for the first seconds of a scene, while the motorbikes settle on their
// suspension, then hides it.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class DestroyAfterTimer : public engine::Behaviour {
 public:
  static constexpr float kShownSeconds = 4;  // game seconds the panel stays up

  engine::Handle<engine::SceneObject> LoadingPanel;

  void Start() override;
  void HideLoadingPanel();

  static void describe(engine::Describer<DestroyAfterTimer>& d);
};

}  // namespace game
