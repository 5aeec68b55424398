/*
 * Maps slot numbers to flags and bikes and runs the enter and exit buttons over the flagged slots.
 * The flags are shared state: each bike raises and lowers its own through slotFlag, and the loops
 * here read them to choose which bikes to act on.
 */
#include "game/boarding/EnterExitMotoHandler.h"

#include "game/boarding/EnterAndExitMoto.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

// n must lie in 1 to kSlots, as n - 1 indexes the array unchecked: slot 1 is flags[0], slot 5 is
// flags[4]. The reference lets a bike write its flag.
bool& EnterExitMotoHandler::slotFlag(int n) {
  bool* flags[kSlots] = {&Enter_Moto_1, &Enter_Moto_2, &Enter_Moto_3, &Enter_Moto_4, &Enter_Moto_5};
  return *flags[n - 1];
}

Handle<EnterAndExitMoto>& EnterExitMotoHandler::slotMoto(int n) {
  Handle<EnterAndExitMoto>* motos[kSlots] = {&Moto1, &Moto2, &Moto3, &Moto4, &Moto5};
  return *motos[n - 1];
}

void EnterExitMotoHandler::ENTER_MOTO_BY_BUTTON() {
  for (int n = 1; n <= kSlots; ++n) {
    if (!slotFlag(n)) continue;
    EnterAndExitMoto& moto = *slotMoto(n);
    moto.EnterSho();
    Fallow->SetTarget(moto.BikeCon->object());
  }
  // Called after the loop, when Fallow already has its new target.
  if (BikeCam) BikeCam->callOp("SetTargett");
}

void EnterExitMotoHandler::EXIT_MOTO_BY_BUTTON() {
  for (int n = 1; n <= kSlots; ++n)
    if (slotFlag(n)) slotMoto(n)->ExitSho();
}

bool EnterExitMotoHandler::riding() {
  for (int n = 1; n <= kSlots; ++n) {
    if (!slotFlag(n)) continue;
    // A raised flag can also mean standing beside the bike, so the hidden character decides.
    const EnterAndExitMoto* moto = slotMoto(n).get();
    if (moto && moto->Playerr && !moto->Playerr->activeSelf()) return true;
  }
  return false;
}

void EnterExitMotoHandler::describe(Describer<EnterExitMotoHandler>& d) {
  d.field("BikeCam", &EnterExitMotoHandler::BikeCam);
  d.field("Fallow", &EnterExitMotoHandler::Fallow);
  d.field("Enter_Moto_1", &EnterExitMotoHandler::Enter_Moto_1);
  d.field("Moto1", &EnterExitMotoHandler::Moto1);
  d.field("Enter_Moto_2", &EnterExitMotoHandler::Enter_Moto_2);
  d.field("Moto2", &EnterExitMotoHandler::Moto2);
  d.field("Enter_Moto_3", &EnterExitMotoHandler::Enter_Moto_3);
  d.field("Moto3", &EnterExitMotoHandler::Moto3);
  d.field("Enter_Moto_4", &EnterExitMotoHandler::Enter_Moto_4);
  d.field("Moto4", &EnterExitMotoHandler::Moto4);
  d.field("Enter_Moto_5", &EnterExitMotoHandler::Enter_Moto_5);
  d.field("Moto5", &EnterExitMotoHandler::Moto5);
  d.op("ENTER_MOTO_BY_BUTTON", &EnterExitMotoHandler::ENTER_MOTO_BY_BUTTON);
  d.op("EXIT_MOTO_BY_BUTTON", &EnterExitMotoHandler::EXIT_MOTO_BY_BUTTON);
}

}  // namespace game
