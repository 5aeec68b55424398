#pragma once
// A colour picker: a saturation/value square and a hue bar drawn in its rectangle (the bar on
// the right), set up with an initial colour; the picked colour shows on a result image.

#include <functional>
#include <vector>

#include "engine/ui/Events.h"
#include "engine/ui/Image.h"

namespace engine {

struct Hsv {
  float h = 0, s = 0, v = 0;  // each 0..1
  static void describe(Describer<Hsv>& d) {
    d.field("h", &Hsv::h);
    d.field("s", &Hsv::s);
    d.field("v", &Hsv::v);
  }
};
Hsv rgbToHsv(Color c);
Color hsvToRgb(Hsv hsv, float alpha = 1);

class ColorPicker final : public Graphic,
                          public PointerDownHandler,
                          public DragHandler,
                          public InitializePotentialDragHandler {
 public:
  // The swatch that shows the picked colour.
  Handle<Image> result;
  // Share of the width taken by the hue bar, and the gap before it.
  float hueBarWidth = 0.14f;
  float gap = 0.04f;
  std::vector<std::function<void(Color)>> listeners;

  void setup(Color initial);
  Color pickedColor() const { return hsvToRgb(hsv_, alpha_); }
  Hsv hsv() const { return hsv_; }
  void setHsv(Hsv hsv, bool notify = true);

  void populate(DrawList& list) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  static void describe(Describer<ColorPicker>& d);

 private:
  enum class Region { None, Square, HueBar };
  Rect squareRect(const Rect& whole) const;
  Rect hueRect(const Rect& whole) const;
  void pick(const PointerEventData& e, bool press);
  void showResult();
  Hsv hsv_{0, 0, 1};
  float alpha_ = 1;
  Region dragging_ = Region::None;
};

}  // namespace engine
