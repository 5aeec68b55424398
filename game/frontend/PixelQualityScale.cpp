#include "game/frontend/PixelQualityScale.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace game {

using namespace engine;

namespace {
// No side of the frame is drawn larger than this many pixels, whatever the divisor.
constexpr double kLargestSide = 16384;
}  // namespace

void PixelQualityScale::Start() {
  if (Prefs::hasKey(kNativeWidthKey) && Prefs::hasKey(kNativeHeightKey)) {
    SetRenderResolutionQuality(Prefs::getInt(kNativeWidthKey), Prefs::getInt(kNativeHeightKey));
    return;
  }
  const int width = Screen::width(), height = Screen::height();
  Prefs::setInt(kNativeWidthKey, width);
  Prefs::setInt(kNativeHeightKey, height);
  SetRenderResolutionQuality(width, height);
}

void PixelQualityScale::SetRenderResolutionQuality(int width, int height) {
  start_current_resolution = {width, height};
  double quality = ResolutionQuality;
  if (!(quality > 0)) {
    Log::warning("PixelQualityScale on '" + name() + "': ResolutionQuality must be greater than 0 (it is " +
                 std::to_string(ResolutionQuality) + "); drawing at the native size");
    quality = 1;
  }
  // Truncated toward zero, as the design divides.
  const int w = static_cast<int>(std::clamp(width / quality, 1.0, kLargestSide));
  const int h = static_cast<int>(std::clamp(height / quality, 1.0, kLargestSide));
  // A window keeps its size and scales the smaller frame up; a phone is full screen anyway.
  Screen::setRenderResolution(w, h);
  Log::info("Resolution: Width: " + std::to_string(w) + "Height: " + std::to_string(h));
}

void PixelQualityScale::describe(Describer<PixelQualityScale>& d) {
  d.field("start_current_resolution", &PixelQualityScale::start_current_resolution);
  d.field("ResolutionQuality", &PixelQualityScale::ResolutionQuality);
}

}  // namespace game
