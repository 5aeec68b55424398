// The garage's interface: the language panel, the title, the garage with its motorbike strip,
// the customisation pages and colour pickers, and the loading panel, wired to the garage menu
// and the language component.

#include <string>

#include "content/frontend/GarageScene.h"
#include "content/frontend/LoadingPanel.h"
#include "content/frontend/MenuStyle.h"
#include "engine/ui/Build.h"
#include "game/cameras/Tarn_CameraCarSelection.h"
#include "game/cameras/Tarn_CarSelectionDrag.h"
#include "game/frontend/GarageMenu.h"
#include "game/frontend/GarageSettings.h"
#include "game/frontend/GarageSwipe.h"
#include "game/frontend/LevelLoader.h"
#include "game/frontend/SelectLanguageBehavior.h"

namespace content {

using namespace engine;
using namespace menu;

namespace {

// Font sizes in canvas units. kLabelText also serves the tabs, the colour buttons and the "Close"
// buttons, so raising it affects all of those widths.
constexpr float kButtonText = 44;
constexpr float kLabelText = 36;
constexpr float kCamberStep = 1;          // degrees per press of − or +
// Finer than the camber step: four presses move the suspension by 1, where four presses move the
// camber by 4.
constexpr float kSuspensionStep = 0.25f;  // per press of − or +

// Colours offered beside each picker, named for scripts and the reader.
struct Swatch {
  // Becomes the end of the button's object name, as in "BodyColorSwatchRed"; renaming a swatch
  // renames its three buttons.
  const char* name;
  Color colour;
};
constexpr Swatch kSwatches[] = {
    {"Red", {0.85f, 0.1f, 0.08f, 1}},    {"Orange", {0.98f, 0.5f, 0.05f, 1}}, {"Yellow", {0.98f, 0.85f, 0.1f, 1}},
    {"Green", {0.12f, 0.65f, 0.25f, 1}}, {"Cyan", {0.1f, 0.75f, 0.85f, 1}},   {"Blue", {0.1f, 0.25f, 0.85f, 1}},
    {"Purple", {0.55f, 0.2f, 0.8f, 1}},  {"White", {0.95f, 0.95f, 0.95f, 1}}, {"Black", {0.06f, 0.06f, 0.07f, 1}}};

// Hands back the button it was given, so a button can be made, wired and stored in one expression.
// `op` is an operation name looked up on the menu, so it has to match one the menu describes,
// letter for letter.
Button& bound(Button& b, game::GarageMenu& menu, const char* op) {
  b.onClick.push_back(bindOp(menu, op));
  return b;
}

// The first start asks for the language, in both languages at once.
SceneObject& addLanguagePanel(Transform& root, game::SelectLanguageBehavior& language) {
  Image& screen = addImage(root, "LanguagePanel", {}, Color(0.03f, 0.035f, 0.05f, 0.97f));
  screen.rectTransform().stretch();
  Transform& s = screen.transform();
  Image& card = roundedPanel(s, "LanguageCard", {{0.5f, 0.5f}, {0, 0}, {1000, 620}}, kCard);
  Transform& c = card.transform();
  addText(c, "LanguageTitle", {{0.5f, 1}, {0, -110}, {900, 140}}, "Dastrova · دستروا", 84, TextAnchor::MiddleCenter,
          kTitle);
  addText(c, "LanguageQuestion", {{0.5f, 1}, {0, -230}, {900, 70}}, "زبان را انتخاب کنید · Choose a language", 40,
          TextAnchor::MiddleCenter, kDim);
  // The two buttons' centres are 440 apart and each is 380 wide, which leaves a gap of 60 between
  // them.
  Button& english = roundedButton(c, "EnglishButton", {{0.5f, 0}, {-220, 150}, {380, 130}}, kAccent, "English", 56);
  english.onClick.push_back(bindOp(language, "English"));
  Button& farsi = roundedButton(c, "FarsiButton", {{0.5f, 0}, {220, 150}, {380, 130}}, kAccent, "فارسی", 56);
  farsi.onClick.push_back(bindOp(language, "Farsi"));
  // Built hidden. addGarageUi hands the panel to both the language component and the menu.
  screen.object().setActive(false);
  return screen.object();
}

// The title over the turning motorbike: the game's name and "SELECT".
SceneObject& addTitlePanel(Transform& root, game::GarageMenu& menu, game::SelectLanguageBehavior& language) {
  SceneObject& panel = createUiObject(root, "TitlePanel");
  panel.getComponent<RectTransform>()->stretch();
  Transform& p = panel.transform();
  // The band is only a backdrop: with raycasts off, it does not itself catch drags meant for the
  // showroom area underneath.
  addImage(p, "TitleBand", {{0.5f, 1}, {0, 0}, {1920, 300}, {0.5f, 1}}, Color(0, 0, 0, 0.45f)).raycastTarget = false;
  language.GameTitle =
      &addText(p, "GameTitle", {{0.5f, 1}, {0, -150}, {1400, 220}}, "دستروا", 170, TextAnchor::MiddleCenter, kTitle);
  Button& select =
      bound(roundedButton(p, "SelectButton", {{0.5f, 0}, {0, 150}, {460, 130}}, kAccent, "انتخاب", 60), menu, "Select");
  // The label, not the button, goes to the language component; the Farsi text given here is what
  // it holds until something replaces it.
  language.SelectCarInMain = &labelOf(select);
  panel.setActive(false);
  return panel;
}

// A slider row: its label above, − and + either side for steps a finger can hit.
Slider& sliderRow(Transform& page, const char* name, float y, const char* label, float min, float max, float step,
                  game::GarageMenu& menu, const char* op, Handle<Text>& labelField) {
  // The label is handed back through `labelField`, because the return value is already the slider.
  // `name` prefixes the label, the slider and both step buttons, so it should differ from row to
  // row for the objects to be told apart.
  labelField = &addText(page, std::string(name) + "Label", {{0.5f, 1}, {0, y}, {560, 56}}, label, kLabelText,
                        TextAnchor::MiddleCenter, kText);
  Slider& slider = addSlider(page, std::string(name) + "Slider", {{0.5f, 1}, {0, y - 70}, {400, 48}}, min, max);
  slider.onValueChanged.push_back(bindValue(menu, op));
  // The click listeners outlive this function, so they hold a handle and test it before use, not a
  // reference to the slider.
  Handle<Slider> s(&slider);
  auto stepButton = [&](const char* suffix, float x, const char* sign, float by) {
    Button& b = roundedButton(page, std::string(name) + suffix, {{0.5f, 1}, {x, y - 70}, {70, 70}}, kButton, sign, 44);
    b.clickListeners.push_back([s, by] {
      // Steps from the value the slider has at the moment of the click, so dragging and pressing
      // mix freely: after a drag to 3, a camber press on + asks for 4. The button changes the
      // slider and does not call the menu itself.
      if (s) s->setValue(s->value() + by);
    });
  };
  // The sign is in the step passed here; the lambda just adds it. The slider reaches 200 either
  // side of the centre and the buttons begin at 250 - 35 = 215, so they stay 15 apart.
  stepButton("Minus", -250, "−", -step);
  stepButton("Plus", 250, "+", step);
  return slider;
}

// One colour's page over the colours page: the picker, swatches and "Close".
SceneObject& colorPanel(Transform& page, const char* name, ColorPicker*& picker, Handle<Text>& closeLabel,
                        game::GarageMenu& menu) {
  // Opaque: it lies over the colours page's buttons.
  Color card = kCard;
  // kCard is slightly see-through (alpha 0.94), so a copy is changed and the shared colour stays
  // as it is.
  card.a = 1;
  Image& panel = roundedPanel(page, std::string(name) + "Panel", {{0.5f, 0.5f}, {0, 0}, {640, 700}}, card);
  Transform& p = panel.transform();
  // Writes through the caller's pointer, which is null until this runs; the caller attaches its
  // colour listeners to it afterwards.
  picker =
      &addColorPicker(p, std::string(name) + "Picker", {{0.5f, 1}, {0, -40}, {520, 300}, {0.5f, 1}}, Color::white());
  Handle<ColorPicker> ph(picker);
  int i = 0;
  for (const Swatch& sw : kSwatches) {
    // Nine swatches centred on the card: i = 0 gives x = -240 and i = 8 gives 240. At 52 wide and
    // 60 apart they leave gaps of 8; a tenth would sit at 300 and cross the card's edge at 320.
    float x = -240 + 60 * static_cast<float>(i++);
    Button& b = addButton(p, std::string(name) + "Swatch" + sw.name, {{0.5f, 1}, {x, -420}, {52, 52}}, sw.colour);
    Color c = sw.colour;
    b.clickListeners.push_back([ph, c] {
      // The swatch moves the picker instead of calling the menu, so swatches need no wiring of
      // their own per colour. The picker takes hue, saturation and value, hence the conversion.
      if (ph) ph->setHsv(rgbToHsv(c));
    });
  }
  Button& close =
      bound(roundedButton(p, std::string(name) + "Close", {{0.5f, 0}, {0, 70}, {300, 90}}, kButton, "بستن", kLabelText),
            menu, "CloseColor");
  closeLabel = &labelOf(close);
  panel.object().setActive(false);
  return panel.object();
}

// The customisation panel on the right: the wheels and colours tabs and their pages.
SceneObject& addCustomizePanel(Transform& garage, game::GarageMenu& menu, game::SelectLanguageBehavior& language) {
  Image& panel = roundedPanel(garage, "CustomizePanel", {{1, 0.5f}, {-30, 70}, {680, 820}, {1, 0.5f}}, kPanel);
  Transform& p = panel.transform();
  Button& wheels =
      bound(roundedButton(p, "WheelsTab", {{0.5f, 1}, {-165, -60}, {300, 84}}, kButton, "چرخ‌ها", kLabelText),
            menu, "ShowWheels");
  language.CusWheels = &labelOf(wheels);
  Button& colors =
      bound(roundedButton(p, "ColorsTab", {{0.5f, 1}, {165, -60}, {300, 84}}, kButton, "رنگ‌ها", kLabelText),
            menu, "ShowColors");
  language.CusColors = &labelOf(colors);
  // These are the buttons' own face images. Both tabs are built in kButton, the colour also given
  // as TabColor, so neither looks active until the menu recolours one.
  menu.WheelsTab = wheels.getComponent<Image>();
  menu.ColorsTab = colors.getComponent<Image>();
  menu.TabColor = kButton;
  menu.ActiveTabColor = kAccent;

  SceneObject& wheelsPage = createUiObject(p, "WheelsPage");
  // The 120 keeps the page clear of the tabs. It leaves 820 - 120 = 700 in height, which is also
  // the height of the colour cards opened over the colours page.
  wheelsPage.getComponent<RectTransform>()->stretch({0, 0}, {0, 120});
  Transform& w = wheelsPage.transform();
  // The four rows are 170 apart, each taking its label plus a slider 70 lower. The ranges run
  // equally far either side of zero, so the middle of each slider is the neutral setting.
  menu.FrontCamberSlider = &sliderRow(w, "FrontCamber", -20, "کمبر جلو", -game::kMaxCamber, game::kMaxCamber,
                                      kCamberStep, menu, "SetFrontCamber", language.FrontCamberTEXT);
  menu.RearCamberSlider = &sliderRow(w, "RearCamber", -190, "کمبر عقب", -game::kMaxCamber, game::kMaxCamber,
                                     kCamberStep, menu, "SetRearCamber", language.RearCamberTEXT);
  menu.FrontSuspensionSlider =
      &sliderRow(w, "FrontSuspension", -360, "کمک‌فنر جلو", -game::kMaxSuspension, game::kMaxSuspension,
                 kSuspensionStep, menu, "SetFrontSuspension", language.FrontSuspensionTEXT);
  menu.RearSuspensionSlider =
      &sliderRow(w, "RearSuspension", -530, "کمک‌فنر عقب", -game::kMaxSuspension, game::kMaxSuspension,
                 kSuspensionStep, menu, "SetRearSuspension", language.RaerSuspensionTEXT);
  menu.WheelsPage = &wheelsPage;

  SceneObject& colorsPage = createUiObject(p, "ColorsPage");
  colorsPage.getComponent<RectTransform>()->stretch({0, 0}, {0, 120});
  Transform& c = colorsPage.transform();
  // Returns the label so that the calls below can store it for the language component; the button
  // itself is reached only through its bound operation.
  auto colorButton = [&](const char* name, float y, const char* label, const char* op) -> Text& {
    return labelOf(
        bound(roundedButton(c, name, {{0.5f, 1}, {0, y}, {520, 100}}, kButton, label, kLabelText), menu, op));
  };
  language.BodyColorText = &colorButton("BodyColorButton", -80, "رنگ بدنه", "OpenBodyColor");
  language.SmokeColorText = &colorButton("SmokeColorButton", -220, "رنگ دود", "OpenSmokeColor");
  language.HeadLightColorText = &colorButton("HeadlightColorButton", -360, "رنگ چراغ جلو", "OpenHeadlightColor");

  // Filled in by the colorPanel calls below, which therefore have to come before the listeners are
  // attached.
  ColorPicker* body = nullptr;
  ColorPicker* smoke = nullptr;
  ColorPicker* lamp = nullptr;
  // Made after the three colour buttons on the same page, so the cards are drawn over them. Each
  // is hidden until opened.
  menu.BodyColorPanel = &colorPanel(c, "BodyColor", body, language.ColorCloseText1, menu);
  menu.SmokeColorPanel = &colorPanel(c, "SmokeColor", smoke, language.ColorCloseText2, menu);
  menu.HeadlightColorPanel = &colorPanel(c, "HeadlightColor", lamp, language.ColorCloseText3, menu);
  // The smoke's page runs the shown bike's engine to show its exhaust in the picked colour.
  Toggle& preview = addToggle(menu.SmokeColorPanel->transform(), "SmokePreviewToggle", {{0.5f, 0}, {0, 190}, {420, 64}},
                              "پیش‌نمایش دود", nullptr, kLabelText);
  preview.onValueChanged.push_back(bindValue(menu, "SmokePreview"));
  menu.SmokePreviewToggle = &preview;
  // Needs addToggle to name the toggle's text child "Label"; a change of that name has to be made
  // here too.
  language.PreviewSmokeText = preview.transform().find("Label")->object().getComponent<Text>();

  // One handle copied into the three listeners, which skip the call once the menu is gone. They
  // call the menu directly because they pass a Color on, not a bare press.
  Handle<game::GarageMenu> m(&menu);
  body->listeners.push_back([m](Color col) {
    if (m) m->SetBodyColor(col);
  });
  smoke->listeners.push_back([m](Color col) {
    if (m) m->SetSmokeColor(col);
  });
  lamp->listeners.push_back([m](Color col) {
    if (m) m->SetHeadlightColor(col);
  });
  menu.BodyPicker = body;
  menu.SmokePicker = smoke;
  menu.HeadlightPicker = lamp;
  // Only the colours page is switched off, so the wheels page is the one in view when the panel
  // first opens, unless the menu chooses otherwise.
  colorsPage.setActive(false);
  menu.ColorsPage = &colorsPage;

  panel.object().setActive(false);
  return panel.object();
}

// The garage: the motorbike strip with its arrows, "Customize Car", "Drive !" and the way back.
SceneObject& addGaragePanel(Transform& root, game::GarageMenu& menu, game::SelectLanguageBehavior& language) {
  SceneObject& panel = createUiObject(root, "GaragePanel");
  panel.getComponent<RectTransform>()->stretch();
  Transform& p = panel.transform();

  Image& strip = addImage(p, "BikeStrip", {{0.5f, 0}, {0, 0}, {1920, 170}, {0.5f, 0}}, Color(0, 0, 0, 0.5f));
  strip.object().addComponent<game::GarageSwipe>().Menu = &menu;
  Transform& st = strip.transform();
  // The arrows sit 260 either side of the centre and the name between them is 380 wide: 260 - 60 -
  // 190 leaves 10 on each side, so a wider name box would run under the arrows.
  bound(roundedButton(st, "PreviousBikeButton", {{0.5f, 0.5f}, {-260, 0}, {120, 120}}, kButton, "◀", 56), menu,
        "PreviousBike");
  bound(roundedButton(st, "NextBikeButton", {{0.5f, 0.5f}, {260, 0}, {120, 120}}, kButton, "▶", 56), menu, "NextBike");
  menu.BikeName =
      &addText(st, "BikeName", {{0.5f, 0.5f}, {0, 0}, {380, 100}}, "Moto1", 60, TextAnchor::MiddleCenter, kTitle);

  Button& customize = bound(roundedButton(st, "CustomizeButton", {{0, 0.5f}, {250, 0}, {420, 120}}, kButton,
                                          "سفارشی‌سازی", kButtonText),
                            menu, "ToggleCustomize");
  language.CustomiseCar = &labelOf(customize);
  Button& drive =
      bound(roundedButton(st, "DriveButton", {{1, 0.5f}, {-250, 0}, {420, 120}}, kGo, "حرکت !", 52), menu, "Drive");
  language.BackToDtive = &labelOf(drive);
  bound(roundedButton(p, "GarageBackButton", {{0, 1}, {80, -70}, {100, 100}}, kButton, "◀", 48), menu, "Back");

  // A child of the garage panel, so hiding the garage hides the customisation as well, whatever
  // its own state.
  menu.CustomizePanel = &addCustomizePanel(p, menu, language);
  panel.setActive(false);
  return panel;
}

}  // namespace

// Builds the components first, since each panel builder binds buttons to them and stores labels in
// them. Siblings made later are drawn on top, so the order below is also the stacking order: drag
// area, garage, title, loading, language. All four panels come out hidden; showing one is left to
// the components.
GarageUi addGarageUi(Scene& s, game::Tarn_CameraCarSelection& camera) {
  Scene::BuildScope build(s);
  Canvas& canvas = createCanvas(s, "GarageUI");
  Transform& root = canvas.transform();
  SceneObject& logic = s.createObject("FrontEnd");
  auto& menu = logic.addComponent<game::GarageMenu>();
  auto& language = logic.addComponent<game::SelectLanguageBehavior>();

  // Under everything: drags on the open view orbit the camera.
  Image& drag = addImage(root, "ShowroomDragArea", {}, Color::clear());
  drag.rectTransform().stretch();
  drag.object().addComponent<game::Tarn_CarSelectionDrag>().Came = &camera;

  menu.GaragePanel = &addGaragePanel(root, menu, language);
  menu.TitlePanel = &addTitlePanel(root, menu, language);
  LoadingPanel loading = addLoadingPanel(root);
  language.LoadingTXT = &loading.text;
  auto& loader = logic.addComponent<game::LevelLoader>();
  // Must match the name the gameplay scene is registered under.
  loader.SceneName = "Hub";
  loader.LoadingPanel = &loading.panel;
  menu.Loader = &loader;

  SceneObject& languagePanel = addLanguagePanel(root, language);
  language.LanguagePanel = &languagePanel;
  // Here the field holds the title panel, not the loading panel, whereas the Hub gives the same
  // field its loading panel. The title must already be stored in the menu when this line runs.
  language.LoadPanel = menu.TitlePanel.get();
  menu.LanguagePanel = &languagePanel;
  return {menu, language};
}

}  // namespace content
