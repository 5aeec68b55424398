#pragma once
// Pointer events and the handler interfaces UI components and game behaviours implement
// (by multiple inheritance) to receive them.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class SceneObject;

// Pointer ids: the mouse is -1, touches use their finger ids (0, 1, ...).
inline constexpr int kMousePointerId = -1;

struct PointerEventData {
  int pointerId = kMousePointerId;
  Vec2 position{0};       // screen pixels, origin at the lower-left corner
  Vec2 delta{0};          // movement since this pointer's previous event
  Vec2 pressPosition{0};  // where the pointer went down
  // The camera of the canvas that was pressed; empty for screen-space overlay canvases.
  Handle<Component> pressEventCamera;
  // The object that took the press and the one that takes the drag, if any.
  Handle<SceneObject> pointerPress;
  Handle<SceneObject> pointerDrag;
  bool dragging = false;
  // Drags begin only after the pointer moved the drag threshold, unless the drag's handler
  // turns this off when the drag may start (sliders and pickers follow the pointer at once).
  bool useDragThreshold = true;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
