#pragma once
// A trigger volume that shows the shared message panel with a text while the player stands in it.

#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"

namespace game {

class UIMenssengerTrigger : public engine::Behaviour {
 public:
  engine::Handle<engine::SceneObject> TextPanel;  // found at set-up by MessageFieldName
  engine::Handle<engine::Text> TextTarget;        // the first text on or below the panel
  std::string TextToShow;
  std::string PlayerTag = "Player";
  std::string MessageFieldName = "MenssagesPanel";
  engine::Handle<engine::BoxCollider> boxcollider;  // the volume; the logic does not read it

  void Start() override;
  void ShowMenssage();
  void HideMenssage();
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  static void describe(engine::Describer<UIMenssengerTrigger>& d);
};

}  // namespace game
