#pragma once
// A panel that swaps the banner for the MREC while it is open.
#include "engine/Component.h"

class CustomNativeController : public engine::Component {
  ENGINE_COMPONENT(CustomNativeController)
 public:
  /// Hides the banner; shows the MREC when one has loaded.
  void OnEnable() override;
  /// Hides the MREC and asks for the banner again.
  void OnDisable() override;
};
