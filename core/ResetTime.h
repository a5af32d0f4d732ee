#pragma once
// Scene and animation actions that set the time scale: half speed, and normal speed.
#include "engine/Component.h"

class ResetTime : public engine::Component {
  ENGINE_COMPONENT(ResetTime)
 public:
  static void RegisterMethods(engine::MethodTable& m);
  void ResetTimeScale();
  void ResetTimeScale2();
};
