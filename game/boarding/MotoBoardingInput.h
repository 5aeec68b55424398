#pragma once
// The boarding controls around the handler's buttons: on the desktop the "Interact" button (F)
// gets on at a motorbike and off while riding, with a prompt while the character stands at a
// bike; on the touch layout the on-screen enter button shows exactly while it does.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace game {

class EnterExitMotoHandler;
class GameManagerAndUI;

class MotoBoardingInput : public engine::Behaviour {
 public:
  engine::Handle<EnterExitMotoHandler> Handler;
  engine::Handle<GameManagerAndUI> Game;            // its IsMobile picks the touch layout
  engine::Handle<engine::SceneObject> EnterButton;  // on-screen enter button (touch layout)
  engine::Handle<engine::Text> Prompt;              // desktop prompt; optional
  bool AtMoto = false;                              // the character stands at a bike, on foot
  bool Riding = false;

  void Update() override;

  static void describe(engine::Describer<MotoBoardingInput>& d);
};

}  // namespace game
