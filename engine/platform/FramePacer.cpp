/*
 * Works out the frame period and how long each frame must wait for its slot.
 */
#include "engine/platform/FramePacer.h"

namespace engine {

double FramePacer::period(int targetFrameRate, int vSyncCount, int refreshHz) {
  if (vSyncCount > 0) return vSyncCount / static_cast<double>(refreshHz > 0 ? refreshHz : 60);
  return targetFrameRate > 0 ? 1.0 / targetFrameRate : 0;
}

double FramePacer::wait(double now, double period) {
  if (period <= 0 || !started_) {
    started_ = period > 0;
    next_ = now + period;
    return 0;
  }
  double w = next_ > now ? next_ - now : 0;
  double released = now + w;
  // With period 10, a frame due at 20 but ready at 35 moves the next slot to 45, not 30.
  next_ = next_ + period > released ? next_ + period : released + period;
  return w;
}

}  // namespace engine
