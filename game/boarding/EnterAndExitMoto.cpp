/*
 * Switches one character between walking and riding one motorbike. While the character is in the
 * trigger volume, OnTriggerStay stores it in Playerr and raises this bike's flag in the handler.
 * EnterSho then hands control, HUD and camera to the bike and hides the character under it;
 * ExitSho reverses that and lowers the flag. Both work on the stored Playerr, so the trigger has
 * to report the character before boarding.
 */
#include "game/boarding/EnterAndExitMoto.h"

#include "engine/physics/Collider.h"
#include "game/boarding/EnterExitMotoHandler.h"
#include "game/character/ThirdPersonController.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

// "Moto3" gives 3, while "moto3", "Moto03" and "Moto6" give 0.
int EnterAndExitMoto::slotOf(const std::string& motoName) {
  for (int n = 1; n <= EnterExitMotoHandler::kSlots; ++n)
    if (motoName == "Moto" + std::to_string(n)) return n;
  return 0;
}

bool EnterAndExitMoto::isPlayer(const Collider& other) {
  SceneObject& o = other.object();
  return o.compareTag("Player") && o.getComponent<ThirdPersonController>() != nullptr;
}

// A name without a slot is skipped, because slotFlag has no entry for 0.
void EnterAndExitMoto::setSlotFlag(bool on) {
  int slot = slotOf(MotoName);
  if (slot != 0) MHandler->slotFlag(slot) = on;
}

void EnterAndExitMoto::OnTriggerStay(Collider& other) {
  if (!isPlayer(other)) return;
  Playerr = &other.object();
  isStayTrigger = true;
  setSlotFlag(true);
}

// The engine reports no exit when the character is deactivated inside, so the ridden bike keeps
// its flag until ExitSho.
void EnterAndExitMoto::OnTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  isStayTrigger = false;
  setSlotFlag(false);
}

void EnterAndExitMoto::EnterSho() {
  if (!isStayTrigger) return;
  // A bike boarded while it still settles in its bay must not be switched off under the rider,
  // and it takes the rider's input from now on (parked bikes settling in their bays ignore it).
  BikeCon->stopAllRoutines();
  BikeCon->activeControl = true;
  BikeCon->setEnabled(true);
  Sounds->setActive(true);
  Brakelight->setActive(true);
  GameManagerUI->setActive(false);
  TpsCamera->setActive(false);
  MotorUI->setActive(true);
  MotorCamera->setActive(true);
  getComponent<BikeControl>()->PlayerOnMoto->setActive(true);

  Transform& player = Playerr->transform();
  // As a child of the bike the hidden character travels with it until ExitSho detaches it.
  player.setParent(&transform(), true);
  // The inactive character is also what the handler's riding() takes as the sign of riding.
  Playerr->setActive(false);
  player.setLocalRotation(Quat(1, 0, 0, 0));
  player.setLocalScale(Vec3(1));
}

void EnterAndExitMoto::ExitSho() {
  BikeCon->setEnabled(false);
  Sounds->setActive(false);
  Brakelight->setActive(false);
  GameManagerUI->setActive(true);
  TpsCamera->setActive(true);
  MotorUI->setActive(false);
  MotorCamera->setActive(false);
  getComponent<BikeControl>()->PlayerOnMoto->setActive(false);

  Transform& player = Playerr->transform();
  // The character is moved before it is activated, so it does not reappear at its riding position
  // first.
  player.setPosition(ExitMotoPos->position());
  player.setParent(nullptr, true);
  Playerr->setActive(true);
  // With no parent left, the local rotation is the world rotation: the character stands upright
  // however far the bike leans.
  player.setLocalRotation(Quat(1, 0, 0, 0));
  player.setLocalScale(Vec3(1));

  isStayTrigger = false;
  setSlotFlag(false);
}

void EnterAndExitMoto::describe(Describer<EnterAndExitMoto>& d) {
  d.field("MotoName", &EnterAndExitMoto::MotoName);
  d.field("MHandler", &EnterAndExitMoto::MHandler);
  d.field("GameManagerUI", &EnterAndExitMoto::GameManagerUI);
  d.field("TpsCamera", &EnterAndExitMoto::TpsCamera);
  d.field("MotorUI", &EnterAndExitMoto::MotorUI);
  d.field("MotorCamera", &EnterAndExitMoto::MotorCamera);
  d.field("BikeCon", &EnterAndExitMoto::BikeCon);
  d.field("ExitMotoPos", &EnterAndExitMoto::ExitMotoPos);
  d.field("Sounds", &EnterAndExitMoto::Sounds);
  d.field("Brakelight", &EnterAndExitMoto::Brakelight);
  d.field("Playerr", &EnterAndExitMoto::Playerr);
  d.field("isStayTrigger", &EnterAndExitMoto::isStayTrigger);
  d.op("EnterSho", &EnterAndExitMoto::EnterSho);
  d.op("ExitSho", &EnterAndExitMoto::ExitSho);
}

}  // namespace game
