#pragma once
// The scene's input state: once per frame it merges the engine's named axes and buttons with the
// on-screen controls into four axes and eleven buttons, each held, pressed and released.

#include "engine/core/Component.h"

namespace game {

class GameManagerAndUI;
class JoystickVirtual;
class Touchfield;
class ButtonVirtual;

class KorvInputSystem : public engine::Behaviour {
 public:
  // The frame's input is merged before any reader (the character, the cameras) updates,
  // whichever was made first.
  static constexpr int kExecutionOrder = -100;

  engine::Handle<GameManagerAndUI> Game;

  float MoveHorizontal = 0;    // [-1, 1]
  float MoveVertical = 0;      // [-1, 1]
  float RotateHorizontal = 0;  // camera turn this frame, unbounded
  float RotateVertical = 0;

  engine::Handle<JoystickVirtual> MovementJoystick;
  engine::Handle<game::Touchfield> Touchfield;
  engine::Handle<game::Touchfield> ShotButtonTouchfield;

  engine::Handle<ButtonVirtual> ShotButton;
  engine::Handle<ButtonVirtual> AimingButton;
  engine::Handle<ButtonVirtual> ReloadButton;
  engine::Handle<ButtonVirtual> RunButton;
  engine::Handle<ButtonVirtual> RunButtonRight;
  engine::Handle<ButtonVirtual> JumpButton;
  engine::Handle<ButtonVirtual> CrouchButton;
  engine::Handle<ButtonVirtual> RollButton;
  engine::Handle<ButtonVirtual> PickWeaponButton;
  engine::Handle<ButtonVirtual> EnterVehicleButton;
  engine::Handle<ButtonVirtual> NextWeaponButton;
  engine::Handle<ButtonVirtual> PreviousWeaponButton;
  engine::Handle<ButtonVirtual> RightButton;
  engine::Handle<ButtonVirtual> LeftButton;
  engine::Handle<ButtonVirtual> ForwardButton;
  engine::Handle<ButtonVirtual> BackButton;
  engine::Handle<ButtonVirtual> BrakeButton;

  // Held.
  bool PressedShooting = false, PressedAiming = false, PressedReload = false, PressedRun = false, PressedJump = false,
       PressedCrouch = false, PressedRoll = false, PressedPickupWeapon = false, PressedEnterVehicle = false,
       PressedNextWeapon = false, PressedPreviousWeapon = false;
  // Pressed this frame.
  bool PressedShootingDown = false, PressedAimingDown = false, PressedReloadDown = false, PressedRunDown = false,
       PressedJumpDown = false, PressedCrouchDown = false, PressedRollDown = false, PressedPickupWeaponDown = false,
       PressedEnterVehicleDown = false, PressedNextWeaponDown = false, PressedPreviousWeaponDown = false;
  // Released this frame.
  bool PressedShootingUp = false, PressedAimingUp = false, PressedReloadUp = false, PressedRunUp = false,
       PressedJumpUp = false, PressedCrouchUp = false, PressedRollUp = false, PressedPickupWeaponUp = false,
       PressedEnterVehicleUp = false, PressedNextWeaponUp = false, PressedPreviousWeaponUp = false;

  // Finds the HUD manager and every on-screen control by its object name.
  void Awake() override;
  void Update() override;

  void UpdateGetButtonDown();
  void UpdateGetButton();
  void UpdateGetButtonUp();
  void UpdateAxis();
  void UpdateMobileButtons();

  static void describe(engine::Describer<KorvInputSystem>& d);

 private:
  enum class Kind { Held, Down, Up };
  void updateButtons(Kind kind);
  void releasesSeen();
  bool isMobile() const;
};

}  // namespace game
