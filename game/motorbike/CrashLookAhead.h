#pragma once
// The crash look-ahead of the rider and the passenger: a ray of 1 m from the bike's nose point,
// swept from where that point was on the last frame, so that a slow frame (several physics steps,
// metres of travel) cannot carry the bike through the wall between two looks. The speed that
// counts is the larger of this frame's and the last frame's, since the impact itself may have
// stopped the bike within the frame.

#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace game {

class CrashLookAhead {
 public:
  // True when the look-ahead from `eventPoint` (forward when `grounded`, else 0.25 down per unit
  // forward) meets something outside `ownRoot`'s hierarchy while the bike is faster than the crash
  // speed (speed units).
  bool hits(const engine::Transform& eventPoint, bool grounded, float speed, const engine::Transform& ownRoot);
  // Forgets the last frame (the bike was put somewhere else).
  void reset() { primed_ = false; }

 private:
  engine::Vec3 lastPoint_{0};  // world position of the nose point on the last frame
  float lastSpeed_ = 0;        // speed units on the last frame
  bool primed_ = false;        // lastPoint_ and lastSpeed_ hold a frame
};

}  // namespace game
