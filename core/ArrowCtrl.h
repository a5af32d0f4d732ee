#pragma once
// A spinning marker arrow: turns about its own up axis at 100 degrees a second.
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Node.h"

class ArrowCtrl : public engine::Component {
  ENGINE_COMPONENT(ArrowCtrl)
 public:
  float speed = 0;  ///< not read

  void OnFrame() override { transform().Rotate({0, 100 * engine::Time::deltaTime(), 0}); }
};
