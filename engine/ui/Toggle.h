#pragma once
// An on/off control; toggles sharing a group act as radio buttons (switching one on switches
// the others off). Each change sends the value-change bindings with the new value.

#include <functional>
#include <vector>

#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiAction.h"

namespace engine {

class Toggle final : public Behaviour, public PointerClickHandler {
 public:
  bool interactable = true;
  // Shown while the toggle is on (a check mark).
  Handle<Graphic> graphic;
  std::vector<UiAction> onValueChanged;
  std::vector<std::function<void(bool)>> listeners;

  bool isOn() const { return isOn_; }
  // Changes the value; with notify the bindings and listeners hear of it, and the group
  // switches its other toggles off.
  void setIsOn(bool on, bool notify = true);
  void setIsOnWithoutNotify(bool on) { setIsOn(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void setGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;
  void OnDestroy() override;
  static void describe(Describer<Toggle>& d);

  Toggle() = default;
  // A copy joins its own group when it wakes (a copied tree's group is the copy's).
  Toggle(const Toggle& o) = default;

 private:
  void showState();
  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

}  // namespace engine
