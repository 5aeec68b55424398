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
  void UpdateFrameRateOnScreen();
  // The integer part of 1 / the unscaled frame time; 0 before any time has passed.
  int FrameRate() const;
  static void describe(engine::Describer<FPSCounter>& d);
};

}  // namespace game
