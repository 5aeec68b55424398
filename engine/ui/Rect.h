#pragma once
// Rectangle layout of UI objects: anchors in the parent's rectangle, a pivot, an anchored
// position and a size delta. The object's Transform still carries rotation and scale; the
// layout writes only its local x and y.

#include <array>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform final : public Component {
 public:
  // Anchors are fractions of the parent's rectangle; the pivot is a fraction of this one.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Pivot offset from the anchors' reference point, in canvas units.
  Vec2 anchoredPosition{0, 0};
  // Size beyond the anchors' span, in canvas units (the full size when both anchors meet).
  Vec2 sizeDelta{100, 100};

  // Anchors at one point of the parent: a fixed-size box placed relative to that point.
  void place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
  // Anchors spanning the parent with insets from its edges (left/bottom, right/top).
  void stretch(Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0});

  // This rectangle in its own local space, relative to the pivot.
  Rect rect() const;
  // The same for a known parent rectangle (the layout pass walks down with it).
  Rect rectIn(const Rect& parent) const;
  Vec2 size() const { return rect().size(); }
  // Corners in world space (screen pixels for overlay canvases): lower-left, upper-left,
  // upper-right, lower-right. The layout of this object and its ancestors is brought up to date.
  std::array<Vec3, 4> worldCorners() const;
  Vec3 worldCenter() const;

  RectTransform* parentRect() const;
  // The nearest canvas on this object or above it.
  Canvas* canvas() const;

  // Writes the laid-out local position into the Transform (only when it changed).
  void applyLayout() const;
  void applyLayoutIn(const Rect& parent) const;
  // Applies the layout from the root canvas down to this object.
  void syncPose() const;

  static void describe(Describer<RectTransform>& d);
};

// A ray in world space from a screen point through a camera.
struct ScreenRay {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
};
// Turns a screen point into a world ray through a camera component; the renderer installs it.
// Without a camera (overlay canvases) the ray runs straight into the screen along +z.
using CameraRayFn = std::function<bool(const Component& camera, Vec2 screenPoint, ScreenRay& out)>;
void setCameraRayProvider(CameraRayFn fn);

// The point of the rectangle's plane under a screen point, in the rectangle's local space.
// False (and outLocal untouched) when the ray misses the plane: edge-on or behind the ray.
bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Component* camera,
                                        Vec2& outLocal);

// A UI object under a parent (a canvas or another UI object) with a RectTransform.
SceneObject& createUiObject(Transform& parent, std::string name);

}  // namespace engine
