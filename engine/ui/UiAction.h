#pragma once
// A control's binding to a component operation by name: what a button's click, a toggle's or a
// slider's value change calls. With passValue the control's new value replaces the argument.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct UiAction {
  Handle<Component> target;
  std::string op;
  OpArg arg;
  bool passValue = false;

  // Calls the operation; a binding whose target is gone is skipped with one warning.
  void invoke(const OpArg& value = {}) const;

  // Reports and copies see the target, the operation and whether the value is passed.
  static void describe(Describer<UiAction>& d) {
    d.field("target", &UiAction::target);
    d.field("op", &UiAction::op);
    d.field("passValue", &UiAction::passValue);
  }
};

void invokeAll(const std::vector<UiAction>& actions, const OpArg& value = {});

// Bindings in one line: bindOp(bikeCamera, "BikeAccelForward", 1.0f), bindValue(handler, "SliderTakcharkh").
UiAction bindOp(Component& target, std::string op, const OpArg& arg = {});
UiAction bindValue(Component& target, std::string op);

}  // namespace engine
