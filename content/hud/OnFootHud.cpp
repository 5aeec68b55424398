#include "content/hud/OnFootHud.h"

#include <algorithm>
#include <cmath>

#include "content/hud/TouchLayout.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Build.h"
#include "game/input/ButtonVirtual.h"
#include "game/input/FPSCounter.h"
#include "game/input/GameManagerAndUI.h"
#include "game/input/JoystickVirtual.h"
#include "game/input/KorvInputSystem.h"
#include "game/input/MobileHUDAnimation.h"
#include "game/input/PromptBacking.h"
#include "game/input/Touchfield.h"

namespace content {

using namespace engine;

namespace {

constexpr float kFpsRefresh = 0.5f;  // seconds between frame-rate updates
// Touch controls, canvas units of a canvas 1080 tall: at least 9 mm across on a 400 dpi phone
// (142 pixels) even on a 1280x720 screen, where a unit is two thirds of a pixel.
constexpr float kControl = 216;
constexpr float kJumpControl = 230;
constexpr float kPrimaryControl = 260;      // the shoot (and punch) button in the corner
constexpr float kStick = 360, kKnob = 150;  // the stick's base and knob
constexpr float kStickMargin = 50;          // from the lower-left corner to the base
const Color kReleased{1, 1, 1, 0.5f};
const Color kPromptColor{1, 0.92f, 0.6f, 1};
const Color kPromptBacking{0.04f, 0.05f, 0.07f, 0.8f};
constexpr float kPromptFontSize = 42;
constexpr Vec2 kPromptBox{820, 64};  // canvas units: the widest a prompt may run (it wraps past)
const Color kMessageColor{1, 1, 1, 1};
const Color kClear{0, 0, 0, 0};

// A round control face: a dark translucent disc with a light rim, smooth at the edges.
Sprite discSprite() {
  static std::shared_ptr<UiTexture> texture = [] {
    constexpr int kSize = 128;
    constexpr float kRimInner = 0.84f, kRimOuter = 0.97f, kEdge = 0.02f;
    std::vector<uint8_t> px(static_cast<size_t>(kSize * kSize * 4));
    auto smooth = [](float e0, float e1, float x) {
      float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
      return t * t * (3 - 2 * t);
    };
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
        float r = std::sqrt(dx * dx + dy * dy);
        float rim = smooth(kRimInner - kEdge, kRimInner, r) * (1 - smooth(kRimOuter - kEdge, kRimOuter, r));
        float inside = 1 - smooth(kRimInner - kEdge, kRimInner, r);
        float grey = 0.12f + 0.88f * rim;
        float alpha = std::max(rim, inside * 0.7f);
        uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
        p[0] = p[1] = static_cast<uint8_t>(grey * 255);
        p[2] = static_cast<uint8_t>(std::min(1.0f, grey + 0.04f) * 255);
        p[3] = static_cast<uint8_t>(alpha * 255);
      }
    return UiTexture::fromPixels(kSize, kSize, px);
  }();
  return Sprite::of(texture);
}

// A round touch button with a Farsi label.
game::ButtonVirtual& addTouchButton(Transform& parent, const char* name, Vec2 anchor, Vec2 position, float size,
                                    const char* label) {
  Image& face = addImage(parent, name, {anchor, position, {size, size}}, kReleased, discSprite());
  addText(face.transform(), "Label", {{0.5f, 0.5f}, {0, 0}, {size * 0.9f, size}}, label, size * 0.15f + 6);
  return face.object().addComponent<game::ButtonVirtual>();
}

Image& addCrosshair(Transform& parent) {
  constexpr float kBox = 64, kBarLong = 20, kBarThin = 4, kGap = 22;
  Image& cross = addImage(parent, "Crosshair", {{0.5f, 0.5f}, {0, 0}, {kBox, kBox}}, kClear);
  cross.raycastTarget = false;
  const std::pair<Vec2, Vec2> bars[] = {
      {{0, kGap}, {kBarThin, kBarLong}},  {{0, -kGap}, {kBarThin, kBarLong}}, {{kGap, 0}, {kBarLong, kBarThin}},
      {{-kGap, 0}, {kBarLong, kBarThin}}, {{0, 0}, {kBarThin, kBarThin}},
  };
  int i = 0;
  for (auto& [at, size] : bars)
    addImage(cross.transform(), "Bar" + std::to_string(i++), {{0.5f, 0.5f}, at, size}, Color::white()).raycastTarget =
        false;
  return cross;
}

}  // namespace

SceneObject& addOnFootHud(Scene& scene) { return addOnFootHud(scene, scene.runtime().input().mouseAsTouch); }

Text& addPrompt(Transform& parent, const std::string& name, float fromTop) {
  SceneObject& slot = createUiObject(parent, name + "Prompt");
  slot.getComponent<RectTransform>()->place({0.5f, 1}, {0, -fromTop}, kPromptBox, {0.5f, 1});
  Image& backing = addImage(slot.transform(), name + "Backing", {{0.5f, 0.5f}, {0, 0}, kPromptBox}, kPromptBacking);
  backing.raycastTarget = false;
  backing.setEnabled(false);
  Text& text = addText(slot.transform(), name, {{0.5f, 0.5f}, {0, 0}, kPromptBox}, "", kPromptFontSize,
                       TextAnchor::MiddleCenter, kPromptColor);
  auto& b = slot.addComponent<game::PromptBacking>();
  b.PromptText = &text;
  b.Backing = &backing;
  return text;
}

SceneObject& addOnFootHud(Scene& scene, bool mobile) {
  Scene::BuildScope build(scene);
  SceneObject& managerObject = scene.createObject(kHudManagerName);
  auto& manager = managerObject.addComponent<game::GameManagerAndUI>();
  manager.IsMobile = mobile;
  manager.HiddenUIWhenPressF2 = true;
  manager.ShowInteractText = true;
  manager.ScaleCrosshairWithPrecision = true;
  manager.HiddenWhenDriving = true;
  manager.DisplayWeaponInformation = true;

  Canvas& canvas = createCanvas(scene, kHudCanvasName);
  // A landscape phone HUD keeps its controls the same size against the screen's height, whatever
  // the screen's width: the touch layout below is laid out for a canvas 1080 units tall.
  canvas.matchWidthOrHeight = 1;
  Transform& root = canvas.transform();
  manager.All_UI = &canvas.object();

  // The mobile layout comes first so the desktop texts stay on top of the look area.
  SceneObject& mobileUi = createUiObject(root, "MobileUI");
  mobileUi.getComponent<RectTransform>()->stretch();
  Transform& m = mobileUi.transform();
  manager.MobileUIPanel = &mobileUi;

  // The look area covers the right half; the buttons above it take their own presses.
  Image& look = addImage(m, "Touch", {}, kClear);
  look.rectTransform().anchorMin = Vec2(0.5f, 0);
  look.rectTransform().anchorMax = Vec2(1, 1);
  look.rectTransform().sizeDelta = Vec2(0);
  look.object().addComponent<game::Touchfield>();

  SceneObject& onFoot = createUiObject(m, "MobileButtons");
  onFoot.getComponent<RectTransform>()->stretch();
  Transform& f = onFoot.transform();
  manager.MobileButtonsPanel = &onFoot;

  // As a phone game lays them out: the left thumb moves (the stick, run beside it, and the armed
  // aim and reload above it), the right thumb acts from the lower-right corner in two columns,
  // and nothing sits over the middle third, where the character and the crosshair are.
  // The stick's base is pivoted at its lower-right corner, as the stick's mapping needs.
  Image& stickBack = addImage(f, "Joystick", {{0, 0}, {kStickMargin + kStick, kStickMargin}, {kStick, kStick}, {1, 0}},
                              kReleased, discSprite());
  Image& knob = addImage(stickBack.transform(), "JoystickKnob", {{0.5f, 0.5f}, {0, 0}, {kKnob, kKnob}},
                         Color(1, 1, 1, 0.85f), discSprite());
  knob.raycastTarget = false;
  auto& stick = stickBack.object().addComponent<game::JoystickVirtual>();
  stick.BackgroundImage = &stickBack;
  stick.JoystickImage = &knob;

  const Vec2 lowLeft{0, 0}, lowRight{1, 0}, topRight{1, 1};
  auto& run = addTouchButton(f, "RunButton", lowLeft, {520, 140}, kControl, "دویدن");
  addTouchButton(f, "AimingButton", lowLeft, {150, 560}, kControl, "نشانه");
  addTouchButton(f, "ReloadButton", lowLeft, {400, 560}, kControl, "خشاب");

  auto& shot = addTouchButton(f, "ShotButton", lowRight, {-160, 160}, kPrimaryControl, "شلیک");
  // A finger that presses the shoot button and slides also turns the camera.
  shot.object().addComponent<game::Touchfield>();
  addTouchButton(f, "JumpButton", lowRight, {-430, 135}, kJumpControl, "پرش");
  addTouchButton(f, "RollButton", lowRight, {-160, 410}, kControl, "غلت");
  addTouchButton(f, "CrouchButton", lowRight, {-420, 390}, kControl, "نشستن");
  auto& pickup = addTouchButton(f, "WeaponButton", lowRight, {-420, 640}, kControl, "برداشتن");
  // Weapon switching along the top left (the top right keeps the garage button).
  const Vec2 topLeft{0, 1};
  addTouchButton(f, "PreviousWeaponButton", topLeft, {150, -150}, kControl, "قبلی");
  addTouchButton(f, "NextWeaponButton", topLeft, {400, -150}, kControl, "بعدی");
  // The layout has one run button, beside the stick; the right one is there for the input
  // system to find and is put away at set-up.
  auto& runRight = addTouchButton(f, "RightRunButton", lowRight, {-680, 140}, kControl, "دویدن");

  SceneObject& driving = createUiObject(m, "MobileDrivingButtons");
  driving.getComponent<RectTransform>()->stretch();
  Transform& dr = driving.transform();
  manager.MobileButtonsDrivingPanel = &driving;
  addTouchButton(dr, "LeftButton", lowLeft, {170, 200}, 220, "چپ");
  addTouchButton(dr, "RightButton", lowLeft, {420, 200}, 220, "راست");
  addTouchButton(dr, "ForwardButton", lowRight, {-200, 420}, 220, "گاز");
  addTouchButton(dr, "BackButton", lowRight, {-200, 180}, 220, "عقب");
  addTouchButton(dr, "BrakeButton", lowRight, {-450, 180}, 220, "ترمز");

  // Entering and leaving share one button, so it belongs to neither panel. Its slot is the
  // enter slot every way in uses (the motorbikes' enter button too).
  addTouchButton(m, "VehicleButton", lowRight, kEnterSlot, kControl, "سوار شو");

  auto& layout = mobileUi.addComponent<TouchLayout>();
  layout.PutAway.push_back(&runRight.object());

  auto& anim = mobileUi.addComponent<game::MobileHUDAnimation>();
  anim.Joystick = &stick;
  anim.RunButton = run.getComponent<Image>();
  anim.RunButtonRight = runRight.getComponent<Image>();
  anim.PickupButton = pickup.getComponent<Image>();

  // Desktop and mobile alike.
  manager.Crosshair = &addCrosshair(root);
  // The weapon's name and ammunition: top right on the desktop; on the touch layout one row
  // under the weapon buttons of the top left, and the frame counter beside those buttons.
  if (mobile) {
    manager.WeaponName =
        &addText(root, "WeaponName", {topLeft, {30, -270}, {300, 80}, topLeft}, "", 40, TextAnchor::MiddleLeft);
    manager.BulletsCount =
        &addText(root, "BulletsCount", {topLeft, {340, -270}, {300, 80}, topLeft}, "", 56, TextAnchor::MiddleLeft);
  } else {
    manager.WeaponName =
        &addText(root, "WeaponName", {topRight, {-40, -40}, {520, 60}, {1, 1}}, "", 40, TextAnchor::MiddleRight);
    manager.BulletsCount =
        &addText(root, "BulletsCount", {topRight, {-40, -105}, {520, 80}, {1, 1}}, "", 56, TextAnchor::MiddleRight);
  }
  manager.InteractText = &addPrompt(root, "InteractText", kSecondPromptSlotFromTop);
  const Vec2 fpsAt = mobile ? Vec2(540, -30) : Vec2(30, -30);
  Text& fps = addText(root, "FPSText", {topLeft, fpsAt, {300, 60}, topLeft}, "", 36, TextAnchor::MiddleLeft);
  auto& counter = fps.object().addComponent<game::FPSCounter>();
  counter.FPSText = &fps;
  counter.RefreshRate = kFpsRefresh;

  // Shared by every message trigger; empty text draws nothing. Narrow enough to stay clear of the
  // touch layout's top corners.
  constexpr Vec2 kMessageBox{820, 110};
  SceneObject& messages = createUiObject(root, "MenssagesPanel");
  messages.getComponent<RectTransform>()->place({0.5f, 1}, {0, -90}, kMessageBox, {0.5f, 1});
  addText(messages.transform(), "MenssageText", {{0.5f, 0.5f}, {0, 0}, kMessageBox}, "", 46, TextAnchor::MiddleCenter,
          kMessageColor);

  managerObject.addComponent<game::KorvInputSystem>();
  return managerObject;
}

}  // namespace content
