#pragma once
// The title and garage: "SELECT" on the title opens the garage, where the player steps through
// the five motorbikes on the turntable, customises the one shown (camber and suspension on the
// wheels page; body, smoke and headlight colours on the colours page, with a smoke preview) and
// drives it into the world. Every choice is stored at once. Desktop keys: the arrows step,
// Return drives (or opens the garage from the title), Escape goes back.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class ColorPicker;
class Image;
class Material;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class BikeLook;
class LevelLoader;

class GarageMenu : public engine::Behaviour {
 public:
  // --- settings ---
  std::vector<engine::Handle<engine::SceneObject>> Bikes;  // "Moto1" … "Moto5" on the turntable
  engine::Handle<engine::Text> BikeName;                   // the name of the bike shown
  engine::Handle<engine::SceneObject> LanguagePanel;       // while it is up the keys wait
  engine::Handle<engine::SceneObject> TitlePanel;
  engine::Handle<engine::SceneObject> GaragePanel;
  engine::Handle<engine::SceneObject> CustomizePanel;
  engine::Handle<engine::SceneObject> WheelsPage;
  engine::Handle<engine::SceneObject> ColorsPage;
  engine::Handle<engine::Image> WheelsTab, ColorsTab;  // the pages' tabs, lit while their page is up
  engine::Color TabColor{0.16f, 0.18f, 0.22f, 0.95f};
  engine::Color ActiveTabColor{0.95f, 0.55f, 0.12f, 1};
  engine::Handle<engine::SceneObject> BodyColorPanel;
  engine::Handle<engine::SceneObject> SmokeColorPanel;
  engine::Handle<engine::SceneObject> HeadlightColorPanel;
  engine::Handle<engine::Slider> FrontCamberSlider, RearCamberSlider;          // degrees
  engine::Handle<engine::Slider> FrontSuspensionSlider, RearSuspensionSlider;  // -1 … 1
  engine::Handle<engine::ColorPicker> BodyPicker, SmokePicker, HeadlightPicker;
  engine::Handle<engine::Toggle> SmokePreviewToggle;
  std::shared_ptr<engine::Material> Smoke;  // the exhaust smoke every motorbike draws with
  engine::Handle<LevelLoader> Loader;       // shows the loading panel and loads the world

  // --- state ---
  int Shown = 1;                         // the motorbike on the turntable, 1 … 5
  engine::Color SmokeColor{1, 1, 1, 1};  // exhaust smoke colour
  bool SmokePreviewing = false;          // the shown bike's engine runs and smokes

  void Start() override;
  void Update() override;

  // Bound to the controls.
  void Select();
  void Back();
  void NextBike();
  void PreviousBike();
  void ToggleCustomize();
  void ShowWheels();
  void ShowColors();
  void OpenBodyColor();
  void OpenSmokeColor();
  void OpenHeadlightColor();
  void CloseColor();
  void SetFrontCamber(float degrees);
  void SetRearCamber(float degrees);
  void SetFrontSuspension(float s);
  void SetRearSuspension(float s);
  void SmokePreview(bool on);
  void Drive();
  // Fed by the colour pickers.
  void SetBodyColor(engine::Color c);
  void SetSmokeColor(engine::Color c);
  void SetHeadlightColor(engine::Color c);

  // The look of the motorbike shown.
  BikeLook* shownLook() const;

  static void describe(engine::Describer<GarageMenu>& d);

 private:
  void show(int n);
  void step(int by);
  void storeShown() const;
  void syncControls();
  void openColor(const engine::Handle<engine::SceneObject>& panel);
  void applySmoke();
  void setEngineRunning(int n, bool on);
  bool anyColorPanelOpen() const;
  void lightTabs();
};

}  // namespace game
