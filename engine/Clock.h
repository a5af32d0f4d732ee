#pragma once
// Game and real clocks of the host. The headless loop advances real time by a fixed frame step, so
// every run is deterministic; game time is real time scaled by the time scale.
#include <cstdint>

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
};

}  // namespace engine
