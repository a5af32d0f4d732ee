#pragma once
// Marks the default gun of a first-person kit attacker: the gun object is the parent of the child
// carrying this marker.
#include "engine/Component.h"

class DafualtGunsOff : public engine::Component {
  ENGINE_COMPONENT(DafualtGunsOff)
};
