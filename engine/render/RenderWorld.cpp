/*
 * Keeps a scene's lists of cameras, lights, renderers and particle systems, steps the particles
 * and ages out debug lines. The lists are sorted by component id and hold plain pointers, so a
 * component has to be removed before it is destroyed. In a frame, animate advances the particles,
 * and present, which belongs after drawing, drops the lines whose time is up. The Debug functions
 * pass their lines on to the active scene's world.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {

// Keeps a registration list in creation order, so "the first enabled camera" is well defined.
template <class T>
void insertOrdered(std::vector<T*>& list, T* item) {
  // Adding an item a second time has no effect.
  if (std::find(list.begin(), list.end(), item) != list.end()) return;
  // A binary search for the first larger id, which relies on the list being sorted already: with
  // ids 3, 7, 9, a new 8 goes in before 9.
  auto at = std::upper_bound(list.begin(), list.end(), item, [](T* a, T* b) { return a->id() < b->id(); });
  list.insert(at, item);
}

// Keeps the order of the remaining items, which the search in insertOrdered needs. An item that is
// not in the list changes nothing.
template <class T>
void erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void RenderSettings::describe(Describer<RenderSettings>& d) {
  d.field("skyTop", &RenderSettings::skyTop);
  d.field("skyHorizon", &RenderSettings::skyHorizon);
  d.field("fog", &RenderSettings::fog);
  d.field("fogColor", &RenderSettings::fogColor);
  d.field("fogDensity", &RenderSettings::fogDensity);
  d.field("shadowDistance", &RenderSettings::shadowDistance);
  d.field("shadowResolution", &RenderSettings::shadowResolution);
}

void RenderWorld::add(Camera* c) { insertOrdered(cameras_, c); }
void RenderWorld::remove(Camera* c) { erase(cameras_, c); }
void RenderWorld::add(Light* l) { insertOrdered(lights_, l); }
void RenderWorld::remove(Light* l) { erase(lights_, l); }
void RenderWorld::add(MeshRenderer* r) {
  insertOrdered(renderers_, r);
  // Other renderers leave the revision alone, so what is cached against it stays valid while they
  // come and go.
  if (r->isStatic()) ++staticRevision_;
}
void RenderWorld::remove(MeshRenderer* r) {
  erase(renderers_, r);
  if (r->isStatic()) ++staticRevision_;
}
void RenderWorld::add(ParticleSystem* p) { insertOrdered(particles_, p); }
void RenderWorld::remove(ParticleSystem* p) { erase(particles_, p); }

void RenderWorld::drawLine(Vec3 from, Vec3 to, Color color, float duration) {
  double now = scene_.runtime().clock().timeExact();
  // Stores an end time, not a countdown, so a waiting line needs no update: 0.5 s asked for at
  // time 10 ends at 10.5. A duration of zero or less ends now, and the next present removes the
  // line.
  lines_.push_back({from, to, color, now + std::max(duration, 0.0f)});
}

void RenderWorld::animate(float dt) {
  // Copy: a particle system may not unregister itself while simulating, but stay safe.
  std::vector<ParticleSystem*> systems = particles_;
  for (ParticleSystem* p : systems) p->simulate(dt);
}

void RenderWorld::present() {
  // After drawing: a line lives through the first frame drawn at or after its end time.
  double now = scene_.runtime().clock().timeExact();
  lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [now](const DebugLine& l) { return l.until <= now; }),
               lines_.end());
}

void Debug::drawLine(Vec3 from, Vec3 to, Color color, float duration) {
  RenderWorld::of(activeScene()).drawLine(from, to, color, duration);
}

void Debug::drawRay(Vec3 from, Vec3 direction, Color color, float duration) {
  // The length of direction is the length of the line: from (1, 0, 0) with direction (0, 0, 5) it
  // ends at (1, 0, 5).
  drawLine(from, from + direction, color, duration);
}

}  // namespace engine
