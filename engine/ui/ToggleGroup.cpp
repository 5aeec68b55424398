/*
 * Switches toggles off through their own setIsOn(), so graphics and listeners follow.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace engine {

Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::notifyToggleOn(Toggle& on, bool notify) {
  // Handlers may join or leave the group during the loop, so a copy is walked.
  std::vector<Toggle*> others = toggles_;
  for (Toggle* t : others)
    if (t != &on && t->isOn()) t->setIsOn(false, notify);
}

void ToggleGroup::setAllTogglesOff(bool notify) {
  std::vector<Toggle*> all = toggles_;
  for (Toggle* t : all) t->setIsOn(false, notify);
}

}  // namespace engine
