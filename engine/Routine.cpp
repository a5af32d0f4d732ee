/*
 * Moves ownership of coroutine frames and records what each co_await waits for. The
 * await_transform overloads store any condition in the promise, then Suspend notes the wait kind
 * and the engine's frame and phase for later comparison.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame already held is destroyed first, which runs its locals' destructors. Taking the
    // new handle must leave other empty, or both would destroy the same frame.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

bool RoutineHandle::Running() const {
  auto s = state_.lock();
  return s && !s->done;
}

using Awaiter = Routine::promise_type::Awaiter;

Awaiter Routine::promise_type::Suspend(WaitKind kind) {
  wait = kind;
  if (state && state->engine) {
    suspendFrame = state->engine->clock().frameCount;
    suspendPhase = state->engine->currentPhase();
  }
  return {};
}

Awaiter Routine::promise_type::await_transform(NextFrame) { return Suspend(WaitKind::NextFrame); }

Awaiter Routine::promise_type::await_transform(Seconds s) {
  // Awaiting Seconds(2) at game time 10 gives due = 12; a routine with no engine gets 0.
  due = state && state->engine ? state->engine->clock().time + s.seconds : 0;
  return Suspend(WaitKind::Seconds);
}

Awaiter Routine::promise_type::await_transform(RealSeconds s) {
  due = state && state->engine ? state->engine->clock().unscaledTime + s.seconds : 0;
  return Suspend(WaitKind::RealSeconds);
}

Awaiter Routine::promise_type::await_transform(Until u) {
  predicate = std::move(u.predicate);
  return Suspend(WaitKind::Until);
}

Awaiter Routine::promise_type::await_transform(While w) {
  predicate = std::move(w.predicate);
  return Suspend(WaitKind::While);
}

Awaiter Routine::promise_type::await_transform(EndOfFrame) { return Suspend(WaitKind::EndOfFrame); }

Awaiter Routine::promise_type::await_transform(NextFixedStep) { return Suspend(WaitKind::NextFixedStep); }

Awaiter Routine::promise_type::await_transform(Routine routine) {
  child.reset();
  // The child runs under its parent's owner. Without an engine or owner it is never started: child
  // stays null and the parameter's destructor frees the frame.
  if (state && state->engine && state->owner) {
    child = state->engine->StartRoutine(*state->owner, std::move(routine), std::string()).Lock();
  }
  return Suspend(WaitKind::Child);
}

}  // namespace engine
