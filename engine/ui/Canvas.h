#pragma once
// A screen-space canvas: the root of a UI tree drawn over the 3D view. Its units are scaled
// from a reference resolution, so a layout made for 1920x1080 fits any screen.

#include "engine/ui/Rect.h"

namespace engine {

class Canvas final : public Behaviour {
 public:
  Vec2 referenceResolution{1920, 1080};
  // 0 scales with the screen's width, 1 with its height, between blends them logarithmically.
  float matchWidthOrHeight = 0.5f;
  // Canvases draw in this order (lower first), then in creation order.
  int sortingOrder = 0;
  // Pixels per canvas unit on a screen of this size.
  float scaleFactor(Vec2 screen) const;
  float scaleFactor() const;
  // The size of the screen in pixels, as the input state reports it.
  static Vec2 screenSize();
  // True when no canvas sits above this one: it then owns the screen rectangle.
  bool isRoot() const;
  // Sizes and places the root canvas over the whole screen.
  void fitScreen() const;

  void OnEnable() override;
  void OnDisable() override;
  static void describe(Describer<Canvas>& d);
};

// A root canvas object with its RectTransform, ready for UI children.
Canvas& createCanvas(Scene& scene, std::string name = "Canvas");

}  // namespace engine
