#pragma once
// Where UI elements land on the screen, for layout tests: boxes in pixels and their overlaps.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Rect.h"

namespace testsupport {

struct ScreenBox {
  engine::Vec2 min{0}, max{0};
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  bool overlaps(const ScreenBox& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  bool inside(engine::Vec2 size) const { return min.x >= 0 && min.y >= 0 && max.x <= size.x && max.y <= size.y; }
};

// The element's rectangle on the screen (laid out for the current screen size).
inline ScreenBox screenBox(const engine::SceneObject& o) {
  const auto c = o.getComponent<engine::RectTransform>()->worldCorners();
  ScreenBox b{{c[0].x, c[0].y}, {c[0].x, c[0].y}};
  for (const auto& p : c) {
    b.min = glm::min(b.min, engine::Vec2(p.x, p.y));
    b.max = glm::max(b.max, engine::Vec2(p.x, p.y));
  }
  return b;
}

inline std::string describe(const ScreenBox& b) {
  return "(" + std::to_string(static_cast<int>(b.min.x)) + ", " + std::to_string(static_cast<int>(b.min.y)) + ")-(" +
         std::to_string(static_cast<int>(b.max.x)) + ", " + std::to_string(static_cast<int>(b.max.y)) + ")";
}

}  // namespace testsupport
