#include "game/input/KorvInputSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/Weapon.h"
#include "game/input/ButtonVirtual.h"
#include "game/input/GameManagerAndUI.h"
#include "game/input/JoystickVirtual.h"
#include "game/input/Touchfield.h"

namespace game {

using namespace engine;

namespace {

// Touch-field travel in pixels per unit of camera rotation.
constexpr float kTouchPixelsPerRotation = 5;
// The "Crouch" axis counts as pushed beyond this magnitude.
constexpr double kCrouchAxisThreshold = 0.9;

template <class T>
T* componentOn(const Scene& scene, const char* objectName) {
  SceneObject* o = scene.find(objectName);
  if (!o) {
    Log::warning(std::string("KorvInputSystem: no active object named ") + objectName);
    return nullptr;
  }
  T* c = o->getComponent<T>();
  if (!c) Log::warning(std::string("KorvInputSystem: object ") + objectName + " has no expected control");
  return c;
}

bool held(const Handle<ButtonVirtual>& b) { return b && b->IsPressed; }
bool down(const Handle<ButtonVirtual>& b) { return b && b->IsPressedDown; }
bool up(const Handle<ButtonVirtual>& b) { return b && b->IsPressedUp; }

void show(const Handle<ButtonVirtual>& b, bool visible) {
  if (b) b->object().setActive(visible);
}

}  // namespace

void KorvInputSystem::Awake() {
  Scene& s = scene();
  Game = s.findObjectOfType<GameManagerAndUI>();
  if (!Game) Log::warning("KorvInputSystem: the scene has no GameManagerAndUI");
  Touchfield = componentOn<game::Touchfield>(s, "Touch");
  ShotButtonTouchfield = componentOn<game::Touchfield>(s, "ShotButton");
  MovementJoystick = s.findObjectOfType<JoystickVirtual>();
  if (!MovementJoystick) Log::warning("KorvInputSystem: the scene has no JoystickVirtual");
  ShotButton = componentOn<ButtonVirtual>(s, "ShotButton");
  AimingButton = componentOn<ButtonVirtual>(s, "AimingButton");
  JumpButton = componentOn<ButtonVirtual>(s, "JumpButton");
  RunButton = componentOn<ButtonVirtual>(s, "RunButton");
  RunButtonRight = componentOn<ButtonVirtual>(s, "RightRunButton");
  RollButton = componentOn<ButtonVirtual>(s, "RollButton");
  CrouchButton = componentOn<ButtonVirtual>(s, "CrouchButton");
  ReloadButton = componentOn<ButtonVirtual>(s, "ReloadButton");
  PickWeaponButton = componentOn<ButtonVirtual>(s, "WeaponButton");
  EnterVehicleButton = componentOn<ButtonVirtual>(s, "VehicleButton");
  PreviousWeaponButton = componentOn<ButtonVirtual>(s, "PreviousWeaponButton");
  NextWeaponButton = componentOn<ButtonVirtual>(s, "NextWeaponButton");
  RightButton = componentOn<ButtonVirtual>(s, "RightButton");
  LeftButton = componentOn<ButtonVirtual>(s, "LeftButton");
  ForwardButton = componentOn<ButtonVirtual>(s, "ForwardButton");
  BackButton = componentOn<ButtonVirtual>(s, "BackButton");
  BrakeButton = componentOn<ButtonVirtual>(s, "BrakeButton");
}

bool KorvInputSystem::isMobile() const { return Game && Game->IsMobile; }

void KorvInputSystem::Update() {
  UpdateGetButtonDown();
  UpdateGetButton();
  UpdateGetButtonUp();
  releasesSeen();
  UpdateAxis();
  if (isMobile()) UpdateMobileButtons();
}

void KorvInputSystem::releasesSeen() {
  // A release raised by hiding a held control lasts until a pass has read it; one hidden later in
  // this frame (the mobile visibility below) waits for the next pass.
  for (const Handle<ButtonVirtual>* b :
       {&ShotButton, &AimingButton, &ReloadButton, &RunButton, &RunButtonRight, &JumpButton, &CrouchButton, &RollButton,
        &PickWeaponButton, &EnterVehicleButton, &NextWeaponButton, &PreviousWeaponButton, &RightButton, &LeftButton,
        &ForwardButton, &BackButton, &BrakeButton})
    if (ButtonVirtual* button = b->get()) button->ReleaseSeen();
}

void KorvInputSystem::UpdateGetButtonDown() { updateButtons(Kind::Down); }
void KorvInputSystem::UpdateGetButton() { updateButtons(Kind::Held); }
void KorvInputSystem::UpdateGetButtonUp() { updateButtons(Kind::Up); }

void KorvInputSystem::updateButtons(Kind kind) {
  auto engineButton = [kind](const char* name) {
    switch (kind) {
      case Kind::Held:
        return Input::getButton(name);
      case Kind::Down:
        return Input::getButtonDown(name);
      case Kind::Up:
        return Input::getButtonUp(name);
    }
    return false;
  };
  auto touch = [kind](const Handle<ButtonVirtual>& b) {
    switch (kind) {
      case Kind::Held:
        return held(b);
      case Kind::Down:
        return down(b);
      case Kind::Up:
        return up(b);
    }
    return false;
  };
  struct Flags {
    bool *shoot, *aim, *jump, *run, *roll, *crouch, *reload, *pickup, *vehicle, *next, *previous;
  };
  Flags f =
      kind == Kind::Held ? Flags{&PressedShooting,     &PressedAiming,     &PressedJump,          &PressedRun,
                                 &PressedRoll,         &PressedCrouch,     &PressedReload,        &PressedPickupWeapon,
                                 &PressedEnterVehicle, &PressedNextWeapon, &PressedPreviousWeapon}
      : kind == Kind::Down
          ? Flags{&PressedShootingDown,     &PressedAimingDown,     &PressedJumpDown,          &PressedRunDown,
                  &PressedRollDown,         &PressedCrouchDown,     &PressedReloadDown,        &PressedPickupWeaponDown,
                  &PressedEnterVehicleDown, &PressedNextWeaponDown, &PressedPreviousWeaponDown}
          : Flags{&PressedShootingUp,     &PressedAimingUp,     &PressedJumpUp,          &PressedRunUp,
                  &PressedRollUp,         &PressedCrouchUp,     &PressedReloadUp,        &PressedPickupWeaponUp,
                  &PressedEnterVehicleUp, &PressedNextWeaponUp, &PressedPreviousWeaponUp};

  // On mobile shoot and aim come from the touch controls only; the held aim is the press edge,
  // so aiming toggles once per touch. On the desktop they come from the engine buttons only.
  if (isMobile()) {
    *f.shoot = touch(ShotButton);
    *f.aim = kind == Kind::Held ? down(AimingButton) : touch(AimingButton);
  } else {
    *f.shoot = engineButton("Fire1");
    *f.aim = engineButton("Fire2");
  }
  *f.jump = engineButton("Jump") || touch(JumpButton);
  *f.run = engineButton("Run") || touch(RunButton) || touch(RunButtonRight);
  *f.roll = engineButton("Roll") || touch(RollButton);
  *f.crouch = engineButton("Crouch") || touch(CrouchButton);
  *f.reload = engineButton("Reload") || touch(ReloadButton);
  // One engine button serves both interactions.
  *f.pickup = engineButton("Interact") || touch(PickWeaponButton);
  *f.vehicle = engineButton("Interact") || touch(EnterVehicleButton);
  *f.next = engineButton("Next") || touch(NextWeaponButton);
  *f.previous = engineButton("Previous") || touch(PreviousWeaponButton);
}

void KorvInputSystem::UpdateAxis() {
  // The joystick falls back to the engine axis while it rests, so the keyboard counts twice.
  const float stickX = MovementJoystick ? MovementJoystick->Horizontal() : 0.0f;
  const float stickY = MovementJoystick ? MovementJoystick->Vertical() : 0.0f;
  MoveHorizontal = std::clamp(Input::getAxis("Horizontal") + stickX, -1.0f, 1.0f);
  MoveVertical = std::clamp(Input::getAxis("Vertical") + stickY, -1.0f, 1.0f);

  // Direction buttons override in this order, so back and left win over their opposites.
  if (held(ForwardButton)) MoveVertical = 1;
  if (held(BackButton)) MoveVertical = -1;
  if (held(RightButton)) MoveHorizontal = 1;
  if (held(LeftButton)) MoveHorizontal = -1;

  // The brake button holds the entry the kit vehicles brake with (not the jump hold, which they
  // read as full throttle). It adds to that hold, never clears it, and switches no weapon.
  if (held(BrakeButton)) PressedNextWeapon = true;

  if (isMobile()) {
    Vec2 look = Touchfield ? Touchfield->TouchDistance : Vec2(0);
    Vec2 shot = ShotButtonTouchfield ? ShotButtonTouchfield->TouchDistance : Vec2(0);
    RotateHorizontal = look.x / kTouchPixelsPerRotation + shot.x / kTouchPixelsPerRotation;
    RotateVertical = look.y / kTouchPixelsPerRotation + shot.y / kTouchPixelsPerRotation;
  } else {
    RotateHorizontal = Input::getAxis("Mouse X");
    RotateVertical = Input::getAxis("Mouse Y");
  }

  // The two-way "Crouch" axis overrides the held and released crouch entries.
  const double c = Input::getAxis("Crouch");
  PressedCrouch = c < -kCrouchAxisThreshold && !PressedCrouch;
  PressedCrouchUp = c > kCrouchAxisThreshold && !PressedCrouch;
}

void KorvInputSystem::UpdateMobileButtons() {
  if (!Game) return;
  ThirdPersonController* p = Game->PlayerCharacter.get();
  if (!p) return;
  show(PickWeaponButton, p->ToPickupWeapon);
  show(ReloadButton, p->IsArmed);
  show(AimingButton, p->IsArmed);
  // With punches the shoot button also punches, so it stays as it is.
  if (!p->EnabledPunchAttacks) show(ShotButton, p->IsArmed);
  // While driving the enter button stays as it was, so it can be used to leave.
  if (!p->IsDriving) show(EnterVehicleButton, p->ToEnterVehicle);
  // Weapon switching shows once there is a weapon to switch to.
  const bool hasWeapon = p->IsArmed || std::any_of(p->Weapons.begin(), p->Weapons.end(),
                                                   [](const Handle<Weapon>& w) { return w && w->Unlocked; });
  show(NextWeaponButton, hasWeapon);
  show(PreviousWeaponButton, hasWeapon);
}

void KorvInputSystem::describe(Describer<KorvInputSystem>& d) {
  d.field("Game", &KorvInputSystem::Game);
  d.field("MoveHorizontal", &KorvInputSystem::MoveHorizontal);
  d.field("MoveVertical", &KorvInputSystem::MoveVertical);
  d.field("RotateHorizontal", &KorvInputSystem::RotateHorizontal);
  d.field("RotateVertical", &KorvInputSystem::RotateVertical);
  d.field("MovementJoystick", &KorvInputSystem::MovementJoystick);
  d.field("Touchfield", &KorvInputSystem::Touchfield);
  d.field("ShotButtonTouchfield", &KorvInputSystem::ShotButtonTouchfield);
  d.field("ShotButton", &KorvInputSystem::ShotButton);
  d.field("AimingButton", &KorvInputSystem::AimingButton);
  d.field("ReloadButton", &KorvInputSystem::ReloadButton);
  d.field("RunButton", &KorvInputSystem::RunButton);
  d.field("RunButtonRight", &KorvInputSystem::RunButtonRight);
  d.field("JumpButton", &KorvInputSystem::JumpButton);
  d.field("CrouchButton", &KorvInputSystem::CrouchButton);
  d.field("RollButton", &KorvInputSystem::RollButton);
  d.field("PickWeaponButton", &KorvInputSystem::PickWeaponButton);
  d.field("EnterVehicleButton", &KorvInputSystem::EnterVehicleButton);
  d.field("NextWeaponButton", &KorvInputSystem::NextWeaponButton);
  d.field("PreviousWeaponButton", &KorvInputSystem::PreviousWeaponButton);
  d.field("RightButton", &KorvInputSystem::RightButton);
  d.field("LeftButton", &KorvInputSystem::LeftButton);
  d.field("ForwardButton", &KorvInputSystem::ForwardButton);
  d.field("BackButton", &KorvInputSystem::BackButton);
  d.field("BrakeButton", &KorvInputSystem::BrakeButton);
#define KORV_FLAGS(name)                               \
  d.field(#name, &KorvInputSystem::name);              \
  d.field(#name "Down", &KorvInputSystem::name##Down); \
  d.field(#name "Up", &KorvInputSystem::name##Up)
  KORV_FLAGS(PressedShooting);
  KORV_FLAGS(PressedAiming);
  KORV_FLAGS(PressedReload);
  KORV_FLAGS(PressedRun);
  KORV_FLAGS(PressedJump);
  KORV_FLAGS(PressedCrouch);
  KORV_FLAGS(PressedRoll);
  KORV_FLAGS(PressedPickupWeapon);
  KORV_FLAGS(PressedEnterVehicle);
  KORV_FLAGS(PressedNextWeapon);
  KORV_FLAGS(PressedPreviousWeapon);
#undef KORV_FLAGS
}

}  // namespace game
