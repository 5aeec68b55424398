/*
 * Calls component operations by name for UI controls. bindOp() stores a fixed argument,
 * bindValue() marks the control's new value to be passed instead, and invoke() picks between them
 * when the control fires.
 */
#include "engine/ui/UiAction.h"

#include "engine/core/Log.h"

namespace engine {

void UiAction::invoke(const OpArg& value) const {
  Component* c = target.get();
  if (!c) {
    // The warning is keyed by operation name, so several dead bindings to one operation share it.
    Log::warningOnce("ui-action:" + op, "A UI binding to \"" + op + "\" has no target (destroyed or never set)");
    return;
  }
  c->callOp(op, passValue ? value : arg);
}

UiAction bindOp(Component& target, std::string op, const OpArg& arg) {
  UiAction a;
  a.target = &target;
  a.op = std::move(op);
  a.arg = arg;
  return a;
}

UiAction bindValue(Component& target, std::string op) {
  UiAction a;
  a.target = &target;
  a.op = std::move(op);
  a.passValue = true;
  return a;
}

void invokeAll(const std::vector<UiAction>& actions, const OpArg& value) {
  // A call may change the list (a handler rebinding its control): iterate a copy.
  std::vector<UiAction> copy = actions;
  for (const UiAction& a : copy) a.invoke(value);
}

}  // namespace engine
