/*
 * Deactivates the listed objects once at start-up, skipping empty handles; describe() exposes the
 * list by name.
 */
#include "content/hud/TouchLayout.h"

namespace content {

using namespace engine;

void TouchLayout::Start() {
  for (auto& o : PutAway)
    if (o) o->setActive(false);
}

void TouchLayout::describe(Describer<TouchLayout>& d) { d.field("PutAway", &TouchLayout::PutAway); }

}  // namespace content
