/*
 * Drives the HUD by polling the character each frame, so changes in its state need no
 * notification. Start sets the frame-rate policy, records the crosshair's rest scale and looks up
 * the character and the touch area. Update then refreshes the crosshair, weapon texts, mobile
 * panels and prompt in turn. The mobile pass stays idle until a delayed call raises
 * ControlMobilePanels. Handles are tested before use, so a scene may leave parts of the HUD out.
 */
#include "game/input/GameManagerAndUI.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/pending/Weapon.h"
#include "game/frontend/UiLanguage.h"
#include "game/input/Touchfield.h"

namespace game {

using namespace engine;

namespace {
constexpr int kTargetFrameRate = 60;        // frames per second
constexpr float kPanelControlDelay = 0.1f;  // seconds: every control is found by name first
constexpr float kCrosshairEaseRate = 5;     // per second, back to the rest size
// At the default sensibility of 0.15, a spread of 0.2 adds 0.2 * 3 * 0.15 = 0.09 to the scale in
// each frame the weapon is in use.
constexpr float kSpreadToCrosshair = 3;     // crosshair units per unit of spread, before sensibility
const Color kAmmoColor{1, 1, 1, 1};
const Color kNoAmmoColor{1, 0, 0, 1};
constexpr LocalText kPickupPrompt{"برای برداشتن سلاح [F] را بزنید", "Press [F] to pick up weapon"};
constexpr LocalText kVehiclePrompt{"برای رانندگی [F] را بزنید", "Press [F] to drive the vehicle"};
constexpr LocalText kNoAmmoText{"بدون مهمات", "No ammo"};

void setVisible(const Handle<SceneObject>& o, bool visible) {
  if (o) o->setActive(visible);
}
}  // namespace

void GameManagerAndUI::Start() {
  QualitySettings::setAntiAliasing(0);
  QualitySettings::setVSyncCount(0);
  Application::setTargetFrameRate(kTargetFrameRate);

  if (Crosshair) {
    // The size is tracked as one number taken from x, so once ControllCrosshair writes it back, y
    // and z follow the x scale too.
    CrosshairStartSize = Crosshair->transform().localScale();
    CurrentSize = CrosshairStartSize.x;
  }
  // A character set in the scene is kept; the search only fills an empty handle.
  if (!PlayerCharacter) PlayerCharacter = scene().findObjectOfType<ThirdPersonController>();

  // Panels keep their authored visibility until the input system has found every control.
  invoke("enable_mobile_panels_controll", kPanelControlDelay);

  if (SceneObject* touch = scene().find("Touch")) {
    MobileTouchfield = touch->getComponent<game::Touchfield>();
    touch->setActive(IsMobile);
  }
  // Every control was found by name at creation, before any set-up: the desktop shows no touch
  // layout from the first frame on, rather than for the first tenth of a second.
  if (!IsMobile) setVisible(MobileUIPanel, false);
}

void GameManagerAndUI::Update() {
  ControllCrosshair();
  DisplayWeaponInfo();
  MobileUI();

  ThirdPersonController* p = PlayerCharacter.get();
  // Repeated in every frame while the character is dead, so a HUD brought back with F2 is hidden
  // again in the next frame.
  if (p && p->IsDead && HiddenAllUiWhenDie) setVisible(All_UI, false);

  if (Input::getKeyDown(Key::F2) && HiddenUIWhenPressF2 && All_UI) All_UI->setActive(!All_UI->activeInHierarchy());

  if (ShowInteractText && InteractText && p) {
    // Starts empty in each frame, which clears the prompt once nothing is in reach. When a weapon
    // and a vehicle are both offered, the vehicle's prompt wins because it is assigned last.
    std::string prompt;
    if (p->ToPickupWeapon) prompt = kPickupPrompt.shown();
    if (p->ToEnterVehicle) prompt = kVehiclePrompt.shown();
    InteractText->text = prompt;
  }
}

void GameManagerAndUI::ControllCrosshair() {
  if (!ScaleCrosshairWithPrecision || !Crosshair) return;
  // At 60 frames per second the factor is 5 / 60, so a twelfth of the excess over the rest size
  // goes in each frame. A steady growth of g per frame therefore levels off about 12 g above rest
  // instead of running on.
  CurrentSize = lerp(CurrentSize, CrosshairStartSize.x, kCrosshairEaseRate * Time::deltaTime());
  Crosshair->transform().setLocalScale(Vec3(CurrentSize));

  ThirdPersonController* p = PlayerCharacter.get();
  if (!p) return;
  // The growth shows from the next frame on, after this frame's ease.
  if (p->IsArmed && p->WeaponInUse)
    CurrentSize += p->WeaponInUse->ShotErrorProbability * kSpreadToCrosshair * CrosshairSensibility;

  if (HiddenWhenDriving && !p->IsAiming)
    Crosshair->object().setActive(!p->IsDriving);
  else if (HiddenAllUiWhenDie)
    Crosshair->object().setActive(false);
}

void GameManagerAndUI::DisplayWeaponInfo() {
  if (!DisplayWeaponInformation) return;
  ThirdPersonController* p = PlayerCharacter.get();
  Weapon* w = p ? p->WeaponInUse.get() : nullptr;
  // A missing character and one with no weapon in use are treated alike: both texts are cleared,
  // so the last weapon's name and count do not linger.
  if (!w) {
    if (BulletsCount) BulletsCount->text.clear();
    if (WeaponName) WeaponName->text.clear();
    return;
  }
  if (BulletsCount) {
    // One count above zero is enough for the numbers: BulletsAmounts 0 with TotalBullets 30 reads
    // "0/30", and the no-ammo text needs both to be used up.
    if (w->TotalBullets > 0 || w->BulletsAmounts > 0) {
      BulletsCount->text = std::to_string(w->BulletsAmounts) + "/" + std::to_string(w->TotalBullets);
      // Set along with the text each time, or the red of an earlier no-ammo text would stay on the
      // numbers.
      BulletsCount->color = kAmmoColor;
    } else {
      BulletsCount->text = kNoAmmoText.shown();
      BulletsCount->color = kNoAmmoColor;
    }
  }
  if (WeaponName) WeaponName->text = w->WeaponName;
}

void GameManagerAndUI::MobileUI() {
  if (!ControlMobilePanels) return;
  if (!IsMobile) {
    setVisible(MobileUIPanel, false);
    return;
  }
  // Without a character this is false, so the on-foot buttons show. The two panels below get
  // opposite values and are never both asked to show.
  const bool driving = PlayerCharacter && PlayerCharacter->IsDriving;
  setVisible(MobileButtonsPanel, !driving);
  setVisible(MobileButtonsDrivingPanel, driving);
}

// Start reaches this by name through invoke, so renaming it means changing that string and the one
// registered in describe as well.
void GameManagerAndUI::enable_mobile_panels_controll() { ControlMobilePanels = true; }

void GameManagerAndUI::describe(Describer<GameManagerAndUI>& d) {
  d.field("PlayerCharacter", &GameManagerAndUI::PlayerCharacter);
  d.field("IsMobile", &GameManagerAndUI::IsMobile);
  d.field("HiddenAllUiWhenDie", &GameManagerAndUI::HiddenAllUiWhenDie);
  d.field("HiddenUIWhenPressF2", &GameManagerAndUI::HiddenUIWhenPressF2);
  d.field("All_UI", &GameManagerAndUI::All_UI);
  d.field("MobileUIPanel", &GameManagerAndUI::MobileUIPanel);
  d.field("MobileButtonsPanel", &GameManagerAndUI::MobileButtonsPanel);
  d.field("MobileButtonsDrivingPanel", &GameManagerAndUI::MobileButtonsDrivingPanel);
  d.field("ShowInteractText", &GameManagerAndUI::ShowInteractText);
  d.field("InteractText", &GameManagerAndUI::InteractText);
  d.field("MobileTouchfield", &GameManagerAndUI::MobileTouchfield);
  d.field("ControlMobilePanels", &GameManagerAndUI::ControlMobilePanels);
  d.field("ScaleCrosshairWithPrecision", &GameManagerAndUI::ScaleCrosshairWithPrecision);
  d.field("HiddenWhenDriving", &GameManagerAndUI::HiddenWhenDriving);
  d.field("Crosshair", &GameManagerAndUI::Crosshair);
  d.field("CrosshairSensibility", &GameManagerAndUI::CrosshairSensibility);
  d.field("CrosshairStartSize", &GameManagerAndUI::CrosshairStartSize);
  d.field("CurrentSize", &GameManagerAndUI::CurrentSize);
  d.field("DisplayWeaponInformation", &GameManagerAndUI::DisplayWeaponInformation);
  d.field("WeaponName", &GameManagerAndUI::WeaponName);
  d.field("BulletsCount", &GameManagerAndUI::BulletsCount);
  d.op("enable_mobile_panels_controll", &GameManagerAndUI::enable_mobile_panels_controll);
}

}  // namespace game
