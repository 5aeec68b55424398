/*
 * Turns the handler's flags into the boarding state each frame, acts on the Interact button, then
 * updates the touch button or the prompt. The order matters: the key acts on Riding and AtMoto as
 * just computed, and both are refreshed before they are displayed.
 */
#include "game/boarding/MotoBoardingInput.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/boarding/EnterExitMotoHandler.h"
#include "game/character/ThirdPersonController.h"
#include "game/frontend/UiLanguage.h"
#include "game/input/GameManagerAndUI.h"
#include "game/vehicles/Vehicle.h"

namespace game {

using namespace engine;

namespace {
constexpr LocalText kRidePrompt{"برای سوار شدن بر موتور [F] را بزنید", "Press [F] to ride the motorbike"};
}  // namespace

void MotoBoardingInput::Update() {
  EnterExitMotoHandler& h = *Handler;
  Riding = h.riding();
  // Where a kit vehicle's zone and a motorbike's volume overlap, the vehicle has the key and the
  // prompt; driving one, no motorbike is boarded either.
  const ThirdPersonController* player = Game ? Game->PlayerCharacter.get() : nullptr;
  const bool atVehicle = player && player->VehicleInArea;
  AtMoto = false;
  // The loop does not start while riding or at a vehicle. A ridden bike keeps its flag raised and
  // would otherwise count as one to board.
  for (int n = 1; n <= EnterExitMotoHandler::kSlots && !Riding && !atVehicle; ++n) AtMoto |= h.slotFlag(n);

  if (Input::getButtonDown("Interact")) {
    if (Riding) {
      h.EXIT_MOTO_BY_BUTTON();
    } else if (AtMoto) {
      h.ENTER_MOTO_BY_BUTTON();
    }
    // Asked again rather than assumed, since EnterSho does nothing when the character is not in
    // the trigger.
    Riding = h.riding();
    AtMoto = AtMoto && !Riding;
  }

  const bool mobile = Game && Game->IsMobile;
  // Compared first, so setActive runs only on a change.
  if (EnterButton && EnterButton->activeSelf() != (mobile && AtMoto)) EnterButton->setActive(mobile && AtMoto);
  if (Prompt) {
    const char* want = (!mobile && AtMoto) ? kRidePrompt.shown() : "";
    if (Prompt->text != want) Prompt->text = want;
  }
}

void MotoBoardingInput::describe(Describer<MotoBoardingInput>& d) {
  d.field("Handler", &MotoBoardingInput::Handler);
  d.field("Game", &MotoBoardingInput::Game);
  d.field("EnterButton", &MotoBoardingInput::EnterButton);
  d.field("Prompt", &MotoBoardingInput::Prompt);
  d.field("AtMoto", &MotoBoardingInput::AtMoto);
  d.field("Riding", &MotoBoardingInput::Riding);
}

}  // namespace game
