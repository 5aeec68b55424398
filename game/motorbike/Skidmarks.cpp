/*
 * Sets up empty storage in two steps: Awake sizes the ring and gives the renderer a mesh, then
 * Start moves the object to the world origin.
 */
#include "game/motorbike/Skidmarks.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using namespace engine;

void Skidmarks::markSection::describe(Describer<markSection>& d) {
  d.field("pos", &markSection::pos);
  d.field("normal", &markSection::normal);
  d.field("tangent", &markSection::tangent);
  d.field("posl", &markSection::posl);
  d.field("posr", &markSection::posr);
  d.field("intensity", &markSection::intensity);
  d.field("lastIndex", &markSection::lastIndex);
}

void Skidmarks::describe(Describer<Skidmarks>& d) {
  d.field("maxMarks", &Skidmarks::maxMarks);
  d.field("markWidth", &Skidmarks::markWidth);
  d.field("groundOffset", &Skidmarks::groundOffset);
  d.field("minDistance", &Skidmarks::minDistance);
  d.field("indexShift", &Skidmarks::indexShift);
  d.field("numMarks", &Skidmarks::numMarks);
  d.field("skidmake", &Skidmarks::skidmake);
}

void Skidmarks::Awake() {
  // A negative maxMarks gives an empty ring; cast directly to size_t, -1 would wrap to a huge
  // count.
  skidmarks.assign(static_cast<size_t>(maxMarks < 0 ? 0 : maxMarks), markSection{});
  // A mesh that is already assigned is kept, and an object without a renderer is accepted.
  if (auto* renderer = getComponent<MeshRenderer>())
    if (!renderer->mesh) renderer->mesh = std::make_shared<Mesh>();
}

void Skidmarks::Start() {
  if (transform().position() != Vec3(0)) transform().setPosition(Vec3(0));
}

}  // namespace game
