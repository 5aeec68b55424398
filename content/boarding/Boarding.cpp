/*
 * Builds what a scene needs for getting on and off its motorbikes: the follow camera rig, the
 * shared handler, the riding buttons, the customisation panel and the on-foot prompt. addBoarding
 * drives it all and finds the bikes, markers and player by name, so these must already stand in
 * the scene when it runs. One handler, one rig and one riding canvas are shared by the bikes, and
 * each bike found gets a boarding component that points at them and is entered in the handler's
 * slots. Buttons reach the game components through operations bound by name. At the end the rig
 * and the riding canvas are switched off, since play starts on foot.
 */
#include "content/boarding/Boarding.h"

#include <string>

#include "content/cameras/FollowCameraRig.h"
#include "content/character/PlayerCharacter.h"
#include "content/hud/OnFootHud.h"
#include "content/motorbike/Motorbike.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Build.h"
#include "game/boarding/EnterAndExitMoto.h"
#include "game/boarding/EnterExitMotoHandler.h"
#include "game/boarding/FixInside.h"
#include "game/boarding/MotoBoardingInput.h"
#include "game/boarding/TelportToThis.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/customisation/ColorFeeds.h"
#include "game/customisation/CustomiseMotoHandler.h"
#include "game/input/GameManagerAndUI.h"
#include "game/motorbike/BikeControl.h"

namespace content {

using namespace engine;

namespace {

const Color kButton{0.08f, 0.09f, 0.11f, 0.72f};
const Color kExitButton{0.55f, 0.1f, 0.08f, 0.8f};
const Color kPanel{0.05f, 0.06f, 0.08f, 0.86f};
constexpr float kLabelSize = 34;
constexpr float kEnterSize = 216;  // canvas units: 9 mm on a 400 dpi phone
// The recover point stands this far out of bay 4, on the lot in front of the bays (m).
constexpr float kRecoverAhead = 4;
// Anything that falls this far below the world is caught (m).
constexpr float kCatcherDepth = 30;
// The box is centred on the catcher, so with a depth of 30 and a height of 4 it fills -32 m to -28
// m, and reaches 2000 m to each side of the origin.
constexpr Vec3 kCatcherSize{4000, 4, 4000};
// Wheelie height slider, degrees.
constexpr float kWheelieMin = 10, kWheelieMax = 90;

// A teleport target at a ground marker's pose, lifted to the motorbikes' ride height.
game::TelportToThis& addTeleportPoint(Scene& s, const char* name, Vec3 ground, Quat rotation,
                                      game::BikeCameraFallow& follow) {
  SceneObject& point = s.createObject(name);
  // The lift is turned with the marker, so on a sloping marker the point rises along the slope's
  // own up direction and not straight up.
  point.transform().setPositionAndRotation(ground + rotation * Vec3(0, motorbikeTuning().rideHeight, 0), rotation);
  auto& t = point.addComponent<game::TelportToThis>();
  // This field takes the follow camera rig, not the character on foot.
  t.Player = &follow;
  return t;
}

// A large trigger under the world that puts the character back on the spawn point.
void addFallCatcher(Scene& s, SceneObject& player, Transform& spawn) {
  SceneObject& catcher = s.createObject("FallCatcher");
  // Keeps this huge box out of raycasts that leave the layer out.
  catcher.setLayer(Layers::kIgnoreRaycast);
  catcher.transform().setPosition(Vec3(0, -kCatcherDepth, 0));
  auto& box = catcher.addComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = kCatcherSize;
  auto& fix = catcher.addComponent<game::FixInside>();
  fix.Playerr = &player;
  fix.PlayerPlace = &spawn;
}

// On foot: the desktop prompt and the touch layout's enter button, shown at a motorbike.
void addOnFootBoarding(Scene& s, game::EnterExitMotoHandler& handler) {
  Canvas& canvas = createCanvas(s, kBoardingHudName);
  // Scaled as the on-foot HUD is, so the enter button lands in the touch layout's enter slot.
  canvas.matchWidthOrHeight = 1;
  Transform& root = canvas.transform();
  Button& enter = addButton(root, "EnterMotoButton", {{1, 0}, kEnterSlot, {kEnterSize, kEnterSize}}, kButton, "سوار شو",
                            kLabelSize + 6);
  // The operation is looked up by its text, so renaming it in the handler means changing it here
  // too; the compiler will not notice a mismatch.
  enter.onClick.push_back(bindOp(handler, "ENTER_MOTO_BY_BUTTON"));
  // Hidden from the start; the input component below is handed this object along with the prompt.
  enter.object().setActive(false);
  Text& prompt = addPrompt(root, "BoardingPrompt", kPromptSlotFromTop);

  // Sits on the handler's object and not on the canvas, so hiding the canvas does not switch the
  // component off.
  auto& input = handler.object().addComponent<game::MotoBoardingInput>();
  input.Handler = &handler;
  input.Game = s.findObjectOfType<game::GameManagerAndUI>(true);
  input.EnterButton = &enter.object();
  input.Prompt = &prompt;
}

}  // namespace

// Adds the group of riding buttons under the given canvas and returns it. A null teleport or
// recover point leaves its button out, and the others keep their places.
SceneObject& addRidingControls(Transform& parent, game::EnterExitMotoHandler& handler, SceneObject& customisePanel,
                               game::TelportToThis* teleport, game::TelportToThis* recover) {
  // The group is exactly as large as its four buttons: the last one starts at (320, -100) and is
  // 300 by 80, so it ends at 620 across and 180 down.
  SceneObject& group = createUiObject(parent, "BoardingButtons");
  // Two by two in the top left corner, above the riding HUD's dial and clear of its touch row.
  group.getComponent<RectTransform>()->place({0, 1}, {30, -24}, {620, 180}, {0, 1});
  Transform& g = group.transform();
  const Vec2 topLeft{0, 1};
  const Vec2 size{300, 80};
  Button& exit = addButton(g, "ExitMotoButton", {topLeft, {0, 0}, size, {0, 1}}, kExitButton, "پیاده شو", kLabelSize);
  exit.onClick.push_back(bindOp(handler, "EXIT_MOTO_BY_BUTTON"));
  Button& custom = addButton(g, "CustomiseButton", {topLeft, {320, 0}, size, {0, 1}}, kButton,
                             "سفارشی‌سازی", kLabelSize);
  // The listener keeps a handle and tests it on each click, so a click after the panel has been
  // destroyed does nothing.
  Handle<SceneObject> panel(&customisePanel);
  custom.clickListeners.push_back([panel] {
    // Flips the panel's own flag, so the button still opens it after the panel's close button has
    // hidden it.
    if (panel) panel->setActive(!panel->activeSelf());
  });
  if (teleport) {
    Button& b =
        addButton(g, "TeleportButton", {topLeft, {0, -100}, size, {0, 1}}, kButton, "انتقال به جاده", kLabelSize);
    b.onClick.push_back(bindOp(*teleport, "Telport"));
  }
  if (recover) {
    Button& b =
        addButton(g, "RecoverButton", {topLeft, {320, -100}, size, {0, 1}}, kButton, "بازگشت به پارکینگ", kLabelSize);
    b.onClick.push_back(bindOp(*recover, "Telport"));
  }
  return group;
}

// Builds the panel, hidden, and returns its handler. The handler is a component of the panel
// itself, so it lives no longer than the panel does. The controls report to it through bound
// operations, and the handler in turn gets pointers to the style toggles and the height slider.
game::CustomiseMotoHandler& addCustomisationPanel(Transform& parent, game::BikeCameraFallow& follow) {
  Image& panel = addImage(parent, kCustomisePanelName, {{1, 0.5f}, {-20, 0}, {780, 920}, {1, 0.5f}}, kPanel);
  Transform& p = panel.transform();
  auto& handler = panel.object().addComponent<game::CustomiseMotoHandler>();
  handler.Smoke = motorbikeSmokeMaterial();
  handler.Nitro = motorbikeNitroMaterial();
  handler.CamFalow = &follow;

  addText(p, "Title", {{0.5f, 1}, {0, -50}, {700, 70}}, "سفارشی‌سازی موتور", 44);

  // Wheelie styles: seven fixed ones and a random pick, one radio group in two columns.
  SceneObject& styles = createUiObject(p, "WheelieStyles");
  styles.getComponent<RectTransform>()->place({0, 1}, {30, -110}, {340, 380}, {0, 1});
  auto& group = styles.addComponent<ToggleGroup>();
  addText(styles.transform(), "Label", {{0, 1}, {0, 0}, {340, 50}, {0, 1}}, "حرکت تک‌چرخ", 34,
          TextAnchor::MiddleLeft);
  // The array takes its size from the handler's style count. Raising that count without adding
  // labels here would leave null names at the end.
  const char* names[game::CustomiseMotoHandler::kStyles] = {"حرکت ۱", "حرکت ۲", "حرکت ۳", "حرکت ۴",
                                                            "حرکت ۵", "حرکت ۶", "حرکت ۷", "تصادفی"};
  for (int i = 0; i < game::CustomiseMotoHandler::kStyles; ++i) {
    // Fills the left column from the top, then the right one, four to a column: i = 5 gives column
    // 1, row 1, which is (175, -140).
    Vec2 at{static_cast<float>(i / 4) * 175, -65 - static_cast<float>(i % 4) * 75};
    Toggle& t = addToggle(styles.transform(), "Tak" + std::to_string(i + 1), {{0, 1}, at, {165, 60}, {0, 1}}, names[i],
                          &group, 24);
    // The handler numbers styles from 1, so the toggle at index 0 sends 1 and the random pick
    // sends 8. The slot below uses the same number.
    t.onValueChanged.push_back(bindOp(handler, "ToggleTakcharkh", i + 1));
    handler.styleToggle(i + 1) = &t;
  }

  addText(p, "HeightLabel", {{0, 1}, {30, -500}, {340, 50}, {0, 1}}, "ارتفاع تک‌چرخ", 34,
          TextAnchor::MiddleLeft);
  Slider& height = addSlider(p, "TakcharkhHeigh", {{0, 1}, {30, -570}, {330, 40}, {0, 1}}, kWheelieMin, kWheelieMax);
  height.onValueChanged.push_back(bindOp(handler, "SliderTakcharkh"));
  handler.TakcharkhHeigh = &height;

  Button& friendButton =
      addButton(p, "FriendButton", {{0, 1}, {30, -650}, {330, 84}, {0, 1}}, kButton, "سرنشین", kLabelSize);
  friendButton.onClick.push_back(bindOp(handler, "FriendActivator"));

  // Colour pickers, each with its swatch below it and its feed on the picker's object.
  auto picker = [&](const char* name, const char* label, float y, Color initial) -> ColorPicker& {
    addText(p, std::string(name) + "Label", {{1, 1}, {-30, y}, {340, 44}, {1, 1}}, label, 30, TextAnchor::MiddleRight);
    // The picker starts 50 below its label: for y = -110 it covers -160 to -310. The three labels
    // stand 260 apart, which leaves 60 units before the next one.
    return addColorPicker(p, name, {{1, 1}, {-30, y - 50}, {340, 150}, {1, 1}}, initial);
  };
  ColorPicker& rim = picker("RimColor", "رنگ رینگ", -110, Color(1, 1, 1, 1));
  ColorPicker& smoke = picker("SmokeColor", "رنگ دود", -370, Color(1, 1, 1, 1));
  ColorPicker& nitro = picker("NitroColor", "رنگ نیترو", -630, Color(0, 0, 1, 1));
  auto feed = [&](game::ColorFeed& f, ColorPicker& c) {
    f.Cus = &handler;
    f.Resualt = c.result;
  };
  // Each feed has its own type, which tells rim, smoke and nitro apart; the wiring to the handler
  // and to the picker's result is the same for all three.
  feed(rim.object().addComponent<game::Color_Rim>(), rim);
  feed(smoke.object().addComponent<game::Color_Smoke>(), smoke);
  feed(nitro.object().addComponent<game::Color_Nitro>(), nitro);

  Button& close = addButton(p, "CloseCustomise", {{0, 0}, {30, 30}, {330, 80}, {0, 0}}, kButton, "بستن", kLabelSize);
  Handle<SceneObject> self(&panel.object());
  close.clickListeners.push_back([self] {
    if (self) self->setActive(false);
  });

  // Done last, when the controls and their links are in place. The customise button shows the
  // panel later.
  panel.object().setActive(false);
  return handler;
}

// Puts the whole boarding setup into the scene and returns pointers to its main parts, which the
// scene owns. The order matters: the rig comes first because the teleport points, the HUD and the
// panel take it, and the canvas and panel come before the buttons that sit on them or open them.
// Call it once the bikes, the markers, the player and the on-foot HUD have been made.
Boarding addBoarding(Scene& s, const BoardingScene& parts) {
  Scene::BuildScope build(s);
  Boarding out;

  game::BikeCameraFallow& follow = makeFollowCameraRig(s);
  out.follow = &follow;

  SceneObject& handlerObject = s.createObject(kBoardingHandlerName);
  auto& handler = handlerObject.addComponent<game::EnterExitMotoHandler>();
  handler.Fallow = &follow;
  out.handler = &handler;

  // Both markers are optional. A scene without one gets no point for it, and so no button.
  if (SceneObject* start = s.find("LongStraightStart"))
    out.teleport =
        &addTeleportPoint(s, "TeleportPoint", start->transform().position(), start->transform().rotation(), follow);
  if (SceneObject* bay = s.find("ParkingSpot4")) {
    Transform& t = bay->transform();
    out.recover =
        &addTeleportPoint(s, "RecoverPoint", t.position() + t.forward() * kRecoverAhead, t.rotation(), follow);
  }

  // The riding controls' canvas stands in for the riding HUD when the scene has none.
  SceneObject* ridingHud = nullptr;
  // The maker may be empty. It is called here and not by the caller because the HUD needs the rig
  // made above.
  if (parts.makeRidingHud) {
    BoardingScene::RidingHud made = parts.makeRidingHud(follow);
    ridingHud = made.canvas;
    handler.BikeCam = made.hud;
  }
  Transform* controlsParent = ridingHud ? &ridingHud->transform() : nullptr;
  // Also taken when the maker returns no canvas, so from here on both the canvas and the controls'
  // parent are set.
  if (!ridingHud) {
    Canvas& canvas = createCanvas(s, kRidingControlsName);
    canvas.sortingOrder = 1;
    ridingHud = &canvas.object();
    controlsParent = &canvas.transform();
  }
  out.ridingHud = ridingHud;
  out.customise = &addCustomisationPanel(*controlsParent, follow);
  // Needs the panel made on the line above, as the customise button toggles it.
  addRidingControls(*controlsParent, handler, out.customise->object(), out.teleport, out.recover);

  // On the touch layout the bikes take the riding HUD's touch controls.
  auto* manager = s.findObjectOfType<game::GameManagerAndUI>(true);
  // A scene without the manager counts as desktop, and its bikes keep the control mode they were
  // built with.
  const bool touch = manager && manager->IsMobile;
  for (int n = 1; n <= game::EnterExitMotoHandler::kSlots; ++n) {
    std::string name = "Moto" + std::to_string(n);
    SceneObject* moto = s.find(name);
    auto* bike = moto ? moto->getComponent<game::BikeControl>() : nullptr;
    // A missing number, or an object of that name without bike controls, is passed over and its
    // slot is not written. Bikes after it still get their own number.
    if (!bike) continue;
    if (touch) bike->controlMode = game::BikeControl::ControlMode::touch;
    Transform& t = moto->transform();
    auto& board = moto->addComponent<game::EnterAndExitMoto>();
    board.MotoName = name;
    board.MHandler = &handler;
    board.GameManagerUI = parts.onFootHud;
    board.TpsCamera = parts.characterCamera;
    // The HUD and the camera are the same objects for all the bikes; the exit point, sounds and
    // brake light further down belong to this one.
    board.MotorUI = ridingHud;
    board.MotorCamera = &follow.object();
    board.BikeCon = bike;
    board.ExitMotoPos = t.find("ExitPoint");
    // The sounds and brake light children are dereferenced straight away, so a bike must have both
    // under exactly these paths.
    board.Sounds = &t.find("Sounds")->object();
    board.Brakelight = &t.find("MainBody/BrakeLight")->object();
    // Slots count from 1 like the names, so Moto3 goes into slot 3.
    handler.slotMoto(n) = &board;
  }

  addOnFootBoarding(s, handler);
  SceneObject* player = s.find(kPlayerCharacterName);
  SceneObject* spawn = s.find(kSpawnPointName);
  // The catcher needs someone to put back and a place to put them, so it is left out when either
  // is missing.
  if (player && spawn) addFallCatcher(s, *player, spawn->transform());

  // On foot at the start: the rig and the riding controls wait for the first boarding.
  follow.object().setActive(false);
  ridingHud->setActive(false);
  return out;
}

}  // namespace content
