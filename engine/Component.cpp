/*
 * Forwards a component's routines, delayed calls and enabled state to its host, which keeps the
 * lists and does the scheduling. Methods named by text are first looked up in the type's method
 * table, so an unknown name is logged here. Without a host, calls that need one do nothing or
 * return an empty result.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {


// Only the enabled flag is carried over. Node, host, lifecycle flags, hook slots and counters
// start at their defaults, so the copy never claims list entries that belong to the original.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

// Host lists refer to this object, so it must be taken out of them before its memory goes. The
// counters skip the look-up and routine clean-up when there is nothing to remove.
Component::~Component() {
  if (!host_) return;
  host_->ForgetHooks(*this);  // never leave a dangling entry in a hook list
  if (listedIn_ > 0) host_->Unlist(*this);  // nor in a look-up by type
  // However it goes, none of its routines may resume into it.
  if (routineCount_ > 0) host_->StopRoutines(*this, {}, true);
}

Transform& Component::transform() const { return node_->transform; }
const std::string& Component::name() const { return node_->name; }

void Component::SetEnabled(bool value) {
  // Setting the same value again must not trigger another refresh.
  if (enabled_ == value) return;
  enabled_ = value;
  if (host_) host_->Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!host_) {
    Log::Error("Routine couldn't be started because ", TypeName(), " is not on a node of a scene");
    return {};
  }
  return host_->StartRoutine(*this, std::move(routine), std::string());
}

RoutineHandle Component::StartRoutine(std::string_view name, const MethodArg& arg) {
  const MethodTable::Entry* e = Type().methods.Find(name);
  // A method registered as a plain call has no start function and is refused here, though Invoke
  // accepts it.
  if (!e || !e->start) {
    Log::Error("Routine '", name, "' couldn't be started: ", TypeName(), " has no such routine");
    return {};
  }
  // Checked before the start function is called, so no routine object is made that nothing could
  // run.
  if (!host_) return {};
  return host_->StartRoutine(*this, e->start(*this, arg), std::string(name));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (host_) host_->StopRoutine(*this, handle);
}

void Component::StopRoutine(std::string_view name) {
  if (host_) host_->StopRoutines(*this, name, false);
}

void Component::StopAllRoutines() {
  if (host_) host_->StopRoutines(*this, {}, true);
}

void Component::CallLater(std::string_view method, float seconds) {
  // Checked when scheduling, so a misspelt name is reported at the caller rather than when the
  // delay ends.
  if (!Type().methods.Find(method)) {
    Log::Error("Trying to call method ", TypeName(), ".", method, " later, couldn't be called.");
    return;
  }
  if (host_) host_->CallLater(*this, method, seconds, 0);
}

void Component::CallRepeating(std::string_view method, float firstSeconds, float periodSeconds) {
  if (!Type().methods.Find(method)) {
    Log::Error("Trying to call method ", TypeName(), ".", method, " repeatedly, couldn't be called.");
    return;
  }
  if (periodSeconds <= 0) {
    Log::Error("CallRepeating of ", TypeName(), ".", method, " needs a period above 0; called once");
  }
  if (host_) host_->CallLater(*this, method, firstSeconds, periodSeconds);
}

void Component::CancelCalls(std::string_view method) {
  if (host_) host_->CancelCalls(*this, method);
}

bool Component::HasPendingCall(std::string_view method) const {
  return host_ && host_->HasPendingCall(*this, method);
}

bool Component::Invoke(std::string_view method, const MethodArg& arg) {
  const MethodTable::Entry* e = Type().methods.Find(method);
  if (!e) {
    Log::Error("Method ", TypeName(), ".", method, " not found");
    return false;
  }
  if (e->call) {
    e->call(*this, arg);
  } else if (e->start) {
    // The handle is dropped, but the routine is started under its method name, so StopRoutine by
    // name can still end it.
    if (host_) host_->StartRoutine(*this, e->start(*this, arg), std::string(method));
  }
  return true;
}

}  // namespace engine
