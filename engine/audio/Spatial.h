#pragma once
// How a source is heard from the listener: the gain from distance and the direction it comes
// from. Computed here, not by the backend, so every backend (and a test) hears the same thing.

#include "engine/math/Math.h"

namespace engine {

struct ListenerPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};

struct Spatialized {
  float gain = 1;           // distance attenuation in [0, 1]
  Vec3 direction{0, 0, 1};  // unit vector in the listener's frame: x right, y up, z forward
};

// Inverse-distance attenuation: 1 within minDistance, minDistance / distance up to maxDistance,
// constant beyond. spatialBlend 0 is flat (gain 1, straight ahead), 1 fully placed; values
// between mix the two.
Spatialized spatialize(const ListenerPose& listener, Vec3 sourcePosition, float spatialBlend, float minDistance,
                       float maxDistance);

}  // namespace engine
