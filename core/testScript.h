#pragma once
// Puts the time scale back to normal on its first frame.
#include "engine/Component.h"
#include "engine/Clock.h"

class testScript : public engine::Component {
  ENGINE_COMPONENT(testScript)
 public:
  void OnFirstFrame() override { engine::Time::SetTimeScale(1); }
};
