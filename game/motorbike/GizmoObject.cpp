#include "game/motorbike/GizmoObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace game {

using namespace engine;

namespace {
// The debug overlay's panel: markers show only while it is up.
constexpr const char* kOverlayPanel = "DebugOverlayPanel";
constexpr float kRayLength = 0.5f;   // m along forward
constexpr float kMarkerHalf = 0.5f;  // m per unit of GSize
}  // namespace

void GizmoObject::describe(Describer<GizmoObject>& d) {
  d.field("GColor", &GizmoObject::GColor);
  d.field("GSize", &GizmoObject::GSize);
}

void GizmoObject::Update() {
  if (!scene().find(kOverlayPanel)) return;
  Transform& t = transform();
  const Vec3 p = t.position();
  Debug::drawRay(p, t.forward() * kRayLength, GColor);
  const float h = kMarkerHalf * GSize;
  for (Vec3 axisDir : {t.right(), t.up(), t.forward()}) Debug::drawLine(p - axisDir * h, p + axisDir * h, GColor);
}

}  // namespace game
