/*
 * Shows a message on a panel found by name while an object with the player's tag is inside the
 * trigger. Start resolves the panel and its text once, and the enter and exit events then drive
 * ShowMenssage and HideMenssage, which are also registered as operations.
 */
#include "game/input/UIMenssengerTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"

namespace game {

using namespace engine;

void UIMenssengerTrigger::Start() {
  // The panel has to be findable at this point, as the lookup is not repeated. Without it, showing
  // and hiding do nothing.
  TextPanel = scene().find(MessageFieldName);
  if (!TextPanel) Log::warning("UIMenssengerTrigger: no active message panel named " + MessageFieldName);
  TextTarget = TextPanel ? TextPanel->getComponentInChildren<Text>() : nullptr;
  // Kinematic, so forces and gravity do not move the trigger.
  if (RigidBody* rb = getComponent<RigidBody>()) rb->isKinematic = true;
}

void UIMenssengerTrigger::ShowMenssage() {
  if (TextPanel) TextPanel->setActive(true);
  // The text is handed over only here, so a changed TextToShow appears at the next call.
  if (TextTarget) TextTarget->text = TextToShow;
}

void UIMenssengerTrigger::HideMenssage() {
  if (TextPanel) TextPanel->setActive(false);
  if (TextTarget) TextTarget->text.clear();
}

void UIMenssengerTrigger::OnTriggerEnter(Collider& other) {
  if (other.object().tag() == PlayerTag) ShowMenssage();
}

void UIMenssengerTrigger::OnTriggerExit(Collider& other) {
  if (other.object().tag() == PlayerTag) HideMenssage();
}

void UIMenssengerTrigger::describe(Describer<UIMenssengerTrigger>& d) {
  d.field("TextPanel", &UIMenssengerTrigger::TextPanel);
  d.field("TextTarget", &UIMenssengerTrigger::TextTarget);
  d.field("TextToShow", &UIMenssengerTrigger::TextToShow);
  d.field("PlayerTag", &UIMenssengerTrigger::PlayerTag);
  d.field("MessageFieldName", &UIMenssengerTrigger::MessageFieldName);
  d.field("boxcollider", &UIMenssengerTrigger::boxcollider);
  d.op("ShowMenssage", &UIMenssengerTrigger::ShowMenssage);
  d.op("HideMenssage", &UIMenssengerTrigger::HideMenssage);
}

}  // namespace game
