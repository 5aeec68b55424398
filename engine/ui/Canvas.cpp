/*
 * Scales a root canvas so that its reference resolution maps onto the screen, and registers
 * canvases with the scene's UI system while they are enabled. A nested canvas takes its scale from
 * the root above it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vec2 Canvas::screenSize() {
  Runtime* rt = Runtime::currentOrNull();
  // With no current runtime, a fixed size stands in for the screen.
  return rt ? rt->input().screenSize() : Vec2(1280, 720);
}

float Canvas::scaleFactor(Vec2 screen) const {
  // A degenerate screen or reference would give a zero or infinite scale: keep one pixel per unit.
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms lets doubling and halving cancel out. For a 1280 by 720 reference on a
  // 2560 by 360 screen, w is 1 and h is -1, so a match of 0.5 gives a scale of 1, where averaging
  // the ratios would give 1.25.
  return std::exp2(lerpUnclamped(w, h, clamp01(matchWidthOrHeight)));
}

float Canvas::scaleFactor() const {
  if (!isRoot()) {
    // The search starts at the parent so that the canvas does not find itself.
    Transform* p = transform().parent();
    Canvas* above = p ? p->object().getComponentInParent<Canvas>() : nullptr;
    if (above) return above->scaleFactor();
  }
  return scaleFactor(screenSize());
}

bool Canvas::isRoot() const {
  Transform* p = transform().parent();
  return !p || !p->object().getComponentInParent<Canvas>();
}

void Canvas::fitScreen() const {
  Vec2 screen = screenSize();
  float s = scaleFactor(screen);
  RectTransform* r = getComponent<RectTransform>();
  if (!r) return;
  r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
  r->anchoredPosition = {0, 0};
  // In canvas units: a 1920 by 1080 screen at scale 1.5 gives 1280 by 720, which the scale set
  // below brings back to full size.
  r->sizeDelta = screen / s;
  Transform& t = transform();
  Vec3 pos{screen.x * 0.5f, screen.y * 0.5f, 0};
  // Written only when different, so repeated calls on an unchanged screen leave the transform
  // alone.
  if (t.localPosition() != pos) t.setLocalPosition(pos);
  if (t.localScale() != Vec3(s, s, s)) t.setLocalScale({s, s, s});
}

void Canvas::OnEnable() {
  // The layout pass runs before the pointer events, so the UI system is made first.
  scene().system<UiSystem>().addCanvas(*this);
  scene().system<EventSystem>();
}
void Canvas::OnDisable() {
  // Looks the system up without creating one just to leave it.
  if (UiSystem* ui = scene().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

void Canvas::describe(Describer<Canvas>& d) {
  d.field("referenceResolution", &Canvas::referenceResolution);
  d.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  d.field("sortingOrder", &Canvas::sortingOrder);
}

Canvas& createCanvas(Scene& scene, std::string name) {
  SceneObject& o = scene.createObject(std::move(name));
  // Needed by fitScreen, which does nothing on an object without one.
  o.addComponent<RectTransform>();
  return o.addComponent<Canvas>();
}

}  // namespace engine
