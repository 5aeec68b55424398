/*
 * Puts a stored language choice onto the labels and panels of a scene. Start looks at the stored
 * flag to decide which panel shows, while the two button handlers store a choice through choose.
 * Both paths end in UpdateUiInterfaceLang, which reads the language back from the preferences
 * rather than taking it as an argument, so the language must be stored before it runs. The labels
 * are reached through a table of member pointers, walked in one loop.
 */
#include "game/frontend/SelectLanguageBehavior.h"

#include <utility>

#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "game/frontend/UiLanguage.h"

namespace game {

using namespace engine;

namespace {

// Kept apart from the language itself: Farsi is stored as 0, so testing the language for a nonzero
// value could not show that a choice was made.
constexpr const char* kChosenKey = "SLanguage";
constexpr int kChosen = 1;
// These must agree with englishChosen, which takes a nonzero value as English.
constexpr int kEnglish = 1, kFarsi = 0;

using Label = Handle<Text> SelectLanguageBehavior::*;

// The English texts, in the order they are applied.
constexpr std::pair<Label, const char*> kEnglishTexts[] = {
    {&SelectLanguageBehavior::SelectCarInMain, "SELECT"},
    {&SelectLanguageBehavior::SelectCarInGameplay, "SELECT CAR"},
    {&SelectLanguageBehavior::GameTitle, "Dastrova"},
    {&SelectLanguageBehavior::CustomiseCar, "Customize Car"},
    {&SelectLanguageBehavior::CusWheels, "Wheels"},
    {&SelectLanguageBehavior::CusColors, "Colors"},
    {&SelectLanguageBehavior::BackToDtive, "Drive !"},
    {&SelectLanguageBehavior::FrontCamberTEXT, "Front Camber"},
    {&SelectLanguageBehavior::RearCamberTEXT, "Rear Camber"},
    {&SelectLanguageBehavior::FrontSuspensionTEXT, "Front Suspensions"},
    {&SelectLanguageBehavior::RaerSuspensionTEXT, "Rear Suspensions"},
    {&SelectLanguageBehavior::BodyColorText, "Body Color"},
    {&SelectLanguageBehavior::SmokeColorText, "Smoke Color"},
    {&SelectLanguageBehavior::HeadLightColorText, "Headlight Color"},
    {&SelectLanguageBehavior::PreviewSmokeText, "Smoke Preview"},
    {&SelectLanguageBehavior::ColorCloseText1, "Close"},
    {&SelectLanguageBehavior::ColorCloseText2, "Close"},
    {&SelectLanguageBehavior::ColorCloseText3, "Close"},
    {&SelectLanguageBehavior::LoadingTXT, "Loading ..."},
    {&SelectLanguageBehavior::CrouchTXT, "Crouch"},
    {&SelectLanguageBehavior::JumpTXT, "Jump"},
    {&SelectLanguageBehavior::RollText, "Roll"},
};

// An unset panel is passed over, so a scene may carry one panel, both or neither.
void setShown(const Handle<SceneObject>& o, bool shown) {
  if (o) o->setActive(shown);
}

}  // namespace

void SelectLanguageBehavior::Start() {
  // A stored value other than 1 asks for the language again.
  if (Prefs::getInt(kChosenKey) == kChosen) {
    setShown(LanguagePanel, false);
    setShown(LoadPanel, true);
  } else {
    // LoadPanel is not touched here and keeps its authored visibility until choose shows it.
    setShown(LanguagePanel, true);
  }
  // Runs whether or not a choice was made; while the stored language reads 0 it returns without
  // changing a label.
  UpdateUiInterfaceLang();
}

void SelectLanguageBehavior::English() { choose(kEnglish); }
void SelectLanguageBehavior::Farsi() { choose(kFarsi); }

// Does in one call what Start does on later runs, swapping the panels and setting the labels, so a
// choice takes effect without a reload.
void SelectLanguageBehavior::choose(int lang) {
  setShown(LanguagePanel, false);
  setShown(LoadPanel, true);
  Prefs::setInt(kChosenKey, kChosen);
  // Must come before the relabelling below, which would otherwise go by the language stored
  // earlier.
  Prefs::setInt(kLanguageKey, lang);
  UpdateUiInterfaceLang();
}

// Writes over the authored texts in place and keeps no copy of them.
void SelectLanguageBehavior::UpdateUiInterfaceLang() {
  if (!englishChosen()) return;
  // A scene carries only the labels it shows; the others stay empty and are passed over.
  for (auto [label, english] : kEnglishTexts)
    if (Text* t = (this->*label).get()) t->text = english;
}

// The registered names are strings of their own: renaming a member does not change the name it is
// registered under.
void SelectLanguageBehavior::describe(Describer<SelectLanguageBehavior>& d) {
  d.field("SelectCarInMain", &SelectLanguageBehavior::SelectCarInMain);
  d.field("SelectCarInGameplay", &SelectLanguageBehavior::SelectCarInGameplay);
  d.field("GameTitle", &SelectLanguageBehavior::GameTitle);
  d.field("CustomiseCar", &SelectLanguageBehavior::CustomiseCar);
  d.field("CusWheels", &SelectLanguageBehavior::CusWheels);
  d.field("CusColors", &SelectLanguageBehavior::CusColors);
  d.field("BackToDtive", &SelectLanguageBehavior::BackToDtive);
  d.field("FrontCamberTEXT", &SelectLanguageBehavior::FrontCamberTEXT);
  d.field("RearCamberTEXT", &SelectLanguageBehavior::RearCamberTEXT);
  d.field("FrontSuspensionTEXT", &SelectLanguageBehavior::FrontSuspensionTEXT);
  d.field("RaerSuspensionTEXT", &SelectLanguageBehavior::RaerSuspensionTEXT);
  d.field("BodyColorText", &SelectLanguageBehavior::BodyColorText);
  d.field("SmokeColorText", &SelectLanguageBehavior::SmokeColorText);
  d.field("HeadLightColorText", &SelectLanguageBehavior::HeadLightColorText);
  d.field("PreviewSmokeText", &SelectLanguageBehavior::PreviewSmokeText);
  d.field("ColorCloseText1", &SelectLanguageBehavior::ColorCloseText1);
  d.field("ColorCloseText2", &SelectLanguageBehavior::ColorCloseText2);
  d.field("ColorCloseText3", &SelectLanguageBehavior::ColorCloseText3);
  d.field("LoadingTXT", &SelectLanguageBehavior::LoadingTXT);
  d.field("CrouchTXT", &SelectLanguageBehavior::CrouchTXT);
  d.field("JumpTXT", &SelectLanguageBehavior::JumpTXT);
  d.field("RollText", &SelectLanguageBehavior::RollText);
  d.field("LanguagePanel", &SelectLanguageBehavior::LanguagePanel);
  d.field("LoadPanel", &SelectLanguageBehavior::LoadPanel);
  d.op("English", &SelectLanguageBehavior::English);
  d.op("Farsi", &SelectLanguageBehavior::Farsi);
  d.op("UpdateUiInterfaceLang", &SelectLanguageBehavior::UpdateUiInterfaceLang);
}

}  // namespace game
