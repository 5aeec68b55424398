#pragma once
// A horizontal or vertical slider between a minimum and a maximum, optionally in whole numbers.
// Pressing or dragging on it sets the value; each change sends the value-change bindings.

#include <functional>
#include <vector>

#include "engine/ui/Events.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiAction.h"

namespace engine {

class Slider final : public Behaviour,
                     public PointerDownHandler,
                     public DragHandler,
                     public InitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Direction direction = Direction::LeftToRight;
  // The fill grows from the start to the value; the handle sits at the value.
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  std::vector<UiAction> onValueChanged;
  std::vector<std::function<void(float)>> listeners;

  float value() const { return value_; }
  // Clamps to the range (and rounds for whole numbers); notifies only when the value changed.
  void setValue(float v, bool notify = true);
  void setValueWithoutNotify(float v) { setValue(v, false); }
  // 0 at the minimum, 1 at the maximum (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float n, bool notify = true);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void Awake() override;
  static void describe(Describer<Slider>& d);

 private:
  void pointTo(Vec2 screen, const PointerEventData& e);
  void showValue();
  float value_ = 0;
};

}  // namespace engine
