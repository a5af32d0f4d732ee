#pragma once
// The start-up splash: applies the saved sound flag, classes the device once and sets the quality
// level, then after 6 s opens the environment scene of the player's current campaign level.
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

class SplashScreen : public engine::Component {
  ENGINE_COMPONENT(SplashScreen)
 public:
  /// Seconds (scaled) the splash shows before the level's scene loads.
  static constexpr float kSplashSeconds = 6.0f;
  /// Total memory below this (MB) makes a low-end device.
  static constexpr int kLowEndMemoryMB = 4000;

  /// Sets the master volume to 1 (on) or 0 (off); the record is not changed.
  void ToggleSound(bool isOn);
  /// Classes the device once per record (until the record is saved with the result) and sets the
  /// quality level on every start; errors leave the quality level as it was.
  void LowDeviceCheck();

  void OnFirstFrame() override;

  static void RegisterMethods(engine::MethodTable& m);

 private:
  engine::Routine LoadingSequence();
};
