#pragma once
// The scene's pointer events: each frame, before any update, mouse (-1), touches (finger ids)
// and scripted presses are hit-tested against the UI (top-most raycast target) and sent as
// down, up, click, begin-drag, drag and end-drag to the handlers on the hit object or its parents.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Events.h"

namespace engine {

class Graphic;

class EventSystem final : public FrameSystem {
 public:
  explicit EventSystem(Scene& scene) : scene_(scene) {}

  void deliverPointerEvents() override;

  // Pointers fed directly (devices and scripts come through deliverPointerEvents).
  void pointerDown(int pointerId, Vec2 position);
  void pointerMove(int pointerId, Vec2 position);
  void pointerUp(int pointerId, Vec2 position);

  // The top-most raycast target under a screen point, or nullptr.
  Graphic* raycast(Vec2 screenPoint) const;
  bool isPointerDown(int pointerId) const;

  // Movement from the press, in pixels, before a drag begins.
  float dragThreshold = 10;

 private:
  struct Pointer {
    PointerEventData data;
    Vec2 last{0};
    Handle<SceneObject> clickTarget;
  };
  template <class H, class F>
  void send(SceneObject* target, F&& call);
  template <class H>
  SceneObject* handlerFor(SceneObject* hit) const;
  void deliverScriptedPresses();

  Scene& scene_;
  std::map<int, Pointer> pointers_;
  std::map<std::string, int> scriptedIds_;
};

// The active UI elements that take pointer events (buttons, toggles, sliders, drag areas), in
// creation order: the controls a scripted press can name.
std::vector<SceneObject*> pointerTargets(const Scene& scene);

// First id given to scripted presses, one per named element, clear of mouse and finger ids.
inline constexpr int kScriptedPointerBase = 1000;

}  // namespace engine
