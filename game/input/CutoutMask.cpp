#include "game/input/CutoutMask.h"

namespace game {

using namespace engine;

UiMaterial CutoutMask::materialForRendering() const {
  // A copy of the standard material that passes the stencil only outside the mask's shape.
  UiMaterial m = Image::materialForRendering();
  m.setInt("_StencilComp", static_cast<int>(StencilComp::NotEqual));
  return m;
}

}  // namespace game
