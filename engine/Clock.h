#pragma once
// Game and real clocks of the host. The headless loop advances real time by a fixed frame step, so
// every run is deterministic; game time is real time scaled by the time scale. The calendar date the
// game reads is the host's too: the wall clock, or a pinned date that advances with real time.
#include <cstdint>
#include <optional>

#include "engine/DateTime.h"

namespace engine {

class Clock {
 public:
  /// Advances one frame by `realDelta` seconds of real time.
  void BeginFrame(double realDelta);

  double time = 0;               ///< game seconds since start (scaled)
  double deltaTime = 0;          ///< game seconds of this frame (scaled; the fixed step inside fixed steps)
  double unscaledTime = 0;       ///< real seconds since start
  double unscaledDeltaTime = 0;  ///< real seconds of this frame
  double smoothDeltaTime = 0;    ///< smoothed game frame time
  double fixedDeltaTime = 0.02;  ///< seconds per fixed step
  double fixedTime = 0;          ///< game time of the last fixed step
  double fixedAccumulator = 0;
  double maximumDeltaTime = 1.0 / 3.0;  ///< a frame never advances game time by more than this
  double timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  double frameDeltaTime = 0;     ///< this frame's scaled delta (deltaTime outside fixed steps)

  /// The local date and time the game reads: the wall clock, or the pinned date moved on by the real
  /// time since it was pinned (so a pinned run reads the same dates at the same frames).
  DateTime Now() const;
  /// From this instant the date reads `date` and advances with real time.
  void PinDate(DateTime date);
  /// Back to the wall clock.
  void UnpinDate() { pinnedDate_.reset(); }
  bool datePinned() const { return pinnedDate_.has_value(); }

 private:
  std::optional<DateTime> pinnedDate_;
  double pinnedAt_ = 0;  // real time at which the date read pinnedDate_
};

class Engine;

/// Game-facing view of the current host's clock.
struct Time {
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
  /// The current local date and time from the host's date source (the wall clock when no host runs).
  static DateTime Now();
};

}  // namespace engine
