/*
 * Builds the riding HUD: a rev dial with its needle, a speed and gear readout and, on touch
 * layouts, a panel of ride buttons. addRidingHud puts a BikeCamera component on the follow
 * camera's object, creates the canvas and its widgets, then hands the needle and the two texts to
 * that component, as nothing here updates them. The touch buttons work the other way round,
 * calling operations on the same component by name. The painted scale, the red arc and the number
 * labels take their angles from needleDegrees, so they stay aligned with each other.
 */
#include "content/hud/RidingHud.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Build.h"
#include "engine/ui/UiAction.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeCamera.h"

namespace content {

using namespace engine;

namespace {

// The dial: the needle's angle for an engine speed, as the HUD turns it (degrees, about the
// screen's normal, counter-clockwise positive).
constexpr float kRpmPerDegree = 20;
// Together with kRpmPerDegree this places only the painted scale and the labels. The needle's
// rotation is not set in this code, so both values must match the mapping that turns it.
constexpr float kNeedleAtZero = 175;
constexpr float kDialRpmTop = 5300;  // the needle stops here
constexpr float kRedZoneRpm = 4500;  // rpm from which the scale is red
constexpr float kTickStepRpm = 500;
constexpr float kDialSize = 320;  // canvas units
constexpr float kNeedleLength = 128;
constexpr int kDialTexture = 256;  // pixels
const Color kDialFace{0.05f, 0.06f, 0.08f, 0.78f};
// The speed and gear readout beside the dial.
constexpr float kDialLeft = 40;  // canvas units from the left edge
constexpr float kReadoutLeft = kDialLeft + kDialSize + 16;
constexpr Vec2 kReadoutSize{190, 190};
const Color kReadoutFace{0.05f, 0.06f, 0.08f, 0.78f};
const Color kButtonFace{1, 1, 1, 0.5f};
const Color kNeedleColour{1, 0.35f, 0.1f, 1};

// Angles fall as rpm rises, so the scale runs clockwise: 0 rpm gives 175, 1000 gives 125, 4500
// gives -50 and 5300 gives -90, straight down. There is no clamp; the calls here stay within 0 to
// 5300.
float needleDegrees(float rpm) { return kNeedleAtZero - rpm / kRpmPerDegree; }

// Gives 0 up to e0, 1 from e1 on and an S-curve between, which softens the painted edges. The two
// edges must differ, as their gap is the divisor.
float smoothstep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A dark disc with a light rim and the rpm scale: a tick every 500 rpm, long ones every 1000,
// red from 4500 on.
Sprite dialSprite() {
  // Painted on the first call and kept for the rest of the run; later calls only wrap the same
  // texture in a sprite.
  static std::shared_ptr<UiTexture> texture = [] {
    const int n = kDialTexture;
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Samples pixel centres over -1 to 1, so r is 1 at the middle of each side. dy grows with
        // the row, so ticks meet the labels only if row 0 is drawn at the bottom.
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float r = std::sqrt(dx * dx + dy * dy);
        float deg = std::atan2(dy, dx) * 57.2957795f;
        float inside = 1 - smoothstep(0.96f, 0.98f, r);
        float rim = smoothstep(0.9f, 0.92f, r) * inside;
        Color c = kDialFace;
        c.a *= inside;
        c = Color(c.r + rim * 0.7f, c.g + rim * 0.7f, c.b + rim * 0.7f, std::max(c.a, rim));
        // Ticks along the scale, from 0 rpm to the top.
        for (float rpm = 0; rpm <= kDialRpmTop; rpm += kTickStepRpm) {
          // Whole multiples of 500 are exact in a float, so comparing the remainder with 0 is
          // reliable.
          bool major = std::fmod(rpm, 1000.0f) == 0;
          // The shortest way round the circle: a pixel at -179 degrees is 6 from the zero tick at
          // 175, not 354.
          float d = std::abs(std::remainder(deg - needleDegrees(rpm), 360.0f));
          float inner = major ? 0.7f : 0.78f;
          if (d < (major ? 2.2f : 1.2f) && r > inner && r < 0.88f) {
            bool red = rpm >= kRedZoneRpm;
            c = red ? Color(1, 0.15f, 0.1f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
          }
        }
        // The red arc of the top of the scale.
        float arcFrom = needleDegrees(kRedZoneRpm), arcTo = needleDegrees(kDialRpmTop);
        // Measured from the 5300 end, because that is the smaller angle: the arc covers 0 to 40
        // degrees above -90. It is painted after the ticks and so covers their outer ends.
        float a = std::remainder(deg - arcTo, 360.0f);
        if (a >= 0 && a <= arcFrom - arcTo && r > 0.84f && r < 0.88f) c = Color(0.9f, 0.1f, 0.08f, 1);
        uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
        p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
        p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
        p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
        p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
      }
    return UiTexture::fromPixels(n, n, px);
  }();
  return Sprite::of(texture);
}

// A round control face: a translucent disc with a light rim.
Sprite buttonSprite() {
  static std::shared_ptr<UiTexture> texture = [] {
    constexpr int n = 128;
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float r = std::sqrt(dx * dx + dy * dy);
        float rim = smoothstep(0.82f, 0.84f, r) * (1 - smoothstep(0.95f, 0.97f, r));
        float inside = 1 - smoothstep(0.82f, 0.84f, r);
        float grey = 0.12f + 0.88f * rim;
        uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
        p[0] = p[1] = p[2] = static_cast<uint8_t>(grey * 255);
        // Alpha is 0.7 on the face, 1 on the rim and 0 beyond 0.97, which leaves the corners of
        // the square transparent.
        p[3] = static_cast<uint8_t>(std::max(rim, inside * 0.7f) * 255);
      }
    return UiTexture::fromPixels(n, n, px);
  }();
  return Sprite::of(texture);
}

// The label's font grows with the button: 47.6 for a size of 220, 29.6 for 120.
Button& touchButton(Transform& parent, const char* name, Vec2 anchor, Vec2 position, float size, const char* label) {
  Button& b = addButton(parent, name, {anchor, position, {size, size}}, kButtonFace, label, size * 0.18f + 8);
  b.getComponent<Image>()->sprite = buttonSprite();
  return b;
}

// A hold control: the value while pressed, the neutral value once released.
void hold(Button& b, game::BikeCamera& hud, const char* op, OpArg pressed, OpArg released) {
  // Operations are named by string, so the compiler will not catch a name that no longer matches
  // BikeCamera.
  b.onPress.push_back(bindOp(hud, op, pressed));
  b.onRelease.push_back(bindOp(hud, op, released));
}

// Left and right share BikeSteer with opposite signs, while throttle and back use separate
// operations, back with -1. The top row acts once per click and passes no value.
void addTouchControls(Transform& root, game::BikeCamera& hud) {
  SceneObject& panel = createUiObject(root, kRidingTouchPanelName);
  panel.getComponent<RectTransform>()->stretch();
  Transform& p = panel.transform();
  const Vec2 lowLeft{0, 0}, lowRight{1, 0}, topRight{1, 1};
  hold(touchButton(p, "RideLeftButton", lowLeft, {170, 200}, 220, "چپ"), hud, "BikeSteer", -1.0f, 0.0f);
  hold(touchButton(p, "RideRightButton", lowLeft, {420, 200}, 220, "راست"), hud, "BikeSteer", 1.0f, 0.0f);
  hold(touchButton(p, "RideThrottleButton", lowRight, {-200, 430}, 210, "گاز"), hud, "BikeAccelForward", 1.0f, 0.0f);
  hold(touchButton(p, "RideBackButton", lowRight, {-200, 180}, 190, "عقب"), hud, "BikeAccelBack", -1.0f, 0.0f);
  hold(touchButton(p, "RideBrakeButton", lowRight, {-430, 180}, 190, "ترمز"), hud, "BikeHandBrake", true, false);
  hold(touchButton(p, "RideBoostButton", lowRight, {-440, 420}, 170, "نیترو"), hud, "BikeShift", true, false);
  touchButton(p, "RideIndicatorsButton", topRight, {-600, -110}, 120, "راهنما")
      .onClick.push_back(bindOp(hud, "Indicators"));
  touchButton(p, "RideCameraButton", topRight, {-450, -110}, 120, "دوربین")
      .onClick.push_back(bindOp(hud, "CameraSwitch"));
  touchButton(p, "RidePoliceButton", topRight, {-300, -110}, 120, "آژیر")
      .onClick.push_back(bindOp(hud, "PoliceLightSwitch"));
  touchButton(p, "RideResetButton", topRight, {-150, -110}, 120, "برپا").onClick.push_back(bindOp(hud, "RestBike"));
}

}  // namespace

// Takes the layout from the runtime's input: touch controls appear when the mouse stands in for a
// finger.
RidingHud addRidingHud(Scene& scene, game::BikeCameraFallow& followCamera) {
  return addRidingHud(scene, followCamera, scene.runtime().input().mouseAsTouch);
}

// Each call adds another BikeCamera and another canvas, so call it once per follow camera.
RidingHud addRidingHud(Scene& scene, game::BikeCameraFallow& followCamera, bool mobile) {
  Scene::BuildScope build(scene);
  auto& hud = followCamera.object().addComponent<game::BikeCamera>();

  Canvas& canvas = createCanvas(scene, kRidingHudCanvasName);
  Transform& root = canvas.transform();

  // The dial sits on the left, above the steering thumb of the touch layout.
  Image& dial = addImage(root, "Tachometer", {{0, 0.5f}, {kDialLeft + kDialSize / 2, 80}, {kDialSize, kDialSize}},
                         Color::white(), dialSprite());
  // The dial, needle, hub and readout are display only and must not take presses.
  dial.raycastTarget = false;
  Transform& d = dial.transform();
  const float labelRadius = kDialSize * 0.28f;
  for (int k = 0; k <= 5; ++k) {
    // Degrees to radians for cos and sin. For k = 1 the angle is 125 degrees, which puts the label
    // about 51 units left of the centre and 73 above it, inside the ticks.
    float a = needleDegrees(1000.0f * static_cast<float>(k)) / 57.2957795f;
    addText(d, "Rpm" + std::to_string(k),
            {{0.5f, 0.5f}, {std::cos(a) * labelRadius, std::sin(a) * labelRadius}, {40, 32}}, std::to_string(k), 24)
        .color = k == 5 ? Color(1, 0.3f, 0.25f, 1) : Color(0.9f, 0.9f, 0.9f, 1);
  }
  // The pivot lies 6% along the bar, so it turns about the dial's centre with a tail of about 8
  // units and a tip at about 120 of the dial's 160. That reaches the long ticks but not the short
  // ones.
  Image& needle =
      addImage(d, "TachometerNeedle", {{0.5f, 0.5f}, {0, 0}, {kNeedleLength, 8}, {0.06f, 0.5f}}, kNeedleColour);
  needle.raycastTarget = false;
  // Added after the needle so that it covers the tail and the pivot.
  addImage(d, "NeedleHub", {{0.5f, 0.5f}, {0, 0}, {22, 22}}, Color(0.2f, 0.2f, 0.22f, 1), buttonSprite())
      .raycastTarget = false;
  // The digits stand beside the dial, where the needle never sweeps: speed above, gear below.
  Image& readout = addImage(root, "Readout", {{0, 0.5f}, {kReadoutLeft, 80}, kReadoutSize, {0, 0.5f}}, kReadoutFace);
  readout.raycastTarget = false;
  Transform& r = readout.transform();
  Text& speed = addText(r, "SpeedText", {{0.5f, 1}, {0, -12}, {kReadoutSize.x - 20, 84}, {0.5f, 1}}, "0", 68);
  Text& gear = addText(r, "GearText", {{0.5f, 0}, {0, 14}, {kReadoutSize.x - 20, 70}, {0.5f, 0}}, "N", 54);

  // These are plain pointers to widgets of this canvas, so the canvas must live as long as the
  // component uses them.
  hud.BikeUI.tachometerNeedle = &needle;
  hud.BikeUI.speedText = &speed;
  hud.BikeUI.GearText = &gear;

  if (mobile) addTouchControls(root, hud);
  return {canvas.object(), hud};
}

}  // namespace content
