/*
 * Enters a light into its scene's RenderWorld when enabled and takes it out when disabled, and
 * publishes its main settings by name through describe.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() { RenderWorld::of(scene()).add(this); }
void Light::OnDisable() { RenderWorld::of(scene()).remove(this); }

void Light::describe(Describer<Light>& d) {
  d.field("type", &Light::type);
  d.field("color", &Light::color);
  d.field("intensity", &Light::intensity);
  d.field("range", &Light::range);
  d.field("spotAngle", &Light::spotAngle);
  d.field("shadows", &Light::shadows);
}

}  // namespace engine
