#pragma once
// Holds the frame rate to its target in windowed runs: the time per frame the settings ask for,
// and how long to wait before letting each frame go.

namespace engine {

class FramePacer {
 public:
  // Seconds per frame: vertical sync paces at every n-th refresh, else the target frame rate;
  // 0 leaves frames unpaced.
  static double period(int targetFrameRate, int vSyncCount, int refreshHz);
  // The wait before the frame that is ready at `now` may go. Frames keep a steady cadence; a late
  // frame goes at once and the cadence restarts from it rather than rushing to catch up.
  double wait(double now, double period);

 private:
  double next_ = 0;
  bool started_ = false;
};

}  // namespace engine
