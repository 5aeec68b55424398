#pragma once
// The frame rate in a text, coloured from red at 0 to green at 60 frames per second.

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class FPSCounter : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> FPSText;
  float RefreshRate = 0;  // seconds between updates; 0 or less shows the rate once

  void Start() override;
  // Shows the rate measured since the previous update; nothing before a whole interval was
  // measured (the first frames of a window come in bursts that read millions per second).
  void UpdateFrameRateOnScreen();
  // The integer part of the frames per unscaled second over the last measured interval, or of
  // 1 / the unscaled frame time while no interval was measured; 0 before any time has passed.
  int FrameRate() const;
  static void describe(engine::Describer<FPSCounter>& d);

 private:
  double intervalStart_ = 0;    // unscaled time the current interval began, s
  int64_t intervalFrames_ = 0;  // frame count when it began
  int measuredRate_ = -1;       // frames per second over the last whole interval; -1 before one
};

}  // namespace game
