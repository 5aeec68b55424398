/*
 * Gives components access to their scene object and hands their timed calls and routines to the
 * runtime's scheduler. The accessors read through object_ unchecked, so they need an attached
 * component. setEnabled turns a flag change into OnEnable or OnDisable, with awakened_, live_ and
 * started_ deciding what runs. Both it and callOp run component code through the scene's guarded
 * call.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }

bool Component::isActiveAndEnabled() const {
  // object_ is tested before it is used, so a component not yet attached reports false.
  return enabled_ && object_ && object_->activeInHierarchy() && !destroying_;
}

bool Component::callOp(std::string_view op, const OpArg& arg) {
  const ClassInfo::Op* o = info_->findOp(op);
  if (!o) {
    Log::warningOnce(info_->name + "::" + std::string(op),
                     "No operation \"" + std::string(op) + "\" on " + info_->name + " of '" + name() + "'");
    return false;
  }
  // True tells the caller that the operation was found, not that it did its work.
  scene().guarded(*this, o->name.c_str(), [&] { o->call(*this, arg); });
  return true;
}

void Behaviour::describe(Describer<Behaviour>& d) { d.field("enabled", &Behaviour::enabled_); }

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // While detached, not awakened, inactive or being destroyed, only the flag changes and no
  // callback runs.
  if (!object_ || !awakened_ || !object_->activeInHierarchy() || destroying_) return;
  Scene& s = scene();
  if (on) {
    // live_ flips before the callback, so an OnEnable that calls setEnabled(false) still gets its
    // OnDisable.
    live_ = true;
    s.guarded(*this, "OnEnable", [&] { OnEnable(); });
    if (!started_) s.queueStart(*this);
  } else if (live_) {
    live_ = false;
    s.guarded(*this, "OnDisable", [&] { OnDisable(); });
  }
}

void Behaviour::invoke(std::string_view op, float delay) {
  Runtime::current().scheduler().invoke(*this, std::string(op), delay);
}
void Behaviour::invokeRepeating(std::string_view op, float delay, float rate) {
  // A zero or negative rate is passed on as 0.
  Runtime::current().scheduler().invoke(*this, std::string(op), delay, rate > 0 ? rate : 0);
}
bool Behaviour::isInvoking(std::string_view op) const { return Runtime::current().scheduler().isInvoking(*this, op); }
bool Behaviour::isInvoking() const { return Runtime::current().scheduler().isInvoking(*this); }
void Behaviour::cancelInvoke(std::string_view op) { Runtime::current().scheduler().cancelInvoke(*this, op); }
void Behaviour::cancelInvoke() { Runtime::current().scheduler().cancelInvoke(*this); }

RoutineRef Behaviour::startRoutine(Routine routine) {
  return Runtime::current().scheduler().start(*this, std::move(routine));
}
void Behaviour::stopRoutine(const RoutineRef& r) { Runtime::current().scheduler().stop(r); }
void Behaviour::stopAllRoutines() { Runtime::current().scheduler().stopAll(*this); }

}  // namespace engine
