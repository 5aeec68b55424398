#pragma once
// The language choice: on the first start the language panel asks for English or Farsi; the
// choice is stored ("SLanguage" 1 once chosen, "Lang" 1 English, 0 Farsi) and applied at every
// later start without asking. English overwrites the labels below with fixed texts; Farsi leaves
// the authored labels as they are. A scene sets the labels it has and leaves the others empty.

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class SelectLanguageBehavior : public engine::Behaviour {
 public:
  // The labels English replaces, each with its English text.
  engine::Handle<engine::Text> SelectCarInMain;      // "SELECT"
  engine::Handle<engine::Text> SelectCarInGameplay;  // "SELECT CAR"
  engine::Handle<engine::Text> GameTitle;            // "Dastrova"
  engine::Handle<engine::Text> CustomiseCar;         // "Customize Car"
  engine::Handle<engine::Text> CusWheels;            // "Wheels"
  engine::Handle<engine::Text> CusColors;            // "Colors"
  engine::Handle<engine::Text> BackToDtive;          // "Drive !"
  engine::Handle<engine::Text> FrontCamberTEXT;      // "Front Camber"
  engine::Handle<engine::Text> RearCamberTEXT;       // "Rear Camber"
  engine::Handle<engine::Text> FrontSuspensionTEXT;  // "Front Suspensions"
  engine::Handle<engine::Text> RaerSuspensionTEXT;   // "Rear Suspensions"
  engine::Handle<engine::Text> BodyColorText;        // "Body Color"
  engine::Handle<engine::Text> SmokeColorText;       // "Smoke Color"
  engine::Handle<engine::Text> HeadLightColorText;   // "Headlight Color"
  engine::Handle<engine::Text> PreviewSmokeText;     // "Smoke Preview"
  engine::Handle<engine::Text> ColorCloseText1;      // "Close"
  engine::Handle<engine::Text> ColorCloseText2;      // "Close"
  engine::Handle<engine::Text> ColorCloseText3;      // "Close"
  engine::Handle<engine::Text> LoadingTXT;           // "Loading ..."
  engine::Handle<engine::Text> CrouchTXT;            // "Crouch"
  engine::Handle<engine::Text> JumpTXT;              // "Jump"
  engine::Handle<engine::Text> RollText;             // "Roll"

  engine::Handle<engine::SceneObject> LanguagePanel;  // asks for the language on the first start
  engine::Handle<engine::SceneObject> LoadPanel;      // what follows the choice

  // Shows the language panel until a language was chosen, then applies the stored one.
  void Start() override;
  // Bound to the language panel's buttons.
  void English();
  void Farsi();
  // English texts on the labels when English is stored; otherwise nothing changes.
  void UpdateUiInterfaceLang();

  static void describe(engine::Describer<SelectLanguageBehavior>& d);

 private:
  void choose(int lang);
};

}  // namespace game
