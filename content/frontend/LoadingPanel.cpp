/*
 * Builds the loading panel in two forms: hidden under a given parent, for a level loader to use,
 * or on a top canvas of its own with a timer that ends it. The second calls the first, so both
 * look alike.
 */
#include "content/frontend/LoadingPanel.h"

#include "content/frontend/MenuStyle.h"
#include "engine/ui/Build.h"
#include "game/frontend/DestroyAfterTimer.h"

namespace content {

using namespace engine;

namespace {
const Color kScreen{0.04f, 0.045f, 0.06f, 0.96f};
constexpr int kAboveEverything = 100;  // canvas sorting order
}  // namespace

LoadingPanel addLoadingPanel(Transform& parent) {
  Image& screen = addImage(parent, kLoadingPanelName, {}, kScreen);
  screen.rectTransform().stretch();
  // Scripts and fingers reach what lies under it; the panel only covers the view.
  screen.raycastTarget = false;
  Transform& s = screen.transform();
  Text& text = addText(s, "LoadingText", {{0.5f, 0.5f}, {0, 20}, {1200, 100}}, "در حال بارگذاری ...", 60,
                       TextAnchor::MiddleCenter, menu::kText);
  addImage(s, "LoadingBar", {{0.5f, 0.5f}, {0, -60}, {420, 6}}, menu::kAccent).raycastTarget = false;
  screen.object().setActive(false);
  return {screen.object(), text};
}

LoadingPanel addLoadingScreen(Scene& scene) {
  Scene::BuildScope build(scene);
  Canvas& canvas = createCanvas(scene, "LoadingCanvas");
  canvas.sortingOrder = kAboveEverything;
  LoadingPanel made = addLoadingPanel(canvas.transform());
  // The timer takes charge of the panel, which addLoadingPanel left hidden. `made` holds
  // references, so returning it copies no objects.
  canvas.object().addComponent<game::DestroyAfterTimer>().LoadingPanel = &made.panel;
  return made;
}

}  // namespace content
