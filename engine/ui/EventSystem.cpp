/*
 * Follows each pointer from press to release in pointers_, keyed by pointer id. pointerDown()
 * hit-tests once and stores who takes the press, the click and the drag; pointerMove() and
 * pointerUp() then work from those stored handles, so a drag stays with its object wherever the
 * pointer goes. Events reach components through send(), and handlerFor() finds the receiver by
 * climbing from the hit object. Input from devices and scripts is fed through the same three
 * calls, so all sources obey the same rules.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// A component that is not a Behaviour has no enabled flag here and counts as ready.
bool handles(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  return !b || b->enabled();
}
}  // namespace

// Climbs from the hit object to the first active one with an enabled H, so a label inside a button
// passes its press to the button. Returns null when nothing on the way up takes the event.
template <class H>
SceneObject* EventSystem::handlerFor(SceneObject* hit) const {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    SceneObject& o = t->object();
    if (!o.activeInHierarchy()) continue;
    for (auto& c : o.components())
      if (dynamic_cast<H*>(c.get()) && handles(*c)) return &o;
  }
  return nullptr;
}

template <class H, class F>
void EventSystem::send(SceneObject* target, F&& call) {
  if (!target) return;
  // Handlers may destroy or disable anything: collect first, re-check each before its call.
  std::vector<Handle<Component>> receivers;
  for (auto& c : target->components())
    if (dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c || !handles(*c) || !c->object().activeInHierarchy()) continue;
    // The handles hold plain Components, so the interface has to be looked up again.
    H* h = dynamic_cast<H*>(c);
    scene_.guarded(*c, "pointer event", [&] { call(*h); });
  }
}

Graphic* EventSystem::raycast(Vec2 p) const {
  UiSystem* ui = scene_.findSystem<UiSystem>();
  if (!ui) return nullptr;
  auto items = ui->items();
  // Walks the items from last to first, so a graphic drawn later, and so on top, is tried before
  // those beneath it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget || !g->raycastHit(p)) continue;
    // Inside masks only the visible part takes pointers.
    bool clipped = false;
    // The point must lie inside every mask around the graphic; outside one of them, the search
    // goes on to what is below.
    for (const Graphic* m : it->masks)
      if (!m->raycastHit(p)) clipped = true;
    if (!clipped) return g;
  }
  return nullptr;
}

std::vector<SceneObject*> pointerTargets(const Scene& scene) {
  std::vector<SceneObject*> out;
  for (auto& o : scene.objects()) {
    if (!o || !o->activeInHierarchy() || !o->getComponent<RectTransform>()) continue;
    for (auto& c : o->components()) {
      Component* p = c.get();
      if (dynamic_cast<PointerDownHandler*>(p) || dynamic_cast<PointerClickHandler*>(p) ||
          dynamic_cast<PointerUpHandler*>(p) || dynamic_cast<BeginDragHandler*>(p) || dynamic_cast<DragHandler*>(p)) {
        if (handles(*p)) {
          out.push_back(o.get());
          // One matching component is enough; stopping here keeps the object from being listed
          // twice.
          break;
        }
      }
    }
  }
  return out;
}

bool EventSystem::isPointerDown(int id) const { return pointers_.count(id) != 0; }

void EventSystem::pointerDown(int id, Vec2 position) {
  // A second press with an id still held first ends the old one, so its target gets its up event
  // before the state is overwritten.
  if (pointers_.count(id)) pointerUp(id, position);
  Pointer& p = pointers_[id];
  p.data.pointerId = id;
  p.data.position = position;
  p.data.delta = {0, 0};
  p.data.pressPosition = position;
  p.data.dragging = false;
  p.last = position;
  Graphic* hit = raycast(position);
  SceneObject* target = hit ? &hit->object() : nullptr;
  SceneObject* down = handlerFor<PointerDownHandler>(target);
  SceneObject* click = handlerFor<PointerClickHandler>(target);
  SceneObject* drag = handlerFor<DragHandler>(target);
  if (!drag) drag = handlerFor<BeginDragHandler>(target);
  // An object that handles clicks but not presses still becomes pointerPress, so it can receive
  // the up event.
  p.data.pointerPress = down ? down : click;
  p.data.pointerDrag = drag;
  p.clickTarget = click;
  p.data.useDragThreshold = true;
  // Handlers get a copy. The drag initialiser may edit it, but just useDragThreshold is carried
  // back; the copy is then refreshed so OnPointerDown sees the stored data with that choice.
  PointerEventData e = p.data;
  send<InitializePotentialDragHandler>(drag,
                                       [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
  p.data.useDragThreshold = e.useDragThreshold;
  e = p.data;
  send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::pointerMove(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  // A pointer that rests sends no drag events.
  if (position == p.last) return;
  p.data.delta = position - p.last;
  p.data.position = position;
  p.last = position;
  SceneObject* drag = p.data.pointerDrag.get();
  if (!drag) return;
  // Distance is measured from the press, not from the last move, so slow movement adds up. With
  // the default threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10
  // pixels away. The move that starts the drag also sends the first OnDrag.
  if (!p.data.dragging && (!p.data.useDragThreshold || glm::length(position - p.data.pressPosition) >= dragThreshold)) {
    p.data.dragging = true;
    PointerEventData e = p.data;
    send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
  }
  if (!p.data.dragging) return;
  // The begin-drag handler may have destroyed the target: the handle then reads empty.
  PointerEventData e = p.data;
  send<DragHandler>(p.data.pointerDrag.get(), [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::pointerUp(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // The state is copied out and erased before any handler runs, so isPointerDown() already reads
  // false inside them and a handler may start a new press with the same id.
  Pointer p = it->second;
  pointers_.erase(it);
  p.data.delta = position - p.last;
  p.data.position = position;
  PointerEventData e = p.data;
  // The up event goes to the object that took the press, even when the pointer was released
  // elsewhere.
  send<PointerUpHandler>(p.data.pointerPress.get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
  Graphic* hit = raycast(position);
  SceneObject* clickUnder = handlerFor<PointerClickHandler>(hit ? &hit->object() : nullptr);
  // A click needs press and release to resolve to the same click handler. Release over a different
  // child of the same button still counts, since both climb to that button.
  if (clickUnder && clickUnder == p.clickTarget.get())
    send<PointerClickHandler>(clickUnder, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  // Sent last: a release gives up, then click, then end-drag.
  if (p.data.dragging) send<EndDragHandler>(p.data.pointerDrag.get(), [&](EndDragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::deliverScriptedPresses() {
  InputState& in = scene_.runtime().input();
  for (const UiPress& press : in.takeUiPresses()) {
    SceneObject* o = scene_.find(press.objectName);
    RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr;
    if (!r) {
      Log::warningOnce("ui-press:" + press.objectName, "UI press names no active UI element: " + press.objectName);
      continue;
    }
    // try_emplace keeps an existing id, so a name's release finds the pointer its press opened.
    // The first name gets 1000, the second 1001.
    auto [slot, added] =
        scriptedIds_.try_emplace(press.objectName, kScriptedPointerBase + static_cast<int>(scriptedIds_.size()));
    // The world centre's x and y serve as the screen position. The press is hit-tested there like
    // any other, so an element covering the centre receives it instead.
    Vec3 c = r->worldCenter();
    if (press.press) {
      pointerDown(slot->second, {c.x, c.y});
    } else {
      pointerUp(slot->second, {c.x, c.y});
    }
  }
}

void EventSystem::deliverPointerEvents() {
  InputState& in = scene_.runtime().input();
  // The mouse: pointer -1 on the left button; when it plays a finger, the touch carries it instead.
  const bool mouseIsFinger = in.mouseAsTouch && !in.touches().empty();
  Vec2 mouse = in.mousePosition();
  if (!mouseIsFinger) {
    // Move comes before down and up, so a held drag reaches the new position before its release.
    // Down comes before up, so a press and release within one frame still make a click.
    if (isPointerDown(kMousePointerId)) pointerMove(kMousePointerId, mouse);
    if (in.getMouseButtonDown(0)) pointerDown(kMousePointerId, mouse);
    if (in.getMouseButtonUp(0)) pointerUp(kMousePointerId, mouse);
  }
  // Touches by finger id.
  for (const Touch& t : in.touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        pointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        pointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // pointerUp() sends no OnDrag, so the final position is delivered as a move first.
        pointerMove(t.fingerId, t.position);
        pointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  deliverScriptedPresses();
}

}  // namespace engine
