#pragma once
// One way point of an animal path as placed in a scene; the game does not read its speed.
#include "engine/Component.h"

class AIWaypoint : public engine::Component {
  ENGINE_COMPONENT(AIWaypoint)
 public:
  float targetSpeed = 100;  ///< intended speed at this point
};
