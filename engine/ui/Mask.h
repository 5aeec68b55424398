#pragma once
// A stencil mask: children of this object draw only inside the graphic on the same object.
// Graphics whose material compares "not equal" (cut-outs) draw only outside it instead.

#include "engine/core/Component.h"

namespace engine {

class Mask final : public Behaviour {
 public:
  // Whether the mask's own graphic is visible, or only shapes the stencil.
  bool showMaskGraphic = true;
  static void describe(Describer<Mask>& d) { d.field("showMaskGraphic", &Mask::showMaskGraphic); }
};

}  // namespace engine
