#pragma once
// The gameplay scenes' low-memory guard. Every 10 s of scaled time it estimates the free memory (the
// device's total memory less what the host has reserved) and, below `LowMemoryThresholdMB`, frees
// unused assets and drops to the lowest quality. The operating system's own low-memory warning cleans
// up too: the first warning in a scene lowers the quality, a later one leaves the level for the menu
// scene behind the loading overlay. Each warning is reported as "LOM" + `totalReservedMemory` + "MB",
// the host's reserved memory in whole MB as last measured (before the exit when the warning leaves
// the level, else just after the cleanup).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class ZRLowMemoryHandler : public engine::Component {
  ENGINE_COMPONENT(ZRLowMemoryHandler)
 public:
  static constexpr float kWatchSeconds = 10;
  static constexpr const char* kMenuScene = "UIScene";

  int64_t LowMemoryThresholdMB = 200;
  int64_t totalReservedMemory = 0;  ///< MB, last measured
  int32_t count = 0;                ///< warnings received in this scene
  /// The HUD's loading overlay, shown when a warning leaves the level (scene reference).
  engine::Ref<engine::Node> loadingOverlay;

  void OnFirstFrame() override;
  void OnDisable() override;

  void OnLowMemory();
  bool IsMemoryIsLessThanThreshHold();
  void PerformCleanup();
  void ExitToMainMenu();
  /// Under 2048 MB of total memory (no step of the game asks).
  static bool IsLowEndDevice();

 private:
  /// Measures `totalReservedMemory`; false when measuring failed.
  bool Measure();
  engine::Routine Watch();

  int listener_ = 0;
};
