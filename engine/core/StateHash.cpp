/*
 * Folds the simulation's state into one number, value after value, so the order of the calls is
 * part of the result. worldStateHash feeds in the clock, the random generator and the input before
 * it walks the scene. Values go in as raw bytes, so even 0.0 and -0.0 give different digests.
 */
#include "engine/core/StateHash.h"

#include "engine/core/Report.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

void StateHash::bytes(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h_ ^= p[i];
    h_ *= 1099511628211ull;
  }
}

void StateHash::text(std::string_view s) {
  // The length goes in first, so "ab" then "c" differs from "a" then "bc".
  value(s.size());
  bytes(s.data(), s.size());
}

uint64_t worldStateHash(Runtime& rt) {
  StateHash h;
  Clock& c = rt.clock();
  h.value(c.frameCount());
  h.value(c.timeExact());
  h.value(c.unscaledTimeExact());
  h.value(c.fixedTime());
  h.value(c.timeScale());
  h.value(c.fixedDeltaTime());
  rt.random().hash(h);
  rt.input().hash(h);
  Scene& scene = rt.scene();
  h.text(scene.name());
  // Objects in creation order, each with its pose and what the inspector sees of its components.
  auto diagnostic = [](const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
      if (t->object().compareTag(kDiagnosticsTag)) return true;
    return false;
  };
  for (auto& o : scene.objects()) {
    if (!o || diagnostic(*o)) continue;
    h.text(o->name());
    h.value(o->activeInHierarchy());
    const Transform& t = o->transform();
    h.value(t.localPosition());
    h.value(t.localRotation());
    h.value(t.localScale());
    for (auto& comp : o->components()) {
      // The pose was hashed above, so the transform is not written again.
      if (comp.get() == &t) continue;
      JsonWriter w(false);
      writeComponent(w, *comp);
      h.text(comp->classInfo().name);
      h.text(w.str());
    }
  }
  return h.digest();
}

}  // namespace engine
