#pragma once
// A coloured rectangle, optionally showing a sprite: whole, nine-sliced, or partly filled.

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Fraction shown, 0..1; horizontal fills grow from the left, vertical from the bottom, radial
  // ones from the top, clockwise unless told otherwise.
  float fillAmount = 1;
  bool fillClockwise = true;
  // Canvas units per sprite border pixel when sliced.
  float borderScale = 1;

  void populate(DrawList& list) override;
  static void describe(Describer<Image>& d);

 private:
  void addSimple(DrawList& list, Rect r, Rect uv);
  void addSliced(DrawList& list, Rect r);
  void addFilled(DrawList& list, Rect r, Rect uv);
  Rect uvRect() const;
};

}  // namespace engine
