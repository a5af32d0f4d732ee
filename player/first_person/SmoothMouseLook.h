#pragma once
// The first-person look. The rest of the class (yaw and pitch limits, locks, the automatic turn)
// comes with the first-person look feature.
#include "engine/Component.h"
#include "engine/Object.h"

class SmoothMouseLook : public engine::Component {
  ENGINE_COMPONENT(SmoothMouseLook)
 public:
  /// The player's look; set when it starts.
  static inline engine::Ref<SmoothMouseLook> instance;

  float sensitivity = 4;     ///< look sensitivity as set (settings slider, HUD resume)
  float sensitivityAmt = 4;  ///< the sensitivity in use

  void OnFirstFrame() override {
    sensitivityAmt = sensitivity;
    instance = this;
  }
};
