#pragma once
// A civilian of a level. The rest of the class (walking, the flight when alerted, the fail on a kill)
// comes with the civilians feature.
#include "engine/Component.h"

class CivilianController : public engine::Component {
  ENGINE_COMPONENT(CivilianController)
 public:
  /// The level tells the civilian the shooting has started (the flight comes with the civilians).
  void OnAlert() {}
};
