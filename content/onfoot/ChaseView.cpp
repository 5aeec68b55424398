/*
 * Snaps its transform to a world-axis offset from the target at the start, then eases it there in
 * each late update and turns it to a point above the target. Without a target it stays put.
 */
#include "content/onfoot/ChaseView.h"

#include "engine/core/DrawnPoses.h"
#include "engine/core/Time.h"

namespace content {

using namespace engine;

void ChaseView::Start() {
  if (!target) return;
  // Placed every frame from the target's physics pose: drawn moved as the target is drawn.
  DrawnPoses::of(scene()).follow(transform(), target.get());
  transform().setPosition(target->position() + offset);
  transform().lookAt(target->position() + Vec3(0, lookHeight, 0));
}

void ChaseView::LateUpdate() {
  if (!target) return;
  const Vec3 goal = target->position() + offset;
  // At followRate 6 a frame of 1/60 s closes a tenth of the remaining gap.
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
