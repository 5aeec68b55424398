#pragma once
// An image drawn only where its enclosing mask is not: an inverted mask for cut-out shapes.

#include "engine/ui/Image.h"

namespace game {

class CutoutMask : public engine::Image {
 public:
  engine::UiMaterial materialForRendering() const override;
  static void describe(engine::Describer<CutoutMask>& d) { d.base<engine::Image>(); }
};

}  // namespace game
