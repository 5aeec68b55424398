#include "game/input/FPSCounter.h"

#include "engine/core/Time.h"

namespace game {

using namespace engine;

namespace {
constexpr float kGreenFrameRate = 60;  // frames per second shown fully green
const Color kSlow{1, 0, 0, 1};
const Color kFast{0, 1, 0, 1};
}  // namespace

void FPSCounter::Start() {
  UpdateFrameRateOnScreen();
  // A repeat of 0 s would call every frame's pass without end.
  if (RefreshRate > 0) invokeRepeating("UpdateFrameRateOnScreen", RefreshRate, RefreshRate);
}

int FPSCounter::FrameRate() const {
  const float dt = Time::unscaledDeltaTime();
  return dt > 0 ? static_cast<int>(1.0f / dt) : 0;
}

void FPSCounter::UpdateFrameRateOnScreen() {
  if (!FPSText) return;
  const int fps = FrameRate();
  FPSText->text = std::to_string(fps) + "FPS";
  const float t = clamp01(static_cast<float>(fps) / kGreenFrameRate);
  FPSText->color = {lerp(kSlow.r, kFast.r, t), lerp(kSlow.g, kFast.g, t), lerp(kSlow.b, kFast.b, t), 1};
}

void FPSCounter::describe(Describer<FPSCounter>& d) {
  d.field("FPSText", &FPSCounter::FPSText);
  d.field("RefreshRate", &FPSCounter::RefreshRate);
  d.op("UpdateFrameRateOnScreen", &FPSCounter::UpdateFrameRateOnScreen);
}

}  // namespace game
