/*
 * Offers static queries for axes and buttons, answered from the fields of the scene's
 * KorvInputSystem. Each query first makes sure that system has been looked up, then reads the
 * member picked by the enum value, for buttons through a table of member pointers. While no system
 * is found, axes read 0 and buttons false, so callers need no check of their own.
 */
#include "game/input/KorvInput.h"

#include "engine/core/Runtime.h"
#include "game/input/KorvInputSystem.h"

namespace Korv_INPUT_SYSTEM {

using game::KorvInputSystem;

// Shared by all queries and filled by the first one that finds a system.
engine::Handle<KorvInputSystem> KorvInput::InputButtons;

namespace {

// The held, pressed-this-frame and released-this-frame flags of each Buttons value.
struct ButtonFlags {
  bool KorvInputSystem::*held;
  bool KorvInputSystem::*down;
  bool KorvInputSystem::*up;
};
// Indexed by the value of Buttons, so the rows must keep the enum's order, and a new button needs
// its row at the matching place.
constexpr ButtonFlags kButtonFlags[] = {
    {&KorvInputSystem::PressedShooting, &KorvInputSystem::PressedShootingDown, &KorvInputSystem::PressedShootingUp},
    {&KorvInputSystem::PressedAiming, &KorvInputSystem::PressedAimingDown, &KorvInputSystem::PressedAimingUp},
    {&KorvInputSystem::PressedJump, &KorvInputSystem::PressedJumpDown, &KorvInputSystem::PressedJumpUp},
    {&KorvInputSystem::PressedRun, &KorvInputSystem::PressedRunDown, &KorvInputSystem::PressedRunUp},
    {&KorvInputSystem::PressedRoll, &KorvInputSystem::PressedRollDown, &KorvInputSystem::PressedRollUp},
    {&KorvInputSystem::PressedCrouch, &KorvInputSystem::PressedCrouchDown, &KorvInputSystem::PressedCrouchUp},
    {&KorvInputSystem::PressedReload, &KorvInputSystem::PressedReloadDown, &KorvInputSystem::PressedReloadUp},
    {&KorvInputSystem::PressedPickupWeapon, &KorvInputSystem::PressedPickupWeaponDown,
     &KorvInputSystem::PressedPickupWeaponUp},
    {&KorvInputSystem::PressedEnterVehicle, &KorvInputSystem::PressedEnterVehicleDown,
     &KorvInputSystem::PressedEnterVehicleUp},
    {&KorvInputSystem::PressedPreviousWeapon, &KorvInputSystem::PressedPreviousWeaponDown,
     &KorvInputSystem::PressedPreviousWeaponUp},
    {&KorvInputSystem::PressedNextWeapon, &KorvInputSystem::PressedNextWeaponDown,
     &KorvInputSystem::PressedNextWeaponUp},
};
constexpr int kButtonCount = static_cast<int>(std::size(kButtonFlags));

// Looks the system up if needed; the result is null when there is none, which each query must
// test.
KorvInputSystem* system() {
  KorvInput::GetKorvInputInstance();
  return KorvInput::InputButtons.get();
}

// A value outside the table gives null, which the queries turn into false instead of reading past
// the end.
const ButtonFlags* flagsOf(KorvInput::Buttons button) {
  const int i = static_cast<int>(button);
  return i >= 0 && i < kButtonCount ? &kButtonFlags[i] : nullptr;
}

}  // namespace

// While the handle is empty, every query repeats the search; with no runtime the handle simply
// stays empty.
void KorvInput::GetKorvInputInstance() {
  if (InputButtons) return;
  if (engine::Runtime* rt = engine::Runtime::currentOrNull())
    InputButtons = rt->scene().findObjectOfType<KorvInputSystem>();
}

float KorvInput::GetAxis(Axis axis) {
  KorvInputSystem* s = system();
  if (!s) return 0;
  switch (axis) {
    case MoveHorizontal:
      return s->MoveHorizontal;
    case MoveVertical:
      return s->MoveVertical;
    case RotateHorizontal:
      return s->RotateHorizontal;
    case RotateVertical:
      return s->RotateVertical;
  }
  // Reached by a value that is none of the four axes.
  return 0;
}

bool KorvInput::GetButton(Buttons button) {
  KorvInputSystem* s = system();
  const ButtonFlags* f = flagsOf(button);
  // The two tests come first so that the member pointer is applied only when both pointers are
  // set.
  return s && f && s->*(f->held);
}

bool KorvInput::GetButtonDown(Buttons button) {
  KorvInputSystem* s = system();
  const ButtonFlags* f = flagsOf(button);
  return s && f && s->*(f->down);
}

bool KorvInput::GetButtonUp(Buttons button) {
  KorvInputSystem* s = system();
  const ButtonFlags* f = flagsOf(button);
  return s && f && s->*(f->up);
}

}  // namespace Korv_INPUT_SYSTEM
