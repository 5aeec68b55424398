/*
 * Runs the title and garage pages: Update turns key presses into calls such as NextBike and Drive,
 * while sliders and colour pickers feed the Set methods. The panels themselves hold the navigation
 * state, since their active flags tell which page is open. Shown picks the bike whose look is
 * read, changed and stored, so show sets it before it loads that bike's options and refreshes the
 * controls. The bike setters change the live BikeLook and then store it; the smoke colour goes to
 * one shared material under a key of its own.
 */
#include "game/frontend/GarageMenu.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/BikeLook.h"
#include "game/frontend/GarageSettings.h"
#include "game/frontend/LevelLoader.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {

constexpr float kSmokeTintAlpha = 0.2f;          // strength the smoke shader is tuned to
constexpr const char* kEngineObject = "Sounds";  // the engine set: idle sound and exhaust smoke

// An empty handle counts as hidden, so callers need not test a panel before asking.
bool shown(const Handle<SceneObject>& o) { return o && o->activeSelf(); }
void setShown(const Handle<SceneObject>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

// Without a stored smoke colour SmokeColor keeps the value it already has, and without a stored
// choice bike 1 is shown. That fallback is not stored, because show itself never writes the
// choice; step and Drive do.
void GarageMenu::Start() {
  // The garage is played with the pointer; a scene before may have locked it.
  InputState& in = Input::state();
  in.cursorLock = CursorLock::None;
  in.cursorVisible = true;

  if (auto stored = storedSmokeColor()) SmokeColor = *stored;
  applySmoke();
  const int chosen = storedGarageBike();
  show(chosen ? chosen : 1);
}

// The order of the tests decides which page gets a key: the language or loading panel blocks them
// all, Escape comes next, then the title, and the garage keys work last.
void GarageMenu::Update() {
  if (shown(LanguagePanel) || (Loader && shown(Loader->LoadingPanel))) return;
  if (Input::getKeyDown(Key::Escape)) {
    Back();
    return;
  }
  if (shown(TitlePanel)) {
    if (Input::getKeyDown(Key::Return)) Select();
    // Leaves even after Select, which has just shown the garage panel: going on would let the same
    // press of Return reach Drive.
    return;
  }
  if (!shown(GaragePanel)) return;
  if (Input::getKeyDown(Key::LeftArrow)) PreviousBike();
  if (Input::getKeyDown(Key::RightArrow)) NextBike();
  if (Input::getKeyDown(Key::Return)) Drive();
}

void GarageMenu::Select() {
  setShown(TitlePanel, false);
  setShown(GaragePanel, true);
}

// Closes the innermost open page: a colour, the customisation, then the garage itself.
void GarageMenu::Back() {
  if (anyColorPanelOpen()) {
    CloseColor();
  } else if (shown(CustomizePanel)) {
    setShown(CustomizePanel, false);
  } else if (shown(GaragePanel)) {
    setShown(GaragePanel, false);
    setShown(TitlePanel, true);
  }
}

void GarageMenu::NextBike() { step(1); }
void GarageMenu::PreviousBike() { step(-1); }

void GarageMenu::step(int by) {
  // Works zero-based so the remainder wraps. From bike 5 a step of 1 gives 5 % 5 = 0, bike 1; from
  // bike 1 a step of -1 gives -1, which C++ keeps negative, so adding 5 makes it 4, bike 5.
  int n = (Shown - 1 + by) % kGarageBikes;
  if (n < 0) n += kGarageBikes;
  show(n + 1);
  storeGarageBike(Shown);
}

// Puts bike n on the turntable and hides the others. A running smoke preview moves along: the old
// bike's engine set stops while Shown still names it, and the new one starts once its bike is
// active.
void GarageMenu::show(int n) {
  const bool previewing = SmokePreviewing;
  if (previewing) setEngineRunning(Shown, false);
  Shown = n;
  for (int i = 1; i <= static_cast<int>(Bikes.size()); ++i) {
    SceneObject* bike = Bikes[static_cast<size_t>(i - 1)].get();
    if (!bike) continue;
    auto* control = bike->getComponent<BikeControl>();
    // Read before setActive, which may wake the bike for the first time; such a bike settles by
    // itself and must not get a second settle routine below.
    const bool wokeBefore = control && control->awakened();
    bike->setActive(i == n);
    // A bike hidden before it had settled lost its settle with its object: it settles again and
    // then switches off, as it does when first shown.
    if (i == n && wokeBefore && control->enabled()) control->startRoutine(control->Ativates());
  }
  // A bike shown for the first time has just made its wheels; its stored options go on them.
  if (BikeLook* look = shownLook()) look->Apply(BikeGarageSettings::load(garageBikeName(n)));
  if (previewing) setEngineRunning(Shown, true);
  if (BikeName) BikeName->text = garageBikeName(n);
  // Comes last so that the sliders and pickers take the values just applied to the new bike, not
  // those of the bike before.
  syncControls();
}

// Returns null when Shown is outside the list, the slot is empty or the bike has no BikeLook, so
// each caller tests the result.
BikeLook* GarageMenu::shownLook() const {
  if (Shown < 1 || Shown > static_cast<int>(Bikes.size())) return nullptr;
  SceneObject* bike = Bikes[static_cast<size_t>(Shown - 1)].get();
  return bike ? bike->getComponent<BikeLook>() : nullptr;
}

// Writes the whole set of options under the bike's own name, even when a single one changed.
void GarageMenu::storeShown() const {
  if (BikeLook* look = shownLook()) look->settings().store(garageBikeName(Shown));
}

// The controls show the bike on the turntable without storing anything.
void GarageMenu::syncControls() {
  BikeLook* look = shownLook();
  if (!look) return;
  // The sliders are set without notifying, since a notification would run the bound setter and
  // write the value straight back to the store.
  if (FrontCamberSlider) FrontCamberSlider->setValueWithoutNotify(look->FrontCamber);
  if (RearCamberSlider) RearCamberSlider->setValueWithoutNotify(look->RearCamber);
  if (FrontSuspensionSlider) FrontSuspensionSlider->setValueWithoutNotify(look->FrontSuspension);
  if (RearSuspensionSlider) RearSuspensionSlider->setValueWithoutNotify(look->RearSuspension);
  if (BodyPicker) BodyPicker->setup(look->BodyColor);
  if (HeadlightPicker) HeadlightPicker->setup(look->HeadlightColor);
  if (SmokePicker) SmokePicker->setup(SmokeColor);
}

void GarageMenu::ToggleCustomize() {
  const bool open = !shown(CustomizePanel);
  setShown(CustomizePanel, open);
  // Falls back to the wheels page only when neither page is up; otherwise the page left open
  // before is kept.
  if (open && !shown(WheelsPage) && !shown(ColorsPage)) ShowWheels();
}

void GarageMenu::ShowWheels() {
  CloseColor();
  setShown(WheelsPage, true);
  setShown(ColorsPage, false);
  // Has to follow both setShown calls, because lightTabs derives the colours from which page is
  // active.
  lightTabs();
}

void GarageMenu::ShowColors() {
  setShown(WheelsPage, false);
  setShown(ColorsPage, true);
  lightTabs();
}

void GarageMenu::lightTabs() {
  if (WheelsTab) WheelsTab->color = shown(WheelsPage) ? ActiveTabColor : TabColor;
  if (ColorsTab) ColorsTab->color = shown(ColorsPage) ? ActiveTabColor : TabColor;
}

void GarageMenu::OpenBodyColor() { openColor(BodyColorPanel); }
void GarageMenu::OpenSmokeColor() { openColor(SmokeColorPanel); }
void GarageMenu::OpenHeadlightColor() { openColor(HeadlightColorPanel); }

void GarageMenu::openColor(const Handle<SceneObject>& panel) {
  // Closing first keeps at most one colour panel open, and stops the smoke preview if the smoke
  // panel was the open one.
  CloseColor();
  setShown(panel, true);
}

void GarageMenu::CloseColor() {
  setShown(BodyColorPanel, false);
  setShown(HeadlightColorPanel, false);
  // The preview belongs to the smoke panel, so it ends with it; closing another colour leaves it
  // alone.
  if (shown(SmokeColorPanel)) {
    setShown(SmokeColorPanel, false);
    SmokePreview(false);
  }
}

bool GarageMenu::anyColorPanelOpen() const {
  return shown(BodyColorPanel) || shown(SmokeColorPanel) || shown(HeadlightColorPanel);
}

// Like the other bike setters, changes the live look first, because storeShown reads the values
// back from it.
void GarageMenu::SetFrontCamber(float degrees) {
  if (BikeLook* look = shownLook()) look->SetFrontCamber(degrees);
  storeShown();
}

void GarageMenu::SetRearCamber(float degrees) {
  if (BikeLook* look = shownLook()) look->SetRearCamber(degrees);
  storeShown();
}

void GarageMenu::SetFrontSuspension(float s) {
  if (BikeLook* look = shownLook()) look->SetFrontSuspension(s);
  storeShown();
}

void GarageMenu::SetRearSuspension(float s) {
  if (BikeLook* look = shownLook()) look->SetRearSuspension(s);
  storeShown();
}

void GarageMenu::SetBodyColor(Color c) {
  if (BikeLook* look = shownLook()) look->SetBodyColor(c);
  storeShown();
}

void GarageMenu::SetHeadlightColor(Color c) {
  if (BikeLook* look = shownLook()) look->SetHeadlightColor(c);
  storeShown();
}

void GarageMenu::SetSmokeColor(Color c) {
  // Alpha is fixed at 1 here, as the stored "#rrggbb" has no place for it; the material gets its
  // own strength in applySmoke.
  SmokeColor = Color(c.r, c.g, c.b, 1);
  applySmoke();
  storeSmokeColor(SmokeColor);
}

void GarageMenu::applySmoke() {
  if (Smoke) Smoke->setColor("_TintColor", Color(SmokeColor.r, SmokeColor.g, SmokeColor.b, kSmokeTintAlpha));
}

// The preview starts the shown bike's engine set, whose exhaust smokes in the smoke colour.
void GarageMenu::SmokePreview(bool on) {
  // Compared before the flag changes, so the engine set is switched only on a real change and
  // repeated calls do nothing to it.
  if (SmokePreviewing != on) setEngineRunning(Shown, on);
  SmokePreviewing = on;
  // Brings the toggle in line when the preview was ended from elsewhere, such as CloseColor or
  // Drive, without the toggle calling back.
  if (SmokePreviewToggle && SmokePreviewToggle->isOn() != on) SmokePreviewToggle->setIsOnWithoutNotify(on);
}

void GarageMenu::setEngineRunning(int n, bool on) {
  if (n < 1 || n > static_cast<int>(Bikes.size()) || !Bikes[static_cast<size_t>(n - 1)]) return;
  if (Transform* engineSet = Bikes[static_cast<size_t>(n - 1)]->transform().find(kEngineObject))
    engineSet->object().setActive(on);
}

void GarageMenu::Drive() {
  SmokePreview(false);
  // Stored before loading because GarageChoice reads it when the next scene wakes. It also records
  // bike 1 for a player who never stepped.
  storeGarageBike(Shown);
  if (Loader) Loader->Load();
}

// The strings are separate from the member names, so renaming a member leaves the registered name
// as it was.
void GarageMenu::describe(Describer<GarageMenu>& d) {
  d.field("Bikes", &GarageMenu::Bikes);
  d.field("BikeName", &GarageMenu::BikeName);
  d.field("LanguagePanel", &GarageMenu::LanguagePanel);
  d.field("TitlePanel", &GarageMenu::TitlePanel);
  d.field("GaragePanel", &GarageMenu::GaragePanel);
  d.field("CustomizePanel", &GarageMenu::CustomizePanel);
  d.field("WheelsPage", &GarageMenu::WheelsPage);
  d.field("ColorsPage", &GarageMenu::ColorsPage);
  d.field("WheelsTab", &GarageMenu::WheelsTab);
  d.field("ColorsTab", &GarageMenu::ColorsTab);
  d.field("TabColor", &GarageMenu::TabColor);
  d.field("ActiveTabColor", &GarageMenu::ActiveTabColor);
  d.field("BodyColorPanel", &GarageMenu::BodyColorPanel);
  d.field("SmokeColorPanel", &GarageMenu::SmokeColorPanel);
  d.field("HeadlightColorPanel", &GarageMenu::HeadlightColorPanel);
  d.field("FrontCamberSlider", &GarageMenu::FrontCamberSlider);
  d.field("RearCamberSlider", &GarageMenu::RearCamberSlider);
  d.field("FrontSuspensionSlider", &GarageMenu::FrontSuspensionSlider);
  d.field("RearSuspensionSlider", &GarageMenu::RearSuspensionSlider);
  d.field("BodyPicker", &GarageMenu::BodyPicker);
  d.field("SmokePicker", &GarageMenu::SmokePicker);
  d.field("HeadlightPicker", &GarageMenu::HeadlightPicker);
  d.field("SmokePreviewToggle", &GarageMenu::SmokePreviewToggle);
  d.field("Loader", &GarageMenu::Loader);
  d.field("Shown", &GarageMenu::Shown);
  d.field("SmokeColor", &GarageMenu::SmokeColor);
  d.field("SmokePreviewing", &GarageMenu::SmokePreviewing);
  d.op("Select", &GarageMenu::Select);
  d.op("Back", &GarageMenu::Back);
  d.op("NextBike", &GarageMenu::NextBike);
  d.op("PreviousBike", &GarageMenu::PreviousBike);
  d.op("ToggleCustomize", &GarageMenu::ToggleCustomize);
  d.op("ShowWheels", &GarageMenu::ShowWheels);
  d.op("ShowColors", &GarageMenu::ShowColors);
  d.op("OpenBodyColor", &GarageMenu::OpenBodyColor);
  d.op("OpenSmokeColor", &GarageMenu::OpenSmokeColor);
  d.op("OpenHeadlightColor", &GarageMenu::OpenHeadlightColor);
  d.op("CloseColor", &GarageMenu::CloseColor);
  d.op("SetFrontCamber", &GarageMenu::SetFrontCamber);
  d.op("SetRearCamber", &GarageMenu::SetRearCamber);
  d.op("SetFrontSuspension", &GarageMenu::SetFrontSuspension);
  d.op("SetRearSuspension", &GarageMenu::SetRearSuspension);
  d.op("SmokePreview", &GarageMenu::SmokePreview);
  d.op("Drive", &GarageMenu::Drive);
}

}  // namespace game
