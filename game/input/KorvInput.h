#pragma once
// The one door through which the character kit reads input: a static facade over the scene's
// KorvInputSystem, which recomputes the merged state once per frame.

#include "engine/core/Object.h"

namespace game {
class KorvInputSystem;
}

namespace Korv_INPUT_SYSTEM {

class KorvInput {
 public:
  enum Axis { MoveHorizontal = 0, MoveVertical = 1, RotateHorizontal = 2, RotateVertical = 3 };
  enum Buttons {
    ShotButton = 0,
    AmingButton = 1,
    JumpButton = 2,
    RunButton = 3,
    RollButton = 4,
    CrouchButton = 5,
    ReloadButton = 6,
    PickupButton = 7,
    EnterVehicleButton = 8,
    PreviousWeaponButton = 9,
    NextWeaponButton = 10,
  };

  // The cached system; empty until the first query, searched again once its target is gone.
  static engine::Handle<game::KorvInputSystem> InputButtons;

  // Finds the loaded scene's input system when none is cached.
  static void GetKorvInputInstance();
  // 0 / false for values outside the enums, and while the scene has no input system.
  static float GetAxis(Axis axis);
  static bool GetButton(Buttons button);
  static bool GetButtonDown(Buttons button);
  static bool GetButtonUp(Buttons button);
};

}  // namespace Korv_INPUT_SYSTEM
