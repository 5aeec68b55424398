#pragma once
// The touch layout's own choices, made once every control has been found by name: the controls
// it has no place for (the second run button) are put away at set-up.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace content {

class TouchLayout : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::SceneObject>> PutAway;  // hidden at set-up, for good

  // Set-up runs after every creation, when the input system has taken each control by name.
  void Start() override;
  static void describe(engine::Describer<TouchLayout>& d);
};

}  // namespace content
