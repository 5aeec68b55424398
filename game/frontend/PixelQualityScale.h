#pragma once
// The render resolution: the device's native size divided by a factor set in the scene. The
// native size is recorded in the preferences the first time, so later starts divide that and
// never the size already reduced.

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

namespace game {

class PixelQualityScale : public engine::Behaviour {
 public:
  engine::Resolution start_current_resolution;  // pixels, the native size used as the base
  float ResolutionQuality = 1;                  // divisor of both sides; 1 native, 2 half; > 0

  void Start() override;
  // Applies a base resolution divided by ResolutionQuality.
  void SetRenderResolutionQuality(int width, int height);

  static void describe(engine::Describer<PixelQualityScale>& d);
};

// Preference keys of the native width and height, pixels.
inline constexpr const char* kNativeWidthKey = "screenresolutionWid";
inline constexpr const char* kNativeHeightKey = "screenresolutionHi";

}  // namespace game
