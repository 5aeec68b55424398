#pragma once
// Frame time, fixed step, time scale and the clocks derived from them.

#include <cstdint>

namespace engine {

class Clock {
 public:
  // A frame never contributes more than this much game time (before scaling).
  static constexpr double kMaxFrameTime = 1.0 / 3.0;

  // Starts a frame that took realDt seconds.
  void beginFrame(double realDt);
  // Takes the next due fixed step, if any; true while more remain for this frame.
  bool nextFixedStep();
  void endFixedSteps() { inFixedStep_ = false; }
  void levelLoaded() { levelStart_ = time_; }

  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 1e-4f ? dt : 1e-4f; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // Game time: during fixed steps the time of the step being taken.
  float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  double timeExact() const { return time_; }
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimeExact() const { return unscaledTime_; }
  float timeSinceLevelLoad() const { return static_cast<float>((inFixedStep_ ? fixedTime_ : time_) - levelStart_); }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // How far the frame's time lies past the last fixed step, in steps of that step's length
  // (0 at the step, toward 1 just before the next); 1 before any step was taken.
  double stepFraction() const;

 private:
  double deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, levelStart_ = 0;
  float fixedDeltaTime_ = 0.02f;
  double lastStep_ = 0;  // s of game time the last fixed step took; 0 before the first
  float timeScale_ = 1.0f;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

// Thin accessors to the current runtime's clock.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float dt);
  static float timeScale();
  static void setTimeScale(float s);
  static float time();
  static float unscaledTime();
  static float timeSinceLevelLoad();
  static int64_t frameCount();
};

}  // namespace engine
