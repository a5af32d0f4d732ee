#pragma once
// Classes the device for the in-house ads layer when it is created.
#include "engine/Component.h"

class KeltoDeviceSettings : public engine::Component {
  ENGINE_COMPONENT(KeltoDeviceSettings)
 public:
  /// Low-end: "Android OS 8.1", under 1024 MB of memory, under 512 MB of graphics memory, or the
  /// battery below 0.2. Then AdConstants::isLowEndDevice is set and the class is logged.
  void OnCreate() override;

  /// The test itself, on the current device profile.
  static bool IsLowEndDevice();
};
