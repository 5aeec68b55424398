#include "content/onfoot/ChaseView.h"

#include "engine/core/Time.h"

namespace content {

using namespace engine;

void ChaseView::Start() {
  if (!target) return;
  transform().setPosition(target->position() + offset);
  transform().lookAt(target->position() + Vec3(0, lookHeight, 0));
}

void ChaseView::LateUpdate() {
  if (!target) return;
  const Vec3 goal = target->position() + offset;
  transform().setPosition(lerp(transform().position(), goal, followRate * Time::unscaledDeltaTime()));
  transform().lookAt(target->position() + Vec3(0, lookHeight, 0));
}

void ChaseView::describe(Describer<ChaseView>& d) {
  d.field("target", &ChaseView::target);
  d.field("offset", &ChaseView::offset);
  d.field("lookHeight", &ChaseView::lookHeight);
  d.field("followRate", &ChaseView::followRate);
}

}  // namespace content
