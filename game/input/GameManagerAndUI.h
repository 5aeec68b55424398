#pragma once
// The on-foot HUD manager: the desktop/mobile switch, the frame-rate policy, the crosshair,
// weapon name and ammunition, the interaction prompt, the mobile panels, and hiding the HUD.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ThirdPersonController;
class Touchfield;

class GameManagerAndUI : public engine::Behaviour {
 public:
  engine::Handle<ThirdPersonController> PlayerCharacter;  // found at set-up when not set
  bool IsMobile = false;                                  // touch controls feed shoot, aim and camera
  bool HiddenAllUiWhenDie = false;
  bool HiddenUIWhenPressF2 = false;
  engine::Handle<engine::SceneObject> All_UI;
  engine::Handle<engine::SceneObject> MobileUIPanel;
  engine::Handle<engine::SceneObject> MobileButtonsPanel;
  engine::Handle<engine::SceneObject> MobileButtonsDrivingPanel;
  bool ShowInteractText = false;
  engine::Handle<engine::Text> InteractText;
  engine::Handle<game::Touchfield> MobileTouchfield;  // the camera area "Touch"; found at set-up
  bool ControlMobilePanels = false;                   // set 0.1 s after set-up
  bool ScaleCrosshairWithPrecision = false;
  bool HiddenWhenDriving = false;
  engine::Handle<engine::Image> Crosshair;
  float CrosshairSensibility = 0.15f;  // crosshair growth per unit of weapon spread
  engine::Vec3 CrosshairStartSize{0};  // rest scale, recorded at set-up
  float CurrentSize = 0;               // current uniform scale
  bool DisplayWeaponInformation = false;
  engine::Handle<engine::Text> WeaponName;
  engine::Handle<engine::Text> BulletsCount;

  void Start() override;
  void Update() override;

  void ControllCrosshair();
  void DisplayWeaponInfo();
  void MobileUI();
  void enable_mobile_panels_controll();

  static void describe(engine::Describer<GameManagerAndUI>& d);
};

}  // namespace game
