/*
 * Runs coroutines for components, from their start to the destruction of their frames. A started
 * routine is listed in routines_ and runs at once up to its first wait; RunRoutines and
 * RunEndOfFrame then resume entries whose wait is over and finally drop the finished ones. An
 * entry counts in its owner's routineCount_ until it ends or is told to stop.
 */
#include "engine/Engine.h"

#include "engine/EngineInternal.h"
#include "engine/Log.h"

namespace engine {

// Routines.
RoutineHandle Engine::StartRoutine(Component& owner, Routine routine, std::string name) {
  if (!routine.Valid()) return {};
  if (owner.destroying_ || !owner.node_ || !owner.node_->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the node '", owner.node_ ? owner.node_->Path() : std::string("?"),
               "' is inactive");
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.Release();
  s->owner = &owner;
  // Kept apart from the owner pointer, which may be cleared while the routine runs, because
  // ResumeRoutine needs the type for its error report.
  s->ownerType = owner.TypeName();
  s->engine = this;
  s->name = std::move(name);
  s->serial = ++routineSerial_;
  s->handle.promise().state = s.get();
  // Listed and counted before the first resume, since the routine may end within it and
  // FinishRoutine then lowers the count again.
  routines_.push_back(s);
  ++owner.routineCount_;
  ResumeRoutine(*s);  // the first part runs now
  return RoutineHandle(s);
}

void Engine::ReleaseOwner(RoutineState& s) {
  // A routine stopped while running passes here twice; the null owner keeps the count from
  // dropping twice.
  if (!s.owner) return;
  --s.owner->routineCount_;
  s.owner = nullptr;
}

void Engine::FinishRoutine(RoutineState& s) {
  s.done = true;
  ReleaseOwner(s);
  if (s.handle) {
    auto h = s.handle;
    // Cleared before the destroy, so a destructor that calls back into the engine finds a finished
    // routine.
    s.handle = {};
    h.destroy();  // runs the destructors of the routine's locals
  }
}

void Engine::ResumeRoutine(RoutineState& s) {
  if (s.done || s.running || !s.handle) return;
  s.running = true;
  s.handle.resume();
  s.running = false;
  auto& p = s.handle.promise();
  if (p.error) {
    std::exception_ptr e = p.error;
    p.error = nullptr;
    ReportException(e, Concat(s.ownerType, " routine"));
  }
  if (s.handle.done() || s.stopRequested) FinishRoutine(s);
}

// A running routine (one that stops itself, or whose owner it deactivates or destroys) ends when it
// next waits, but leaves its owner at once: the owner may be gone before the routine is back.
void Engine::EndRoutine(RoutineState& s) {
  if (s.running) {
    s.stopRequested = true;
    ReleaseOwner(s);
  } else {
    FinishRoutine(s);
  }
}

void Engine::StopRoutine(Component& owner, const RoutineHandle& handle) {
  auto s = handle.Lock();
  if (!s || s->done || s->owner != &owner) return;
  EndRoutine(*s);
}

void Engine::StopRoutines(Component& owner, std::string_view name, bool all) {
  if (owner.routineCount_ == 0) return;
  // Ending a routine runs destructors that may start others and grow routines_, so the loop walks
  // a copy.
  auto snapshot = routines_;
  for (auto& s : snapshot) {
    if (s->done || s->owner != &owner) continue;
    if (!all && s->name != name) continue;
    EndRoutine(*s);
  }
}

bool Engine::RoutineReady(const RoutineState& s) const {
  const auto& p = s.handle.promise();
  // A routine suspended in frame 10 can be ready from frame 11 on, even if its time is due sooner.
  if (p.suspendFrame >= clock_.frameCount) return false;
  switch (p.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return clock_.time >= p.due;
    case WaitKind::RealSeconds: return clock_.unscaledTime >= p.due;
    case WaitKind::Until: return p.predicate && p.predicate();
    case WaitKind::While: return !p.predicate || !p.predicate();
    case WaitKind::Child: return !p.child || p.child->done;
    case WaitKind::None: return true;
    case WaitKind::EndOfFrame:
    case WaitKind::NextFixedStep: return false;
  }
  return false;
}

void Engine::RunRoutines() {
  // Routines started during the pass land beyond n and wait for the next one.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    if (s->done || s->running || !s->handle) continue;
    bool ready = false;
    try {
      ready = RoutineReady(*s);
    } catch (...) {
      ReportException(std::current_exception(), "routine wait");
      // Ended here, or a throwing predicate would be reported again on each pass.
      FinishRoutine(*s);
      continue;
    }
    if (ready) ResumeRoutine(*s);
  }
  std::erase_if(routines_, [](const auto& s) { return s->done; });
}

void Engine::RunEndOfFrame() {
  uint64_t endPhase = phase_;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    if (s->done || s->running || !s->handle) continue;
    auto& p = s->handle.promise();
    // With endPhase 7, a routine suspended in phase 6 resumes now; one suspended in phase 7 stays
    // for a later pass.
    if (p.wait == WaitKind::EndOfFrame && p.suspendPhase < endPhase) ResumeRoutine(*s);
  }
  std::erase_if(routines_, [](const auto& s) { return s->done; });
}

size_t Engine::RunningRoutineCount() const {
  size_t n = 0;
  for (auto& s : routines_) n += s->done ? 0 : 1;
  return n;
}

}  // namespace engine
