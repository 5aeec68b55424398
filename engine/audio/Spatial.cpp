/*
 * Turns a listener pose and a source position into a gain and a direction, blended between flat
 * and placed sound.
 */
#include "engine/audio/Spatial.h"

#include <algorithm>

namespace engine {

Spatialized spatialize(const ListenerPose& listener, Vec3 sourcePosition, float spatialBlend, float minDistance,
                       float maxDistance) {
  constexpr float kTooClose = 1e-4f;  // metres: a source this close is heard from straight ahead
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  float nearDist = std::max(minDistance, 1e-3f);
  // Keeps the range valid for clamp even when maxDistance is below minDistance.
  float farDist = std::max(maxDistance, nearDist);

  Vec3 local = inverse(listener.rotation) * (sourcePosition - listener.position);
  float distance = length(local);
  // With distances 1 and 500, a source 4 m away gets 0.25.
  float placedGain = nearDist / std::clamp(distance, nearDist, farDist);
  Vec3 placedDir = distance > kTooClose ? local / distance : axis::forward;

  Spatialized out;
  out.gain = 1.0f + (placedGain - 1.0f) * blend;
  Vec3 mixed = axis::forward + (placedDir - axis::forward) * blend;
  float mixedLen = length(mixed);
  // Directly behind at blend 0.5 the two directions cancel out, leaving nothing to normalise.
  out.direction = mixedLen > kTooClose ? mixed / mixedLen : axis::forward;
  return out;
}

}  // namespace engine
