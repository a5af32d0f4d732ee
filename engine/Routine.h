#pragma once
// Routines: resumable timed sequences written as C++20 coroutines.
//
//   Routine Component::Fade() { co_await Seconds(1); ...; co_await NextFrame(); }
//
// | wait                | resumes                                                        | clock          |
// |---------------------|----------------------------------------------------------------|----------------|
// | NextFrame()         | in the next frame's routine phase                              | -              |
// | Seconds(s)          | first routine phase where game time >= start + s (s <= 0: next) | game (scaled)  |
// | RealSeconds(s)      | first routine phase where real time >= start + s               | real (unscaled)|
// | Until(pred)         | first later routine phase where pred() is true                 | tested once/frame |
// | While(pred)         | first later routine phase where pred() is false                | tested once/frame |
// | EndOfFrame()        | at the end of the current frame (after late frame)             | -              |
// | NextFixedStep()     | after the next fixed step                                      | fixed          |
// | another Routine     | the frame after the child finished                             | -              |
//
// A wait's clock starts when the wait is created. A routine never resumes in the frame phase it
// suspended in. Stopping a routine destroys its frame so destructors run.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Component;
class Engine;

struct NextFrame {};
struct Seconds {
  float seconds;
};
struct RealSeconds {
  float seconds;
};
struct Until {
  std::function<bool()> predicate;
};
struct While {
  std::function<bool()> predicate;
};
struct EndOfFrame {};
struct NextFixedStep {};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, While, EndOfFrame, NextFixedStep, Child };

struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* state = nullptr;  // set when the routine is started
    WaitKind wait = WaitKind::None;
    double due = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    int64_t suspendFrame = 0;
    uint64_t suspendPhase = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(Seconds);
    Awaiter await_transform(RealSeconds);
    Awaiter await_transform(Until);
    Awaiter await_transform(While);
    Awaiter await_transform(EndOfFrame);
    Awaiter await_transform(NextFixedStep);
    Awaiter await_transform(Routine child);

   private:
    Awaiter Suspend(WaitKind kind);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_{};
};

/// One started routine, owned by the host's scheduler.
struct RoutineState {
  Routine::Handle handle{};
  Component* owner = nullptr;   // cleared when the routine ends or its owner goes away
  std::string_view ownerType;   // the owner's type name, for reports made after the owner is gone
  Engine* engine = nullptr;
  std::string name;             // set when started by name
  uint64_t serial = 0;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  ~RoutineState();
};

/// Identifies a started routine for StopRoutine; empty when the routine finished at once.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  /// True while the routine has not finished or been stopped.
  bool Running() const;
  std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
