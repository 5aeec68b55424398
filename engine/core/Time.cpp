/*
 * Advances game time once a frame and hands out fixed steps until they catch up with it.
 * beginFrame comes first, then nextFixedStep is repeated until it returns false, which also
 * switches time() and deltaTime() back from the step's values to the frame's.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

void Clock::beginFrame(double realDt) {
  realDt = std::max(0.0, realDt);
  unscaledDeltaTime_ = realDt;
  unscaledTime_ += realDt;
  // The cap comes before accumulation, so a long stall never turns into a burst of steps.
  deltaTime_ = std::min(realDt, kMaxFrameTime) * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

bool Clock::nextFixedStep() {
  // A tiny tolerance keeps 0.02 s steps from slipping a frame through rounding.
  if (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9) {
    fixedTime_ += fixedDeltaTime_;
    lastStep_ = fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
  }
  inFixedStep_ = false;
  return false;
}

double Clock::stepFraction() const {
  if (lastStep_ <= 0) return 1;
  // At time 0.05, after steps to 0.02 and 0.04, this gives 0.01 / 0.02 = 0.5. The step tolerance
  // can leave fixedTime_ just past time_, hence the lower clamp.
  return std::clamp((time_ - fixedTime_) / lastStep_, 0.0, 1.0);
}

float Time::deltaTime() { return Runtime::current().clock().deltaTime(); }
float Time::unscaledDeltaTime() { return Runtime::current().clock().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return Runtime::current().clock().fixedDeltaTime(); }
void Time::setFixedDeltaTime(float dt) { Runtime::current().clock().setFixedDeltaTime(dt); }
float Time::timeScale() { return Runtime::current().clock().timeScale(); }
void Time::setTimeScale(float s) { Runtime::current().clock().setTimeScale(s); }
float Time::time() { return Runtime::current().clock().time(); }
float Time::unscaledTime() { return Runtime::current().clock().unscaledTime(); }
float Time::timeSinceLevelLoad() { return Runtime::current().clock().timeSinceLevelLoad(); }
int64_t Time::frameCount() { return Runtime::current().clock().frameCount(); }

}  // namespace engine
