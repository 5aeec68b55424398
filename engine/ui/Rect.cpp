/*
 * Resolves anchors, pivot and size delta into rectangles and Transform positions, and maps screen
 * points back into them. Sizes are not cached: rect() asks the parent for its rectangle, and so on
 * upwards, fitting a root canvas on the way. Positions are stored in the Transforms, so code that
 * needs world space calls syncPose() first.
 */
#include "engine/ui/Rect.h"

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
struct Anchored {
  Vec2 minPos, maxPos;
};

// The span is in the parent's pivot-relative space: a parent from -100 to 100 with anchors 0 and
// 0.5 gives -100 to 0.
Anchored anchorSpan(const RectTransform& r, const Rect& p) {
  Vec2 lo = p.min() + p.size() * r.anchorMin;
  Vec2 hi = p.min() + p.size() * r.anchorMax;
  return {lo, hi};
}

// Without a parent rectangle the anchors span nothing, and the size is sizeDelta alone.
Rect parentRectOf(const RectTransform& r) {
  RectTransform* parent = r.parentRect();
  return parent ? parent->rect() : Rect{};
}

void fitIfRootCanvas(const RectTransform& r) {
  if (Canvas* c = r.getComponent<Canvas>(); c && c->isRoot()) c->fitScreen();
}
}  // namespace

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  pivot = pivotAt;
  anchoredPosition = position;
  sizeDelta = size;
  applyLayout();
}

void RectTransform::stretch(Vec2 insetMin, Vec2 insetMax) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // With the pivot anywhere, these insets leave the edges where asked.
  sizeDelta = -(insetMin + insetMax);
  // In a parent 200 wide with insets 10 and 30 and pivot 0.5, the width is 160 and the offset -10.
  // The pivot lands 90 from the left edge, so the box runs from 10 to 170. Set the pivot before
  // calling, as the offset is worked out for its current value.
  anchoredPosition = insetMin * (Vec2(1) - pivot) - insetMax * pivot;
  applyLayout();
}

Rect RectTransform::rect() const {
  fitIfRootCanvas(*this);
  return rectIn(parentRectOf(*this));
}

Rect RectTransform::rectIn(const Rect& parent) const {
  Anchored a = anchorSpan(*this, parent);
  Vec2 size = (a.maxPos - a.minPos) + sizeDelta;
  // The pivot is the local origin, so a 160 by 40 box with pivot (0.5, 0) starts at (-80, 0).
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Looks only at the direct parent; an object without a RectTransform in between ends the layout
// chain.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->object().getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return getComponentInParent<Canvas>(); }

void RectTransform::applyLayout() const {
  if (Canvas* c = getComponent<Canvas>(); c && c->isRoot()) {
    c->fitScreen();
    return;
  }
  if (!parentRect()) return;
  applyLayoutIn(parentRectOf(*this));
}

void RectTransform::applyLayoutIn(const Rect& parent) const {
  Anchored a = anchorSpan(*this, parent);
  // The reference point lies at the pivot's fraction of the anchor span, not at its centre.
  Vec2 local = a.minPos + (a.maxPos - a.minPos) * pivot + anchoredPosition;
  Vec3 current = transform().localPosition();
  if (current.x != local.x || current.y != local.y) transform().setLocalPosition({local.x, local.y, current.z});
}

// Ancestors are gathered upwards and applied in reverse, so a root canvas is fitted before
// anything below it is placed.
void RectTransform::syncPose() const {
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->applyLayout();
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  syncPose();
  Rect r = rect();
  const Transform& t = transform();
  return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.y + r.height, 0}),
          t.transformPoint({r.x + r.width, r.y + r.height, 0}), t.transformPoint({r.x + r.width, r.y, 0})};
}

Vec3 RectTransform::worldCenter() const {
  syncPose();
  Rect r = rect();
  Vec2 c = r.center();
  return transform().transformPoint({c.x, c.y, 0});
}

void RectTransform::describe(Describer<RectTransform>& d) {
  d.field("anchorMin", &RectTransform::anchorMin);
  d.field("anchorMax", &RectTransform::anchorMax);
  d.field("pivot", &RectTransform::pivot);
  d.field("anchoredPosition", &RectTransform::anchoredPosition);
  d.field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
// An empty function means no provider is installed; a given camera is then ignored and the
// straight overlay ray is used.
CameraRayFn& cameraRayProvider() {
  static CameraRayFn fn;
  return fn;
}
constexpr float kParallelEpsilon = 1e-6f;
}  // namespace

void setCameraRayProvider(CameraRayFn fn) { cameraRayProvider() = std::move(fn); }

bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Component* camera,
                                        Vec2& outLocal) {
  ScreenRay ray;
  ray.origin = {screenPoint.x, screenPoint.y, 0};
  if (camera && cameraRayProvider()) {
    if (!cameraRayProvider()(*camera, screenPoint, ray)) return false;
  }
  // The plane is read from the Transform, which may still hold an older layout.
  rect.syncPose();
  const Transform& t = rect.transform();
  Vec3 normal = t.forward();
  Vec3 origin = t.position();
  float denom = dot(normal, ray.direction);
  if (std::abs(denom) < kParallelEpsilon) return false;
  float dist = dot(origin - ray.origin, normal) / denom;
  // Overlay rays have no start: a plane in front of or behind the screen is still under the point.
  if (camera && cameraRayProvider() && dist < 0) return false;
  Vec3 hit = ray.origin + ray.direction * dist;
  Vec3 local = t.inverseTransformPoint(hit);
  // outLocal is written only after the last check, so a false return leaves the caller's value
  // alone.
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  outLocal = {local.x, local.y};
  return true;
}

SceneObject& createUiObject(Transform& parent, std::string name) {
  SceneObject& o = parent.scene().createObject(std::move(name), &parent);
  o.addComponent<RectTransform>();
  return o;
}

}  // namespace engine
