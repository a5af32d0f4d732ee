#include "engine/Engine.h"

#include <cassert>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/EngineInternal.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace engine {
namespace {

Engine* current = nullptr;

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Engine::Engine(EngineSettings settings) : settings_(settings), previous_(current) {
  current = this;
  // A host starts from its seed alone: draws queued for an earlier host are not its own.
  Random::Seed(settings_.seed);
  Random::ClearInjected();
  if (settings_.startDate) clock_.PinDate(*settings_.startDate);
  persistent_ = std::make_unique<Scene>(*this, "Persistent", -1, true);
  assets_ = std::make_unique<Scene>(*this, "Assets", -1, false);
  active_ = std::make_unique<Scene>(*this, "Untitled", -1, true);
  AddHostSystems();
  wallStart_ = WallSeconds();
}

Engine::~Engine() {
  tearingDown_ = true;
  UnloadScene(active_);
  UnloadScene(persistent_);
  UnloadScene(assets_);
  // A normal shutdown keeps every value the game stored, its components' last words included.
  SaveStore("shutting down");
  routines_.clear();
  calls_.clear();
  systemsGoing_ = true;
  systemSlots_.clear();
  for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->system.reset();
  systems_.clear();
  current = previous_;
}

Engine& Engine::Current() {
  assert(current && "no engine host is running");
  if (!current) throw std::logic_error("no engine host is running");
  return *current;
}

Engine* Engine::TryCurrent() { return current; }

// ---------------------------------------------------------------------------------------------
// The frame. Each step matches the order every component relies on.
void Engine::Step() {
  if (settings_.realtime) {
    // Pace to the wall clock: frame n starts no earlier than n frame steps after the start.
    double due = wallStart_ + static_cast<double>(clock_.frameCount) * settings_.frameStep;
    double now = WallSeconds();
    if (due > now) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
  }
  clock_.BeginFrame(settings_.frameStep);

  // 1. A scene load asked for last frame replaces the loaded scenes before anything else runs, so no
  //    hook of this frame sees the old scene.
  ApplyPendingLoad();
  ForEachSystem([](EngineSystem& s) { s.PreFrame(); });

  // 2. First-frame hooks of everything that became active since, so OnFrame always follows them.
  RunFirstFrames();

  // 3. Fixed steps for the game time this frame added (zero or more).
  RunFixedSteps();

  // 4. Per-frame hooks, then systems that follow them (tweens).
  phase_++;
  RunHook(Hook::Frame);
  ForEachSystem([](EngineSystem& s) { s.AfterFrame(); });

  // 5. Delayed calls that fell due, then routines, both after OnFrame as scripts expect.
  phase_++;
  RunDelayedCalls();
  RunRoutines();

  // 6. Animation after all logic has set its parameters.
  phase_++;
  ForEachSystem([](EngineSystem& s) { s.Animate(); });

  // 7. Late hooks (cameras follow what moved), then systems that draw.
  phase_++;
  RunHook(Hook::LateFrame);
  ForEachSystem([](EngineSystem& s) { s.AfterLateFrame(); });

  // 8. End of frame: waiting routines, then deferred destroys last, because anything that ran
  //    earlier in the frame may still expect the object to be there.
  phase_++;
  RunEndOfFrame();
  ProcessDestroys();
  AdvanceSceneLoads();
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  double end = clock_.unscaledTime + seconds - 1e-9;
  while (clock_.unscaledTime < end && !quitRequested_) Step();
}

bool Engine::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  double end = clock_.unscaledTime + maxSeconds;
  while (!done()) {
    if (clock_.unscaledTime >= end || quitRequested_) return false;
    Step();
  }
  return true;
}

void Engine::RunFixedSteps() {
  clock_.fixedAccumulator += clock_.frameDeltaTime;
  const double step = clock_.fixedDeltaTime;
  while (clock_.fixedAccumulator + 1e-9 >= step) {
    clock_.fixedAccumulator -= step;
    clock_.fixedTime += step;
    clock_.inFixedStep = true;
    clock_.deltaTime = step;
    uint64_t stepPhase = ++phase_;
    RunHook(Hook::FixedStep);
    ForEachSystem([](EngineSystem& s) { s.FixedStep(); });
    ResumeWaiting(WaitKind::NextFixedStep, stepPhase);
    clock_.inFixedStep = false;
    clock_.deltaTime = clock_.frameDeltaTime;
  }
}

// ---------------------------------------------------------------------------------------------
// Faults inside hooks.
void Engine::AddExceptionListener(ExceptionListener listener) { exceptionListeners_.push_back(std::move(listener)); }

void Engine::ReportException(std::exception_ptr error, std::string_view where) {
  std::string type = "unknown";
  std::string message = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const MissingReference& e) {
    type = "MissingReference";
    message = e.what();
  } catch (const std::exception& e) {
    type = "std::exception";
    message = e.what();
  } catch (...) {
  }
  Log::Error(type, " in ", where, ": ", message);
  auto listeners = exceptionListeners_;
  for (auto& l : listeners) {
    try {
      l(type, message);
    } catch (...) {
    }
  }
}

}  // namespace engine
