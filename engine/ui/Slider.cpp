/*
 * Keeps one clamped value and mirrors it in the anchors of the fill and the handle. Pointer events
 * go through pointTo() to a 0..1 fraction, then through setNormalizedValue() to setValue(), which
 * stores, redraws and notifies.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace engine {

void Slider::Awake() {
  setValue(value_, false);
  showValue();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // A reversed range works too: from 10 to 0, the value 7.5 gives 0.25.
  return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n, bool notify) {
  setValue(lerpUnclamped(minValue, maxValue, clamp01(n)), notify);
}

void Slider::setValue(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = clampf(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) {
    // The range or direction may have changed even though the value did not, so the anchors are
    // still refreshed.
    showValue();
    return;
  }
  value_ = v;
  showValue();
  if (!notify) return;
  invokeAll(onValueChanged, OpArg(v));
  // A listener may add or remove listeners during the call; looping over a copy keeps the
  // iteration valid.
  auto copy = listeners;
  for (auto& f : copy) f(v);
}

void Slider::showValue() {
  float n = normalizedValue();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The other axis keeps its anchors.
    f->anchorMin[axis] = reversed ? 1 - n : 0;
    f->anchorMax[axis] = reversed ? 1 : n;
    f->applyLayout();
  }
  if (RectTransform* h = handleRect.get()) {
    float at = reversed ? 1 - n : n;
    h->anchorMin[axis] = h->anchorMax[axis] = at;
    h->applyLayout();
  }
}

void Slider::pointTo(Vec2 screen, const PointerEventData& e) {
  if (!interactable) return;
  RectTransform* r = getComponent<RectTransform>();
  Vec2 local;
  if (!r || !screenPointToLocalPointInRectangle(*r, screen, e.pressEventCamera.get(), local)) return;
  Rect rect = r->rect();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float span = horizontal ? rect.width : rect.height;
  if (span <= 0) return;
  // rect.x is relative to the pivot: at width 200 and a centred pivot, local x -50 gives 0.25.
  // Points past the ends are clamped later, so a drag may leave the slider.
  float n = horizontal ? (local.x - rect.x) / span : (local.y - rect.y) / span;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
  setNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) { pointTo(e.position, e); }
void Slider::OnDrag(const PointerEventData& e) { pointTo(e.position, e); }

void Slider::describe(Describer<Slider>& d) {
  d.field("minValue", &Slider::minValue);
  d.field("maxValue", &Slider::maxValue);
  d.field("wholeNumbers", &Slider::wholeNumbers);
  d.field("value", &Slider::value_);
  d.field("fillRect", &Slider::fillRect);
  d.field("handleRect", &Slider::handleRect);
  d.field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace engine
