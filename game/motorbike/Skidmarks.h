#pragma once
// The scene's skid-mark store: a ring of mark sections in world space, made at creation. Nothing
// adds sections yet and its frame does nothing, so no marks are drawn; the settings wait for a
// mark builder.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class Skidmarks : public engine::Behaviour {
 public:
  // One section of a mark; all zero when made.
  struct markSection {
    engine::Vec3 pos{0};
    engine::Vec3 normal{0};
    engine::Vec4 tangent{0};
    engine::Vec3 posl{0};  // left edge
    engine::Vec3 posr{0};  // right edge
    float intensity = 0;
    int lastIndex = 0;  // previous section of the same mark, -1 for the first
    static void describe(engine::Describer<markSection>& d);
  };

  int maxMarks = 1024;         // sections in the ring
  float markWidth = 0.275f;    // m
  float groundOffset = 0.02f;  // m above the ground along its normal
  float minDistance = 0.1f;    // m between sections
  int indexShift = 0;
  int numMarks = 0;  // sections added so far
  std::vector<markSection> skidmarks;
  bool skidmake = false;

  void Awake() override;
  // Mark positions are in world space, so the object sits at the origin.
  void Start() override;

  static void describe(engine::Describer<Skidmarks>& d);
};

}  // namespace game
