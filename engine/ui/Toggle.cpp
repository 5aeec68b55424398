/*
 * Holds a toggle's value and keeps its check graphic, group and listeners in step. Clicks and code
 * changes meet in setIsOn(), which stores the value, lets the group switch the others off, updates
 * the graphic and then notifies. Joining and leaving a group edits the group's own member list.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

// A group_ that was merely copied or filled in as a field does not list this toggle yet, so it is
// joined properly here.
void Toggle::Awake() {
  if (ToggleGroup* g = group_.get()) {
    group_.reset();
    setGroup(g);
  }
  showState();
}

void Toggle::OnDestroy() { setGroup(nullptr); }

void Toggle::showState() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) {
    auto& v = old->toggles_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  group_ = group;
  if (group) {
    if (std::find(group->toggles_.begin(), group->toggles_.end(), this) == group->toggles_.end())
      group->toggles_.push_back(this);
    // Joining a group with a toggle already on keeps only one on.
    if (isOn_) group->notifyToggleOn(*this, false);
  }
}

void Toggle::setIsOn(bool on, bool notify) {
  // Stops repeated notifications when the value is unchanged.
  if (on == isOn_) return;
  isOn_ = on;
  if (on && group_) group_->notifyToggleOn(*this, notify);
  showState();
  if (!notify) return;
  invokeAll(onValueChanged, OpArg(on));
  auto copy = listeners;
  for (auto& f : copy) f(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!interactable) return;
  // In a group that needs one toggle on, clicking the on toggle changes nothing.
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  setIsOn(!isOn_);
}

void Toggle::describe(Describer<Toggle>& d) {
  d.field("isOn", &Toggle::isOn_);
  d.field("interactable", &Toggle::interactable);
  d.field("graphic", &Toggle::graphic);
  d.field("group", &Toggle::group_);
  d.field("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace engine
