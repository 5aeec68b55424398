#include "game/input/FPSCounter.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace game {

using namespace engine;

namespace {
constexpr float kGreenFrameRate = 60;  // frames per second shown fully green
const Color kSlow{1, 0, 0, 1};
const Color kFast{0, 1, 0, 1};
}  // namespace

void FPSCounter::Start() {
  intervalStart_ = Runtime::current().clock().unscaledTimeExact();
  intervalFrames_ = Time::frameCount();
  // A repeat of 0 s would call every frame's pass without end: such a counter shows one reading.
  if (RefreshRate > 0) {
    if (FPSText) FPSText->text.clear();
    invokeRepeating("UpdateFrameRateOnScreen", RefreshRate, RefreshRate);
  } else {
    UpdateFrameRateOnScreen();
  }
}

int FPSCounter::FrameRate() const {
  if (measuredRate_ >= 0) return measuredRate_;
  const float dt = Time::unscaledDeltaTime();
  return dt > 0 ? static_cast<int>(1.0f / dt) : 0;
}

void FPSCounter::UpdateFrameRateOnScreen() {
  const double now = Runtime::current().clock().unscaledTimeExact();
  const int64_t frames = Time::frameCount() - intervalFrames_;
  if (now > intervalStart_ && frames > 0)
    // A thousandth of a frame keeps the sum of 25 frames of 0.02 s from reading 49.
    measuredRate_ = static_cast<int>(static_cast<double>(frames) / (now - intervalStart_) + 1e-3);
  intervalStart_ = now;
  intervalFrames_ = Time::frameCount();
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
