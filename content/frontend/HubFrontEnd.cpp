/*
 * Adds the front end to a gameplay scene: a loading screen, the garage's choices and a button back
 * to the garage. The button runs the level loader, which holds the same loading panel that covers
 * the scene's start. The language component gets labels from here and from the on-foot HUD, so
 * that HUD has to be built first.
 */
#include "content/frontend/HubFrontEnd.h"

#include "content/frontend/GarageScene.h"
#include "content/frontend/LoadingPanel.h"
#include "content/frontend/MenuStyle.h"
#include "content/hud/OnFootHud.h"
#include "content/motorbike/Motorbike.h"
#include "engine/ui/Build.h"
#include "game/frontend/GarageChoice.h"
#include "game/frontend/LevelLoader.h"
#include "game/frontend/SelectLanguageBehavior.h"

namespace content {

using namespace engine;

namespace {

constexpr const char* kFrontBayName = "ParkingSpot3";  // the bay in front of the spawn point
constexpr int kOverTheHuds = 2;                        // canvas sorting order

// The label of one of the on-foot HUD's touch buttons.
Text* touchLabel(Scene& s, const char* button) {
  // Searches inactive objects too, so a hidden HUD still yields its labels. A missing HUD or
  // button gives null.
  SceneObject* hud = s.findIncludingInactive(kHudCanvasName);
  Transform* t = hud ? hud->transform().find(std::string("MobileUI/MobileButtons/") + button + "/Label") : nullptr;
  return t ? t->object().getComponent<Text>() : nullptr;
}

}  // namespace

void addHubFrontEnd(Scene& s) {
  Scene::BuildScope build(s);
  LoadingPanel loading = addLoadingScreen(s);

  SceneObject& logic = s.createObject("FrontEnd");
  auto& choice = logic.addComponent<game::GarageChoice>();
  // Without such a bay the field keeps its default and the rest is still built.
  if (SceneObject* bay = s.find(kFrontBayName)) choice.FrontBay = &bay->transform();
  choice.Smoke = motorbikeSmokeMaterial();

  // One button for both HUDs: it stays up whether the player walks or rides.
  Canvas& canvas = createCanvas(s, "FrontEndHUD");
  // Higher than the HUDs' order, so neither covers the button.
  canvas.sortingOrder = kOverTheHuds;
  auto& loader = logic.addComponent<game::LevelLoader>();
  loader.SceneName = kGarageSceneName;
  loader.LoadingPanel = &loading.panel;
  Button& select = menu::roundedButton(canvas.transform(), kSelectCarButtonName,
                                       {{1, 1}, {-40, -190}, {300, 72}, {1, 1}}, menu::kButton, "انتخاب موتور", 34);
  select.onClick.push_back(bindOp(loader, "Load"));

  auto& language = logic.addComponent<game::SelectLanguageBehavior>();
  language.SelectCarInGameplay = &menu::labelOf(select);
  language.LoadingTXT = &loading.text;
  language.CrouchTXT = touchLabel(s, "CrouchButton");
  language.JumpTXT = touchLabel(s, "JumpButton");
  language.RollText = touchLabel(s, "RollButton");
  language.LoadPanel = &loading.panel;
}

}  // namespace content
