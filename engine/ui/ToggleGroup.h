#pragma once
// The radio behaviour of toggles: at most one member on (exactly one unless switching off is allowed).

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Behaviour {
 public:
  // Whether the on toggle may be clicked off, leaving none on.
  bool allowSwitchOff = false;

  const std::vector<Toggle*>& toggles() const { return toggles_; }
  Toggle* activeToggle() const;
  bool anyTogglesOn() const { return activeToggle() != nullptr; }
  void setAllTogglesOff(bool notify = true);

  ToggleGroup() = default;
  // Members join a copy when they wake, so a copy starts with none.
  ToggleGroup(const ToggleGroup& o) : Behaviour(o), allowSwitchOff(o.allowSwitchOff) {}

  static void describe(Describer<ToggleGroup>& d) { d.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

 private:
  friend class Toggle;
  void notifyToggleOn(Toggle& on, bool notify);
  std::vector<Toggle*> toggles_;  // toggles leave the group before they are destroyed
};

}  // namespace engine
