#pragma once
// An indicator of the gameplay scenes that hides itself on its first frame when the player record's
// starting mode is 1 (the record's default, which no step changes: with a record holder it hides).
#include "engine/Component.h"

class IndicatorController : public engine::Component {
  ENGINE_COMPONENT(IndicatorController)
 public:
  /// The record's mode in which the indicator hides.
  static constexpr int kHiddenInMode = 1;

  void OnFirstFrame() override;
};
