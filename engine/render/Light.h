#pragma once
// Directional, point and spot lights. The first enabled directional light is the sun and casts
// the one shadow; point and spot lights light what is within their range and glow as a halo.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1;   // multiplier of colour; brake lights run 0..8
  float range = 10;      // metres (point and spot)
  float spotAngle = 30;  // full cone angle, degrees (spot)
  bool shadows = true;   // directional only
  bool halo = true;      // point and spot: a glow sprite at the light, scaled by intensity
  float haloSize = 0;    // metres; 0 picks one from the range

  void OnEnable() override;
  void OnDisable() override;
  static void describe(Describer<Light>& d);
};

}  // namespace engine
