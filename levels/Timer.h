#pragma once
// The level clock. The rest of the class (the clock step, the time limit, the best time) comes with
// the level timer feature.
#include "core/MConstants.h"
#include "engine/Component.h"
#include "engine/Object.h"

class Timer : public engine::Component {
  ENGINE_COMPONENT(Timer)
 public:
  /// The scene's clock; set when it is created (the last one created wins).
  static inline engine::Ref<Timer> Instance;

  float time = 0;  ///< seconds of play counted so far

  void OnCreate() override { Instance = this; }
  /// Starts the count again, so a timed level has its full time once more.
  void resetTime() {
    time = 0;
    MConstants::isTimeOver = false;
  }
};
